// The rules the scene data's screens keep: controls large enough for a thumb, inside every safe
// area, not over each other on one screen, and texts that fit their boxes in each language.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "engine/components/engine_types.h"
#include "engine/core/registry.h"
#include "engine/scene_data/diagnostics.h"
#include "engine/scene_data/scene_library.h"
#include "engine/ui/layout_rules.h"

namespace engine::layout_rules_test {

namespace {

const Registry& registry() {
    static const Registry r = [] {
        Registry made;
        register_engine_types(made);
        return made;
    }();
    return r;
}

// A button with its rectangle and a label, as one scene object of a canvas's panel.
std::string button(const std::string& name, const std::string& rect, const std::string& label = "",
                   bool active = true) {
    std::string text = label.empty() ? "" : R"(, "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": ")" + label + R"(", "font_size": 40}}]}])";
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform", "fields": )" + rect + R"(}, {"type": "Button"}])" + text + "}";
}

// The errors the layout rules find in a scene of one canvas with a panel of these objects.
std::vector<std::string> layout_errors(const std::vector<std::string>& objects, const std::string& strings = "",
                                       const std::string& beside_the_panel = "") {
    const fixtures::TempDir dir;
    dir.write("project.json", R"({"quality_presets": [{"name": "Low"}]})");
    std::string children;
    for (const auto& o : objects) {
        children += (children.empty() ? "" : ",\n") + o;
    }
    dir.write("scene0.json", R"({"scene": 0, "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
{"name": "Panel", "components": [{"type": "SafeArea"}], "children": [
)" + children + "]}" + (beside_the_panel.empty() ? "" : ",\n" + beside_the_panel) + "]}]}");
    if (!strings.empty()) {
        dir.write("strings.json", strings);
    }
    // As the loader's own rule, so that each error finds its line and column.
    const auto rules = [](const scene_data::Library& library, scene_data::Errors& errors) {
        ui::check_layout(library, errors);
    };
    return scene_data::load(dir.path(), registry(), {}, rules).errors;
}

const std::string centre_small = R"({"size": [40, 120, 0]})";
const std::string top_left = R"({"anchor_min": [0, 0, 0], "anchor_max": [0, 0, 0], "pivot": [0, 0, 0], "position": [16, 16, 0], "size": [200, 100, 0]})";
const std::string top_right = R"({"anchor_min": [1, 0, 0], "anchor_max": [1, 0, 0], "pivot": [1, 0, 0], "position": [-16, 16, 0], "size": [200, 100, 0]})";

}  // namespace

TEST(LayoutRules, EachRuleNamesTheObjectWhereItsLayoutIsWritten) {
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases{
        {"a well laid-out pair", {button("Play", top_left, "Play"), button("Quit", top_right, "Quit")}, {}},
        {"a control too narrow for a thumb",
         {button("Tiny", centre_small)},
         {"scene0.json:3:49: /objects/0/children/0/children/0/components/0: /Canvas/Panel/Tiny is 40 by 120 reference "
          "pixels; a control takes at least 48 each way"}},
        {"two controls on each other",
         {button("Play", top_left), button("Again", top_left)},
         {"scene0.json:4:50: /objects/0/children/0/children/1/components/0: /Canvas/Panel/Again overlaps "
          "/Canvas/Panel/Play on a 16:9 (1920 by 1080) screen (x 16 to 216, y 16 to 116 and x 16 to 216, y 16 to 116)"}},
        {"a pair code swaps, one shown and one hidden", {button("On", top_left), button("Off", top_left, "", false)}, {}},
        {"alternatives code shows one at a time, all hidden",
         {button("Skip_1", top_left, "", false), button("Skip_2", top_left, "", false)},
         {}},
        {"a label wider than its button",
         {button("Play", top_left, "Play the whole grand tour now")},
         {"scene0.json:3:273: /objects/0/children/0/children/0/children/0/components/0: /Canvas/Panel/Play/Label: the "
          "text \"Play the whole grand tour now\" (English) needs 576 by 50 reference pixels at size 40; its box is 200 by 100"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout_errors(c.objects), c.errors) << c.what;
    }
}

TEST(LayoutRules, AControlOutsideThePhonesSafeAreaIsFoundAtTheFirstScreenItLeaves) {
    // Beside the panel that keeps clear of the cut-outs, at the very edge: fine on a 16:9 screen,
    // under the camera of a 19.5:9 phone.
    const auto errors = layout_errors({}, "", button("Edge", R"({"anchor_min": [0, 0.5, 0], "anchor_max": [0, 0.5, 0], "pivot": [0, 0.5, 0], "size": [100, 100, 0]})"));
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("/Canvas/Edge stands outside the safe area of a 19.5:9 (2340 by 1080, 110-pixel cut-outs) "
                             "screen (x 0 to 100, y 490 to 590)"),
              std::string::npos)
        << errors[0];
}

TEST(LayoutRules, ATranslationThatOverrunsItsBoxIsFoundInItsLanguage) {
    const std::string strings = R"({"languages": {"ar": {"right_to_left": true, "texts": {"Play": "العب الآن مع جميع الأصدقاء في كل مكان"}}}})";
    const auto errors = layout_errors({button("Play", top_left, "Play")}, strings);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("(ar) needs"), std::string::npos) << errors[0];
}

}  // namespace engine::layout_rules_test
