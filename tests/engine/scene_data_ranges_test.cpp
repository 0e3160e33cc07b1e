/*
 * Declares a small component, Dial, whose fields get their limits in two ways: from the
 * ValueTraits of an enum stored as an int, and from a range() call in describe(). A shared
 * registry holds it beside the engine's types. Most tests splice field values into a tiny project
 * on disk, load it, and compare the errors by JSON pointer and message. The others ask the schema,
 * a field's setter or FieldType::admits directly, so that one declaration is seen to bind in all
 * of these places.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/components/engine_types.h"
#include "engine/scene_data/scene_library.h"
#include "engine/scene_data/schema.h"

// The whole numbers a field accepts, where not every int makes sense, bind the scene data as they
// bind the field: a value outside them is an error of the check, alone, as a list's entry or as a
// record member's, never a value that passes the check and is refused by the build.

namespace engine::scene_data_ranges_test {

// The values run from 0 to 3 without a gap, and the traits below rely on that: an added corner
// needs both the int_range and the test in from() widened. The namespace closes after it because
// the specialization must stand in a scope that encloses engine.
enum class Corner : std::int32_t { top_left = 0, top_right, bottom_left, bottom_right };

}  // namespace engine::scene_data_ranges_test

template <>
struct engine::ValueTraits<engine::scene_data_ranges_test::Corner> {
    using Corner = engine::scene_data_ranges_test::Corner;
    // Starts from the plain int's type and only narrows it, so a Corner is still an integer in the
    // schema. Both ends belong to the range.
    static FieldType type() {
        FieldType t = ValueTraits<std::int32_t>::type();
        t.int_range = std::pair<std::int32_t, std::int32_t>{0, 3};
        return t;
    }
    static Value to(Corner v) { return static_cast<std::int32_t>(v); }
    // Returns false and leaves `out` untouched when the value is refused.
    static bool from(const Value& v, Corner& out) {
        std::int32_t number = 0;
        // The order matters: `number` is filled by the int conversion first, and the bounds are
        // looked at only if that succeeded.
        if (!ValueTraits<std::int32_t>::from(v, number) || number < 0 || number > 3) {
            return false;
        }
        out = static_cast<Corner>(number);
        return true;
    }
};

namespace engine::scene_data_ranges_test {

namespace {

// Only the corner is exposed to scene data, through the "badges.corner" column; the label has no
// field.
struct Badge {
    std::string label;
    Corner corner = Corner::top_left;
};

class Dial : public Component {
public:
    static constexpr const char* type_name = "Dial";
    // about() and range() apply to the field named just before them, so their place in the chain
    // matters. The corner fields need no range() since their type brings one; on a list such as
    // gears the range binds each entry, not the length.
    static void describe(TypeBuilder<Dial>& t) {
        t.field("corner", &Dial::corner)
            .field("corners", &Dial::corners)
            .field("volume", &Dial::volume)
            .about("how loud", "dB")
            .range(0, 10)
            .field("gears", &Dial::gears)
            .range(1, 5);
        // A record member in a list, as a column of its own.
        t.property<std::vector<Corner>>(
            "badges.corner",
            [](const Dial& d) {
                // One entry per badge in the badges' order, so entry i of the column belongs to
                // badge i when it is written back.
                std::vector<Corner> column;
                for (const Badge& b : d.badges) {
                    column.push_back(b.corner);
                }
                return column;
            },
            [](Dial& d, const std::vector<Corner>& column) {
                // The column's length decides the number of badges: two entries written over three
                // badges drop the last, and a badge that stays keeps its label.
                d.badges.resize(column.size());
                for (std::size_t i = 0; i < column.size(); ++i) {
                    d.badges[i].corner = column[i];
                }
            },
            FieldRole::designer);
    }
    Corner corner = Corner::top_left;
    std::vector<Corner> corners;
    std::vector<Badge> badges;
    float volume = 0.0F;
    std::vector<std::int32_t> gears;
};

// A range on a text field, which has none to give.
struct Misplaced : Component {
    // Left out of the shared registry, because adding it throws.
    static constexpr const char* type_name = "Misplaced";
    static void describe(TypeBuilder<Misplaced>& t) { t.field("label", &Misplaced::label).range(0, 1); }
    std::string label;
};

Registry make_registry() {
    Registry r;
    register_engine_types(r);
    r.add<Dial>();
    return r;
}

// Built on first use and then shared by the tests, which only read it.
const Registry& registry() {
    static const Registry r = make_registry();
    return r;
}

// A scene of one object with a Dial whose fields are `fields`, checked.
scene_data::LoadResult load_dial(const std::string& fields) {
    // `fields` goes into the scene text as it is, so it must be a whole JSON object such as
    // {"corner": 4}. The single object and single component are why the expected pointers begin
    // with /objects/0/components/0/fields/.
    const fixtures::TempDir dir;
    dir.write("project.json", R"({"quality_presets": [{"name": "Low"}]})");
    dir.write("scene0.json",
              R"({"scene": 0, "objects": [{"name": "A", "components": [{"type": "Dial", "fields": )" + fields + "}]}]}");
    return scene_data::load(dir.path(), registry());
}

}  // namespace

TEST(SceneDataRanges, AnIntOutsideItsFieldsRangeIsAnErrorAloneInAListAndInARecordColumn) {
    struct Case {
        std::string value;
        std::string message;
    };
    // The first five fit an int and fail only on the range. The last two lie one past either end
    // of a 32-bit int, and get the other message, which does not mention 0 to 3.
    const std::vector<Case> cases = {
        {"4", "expected an int from 0 to 3, found 4"},
        {"99", "expected an int from 0 to 3, found 99"},
        {"-1", "expected an int from 0 to 3, found -1"},
        {"-2147483648", "expected an int from 0 to 3, found -2147483648"},
        {"2147483647", "expected an int from 0 to 3, found 2147483647"},
        {"2147483648", "2147483648 is out of range for an int"},
        {"-2147483649", "-2147483649 is out of range for an int"},
    };
    const std::string at = "/objects/0/components/0/fields/";
    for (const Case& c : cases) {
        // The neighbours of the wrong value are valid, so exactly one error is due, and its
        // pointer must name the entry: index 2 after 0 and 3, index 0 before 1.
        const std::vector<std::pair<std::string, std::string>> places = {
            {R"({"corner": )" + c.value + "}", at + "corner"},
            {R"({"corners": [0, 3, )" + c.value + "]}", at + "corners/2"},
            {R"({"badges.corner": [)" + c.value + ", 1]}", at + "badges.corner/0"},
        };
        for (const auto& [fields, pointer] : places) {
            const auto loaded = load_dial(fields);
            EXPECT_EQ(loaded.library, nullptr) << fields;
            ASSERT_EQ(loaded.errors.size(), 1U) << fields;
            const std::string& error = loaded.errors.front();
            EXPECT_NE(error.find(": " + pointer + ": " + c.message), std::string::npos) << fields << "\n" << error;
        }
    }
}

TEST(SceneDataRanges, TheEndsOfARangeAreInsideIt) {
    const auto loaded = load_dial(R"({"corner": 3, "corners": [0, 3], "badges.corner": [3, 0]})");
    EXPECT_EQ(loaded.errors, std::vector<std::string>{});
    EXPECT_NE(loaded.library, nullptr);
}

TEST(SceneDataRanges, TheSchemaGivesARangedIntItsMinimumAndMaximumAloneAndInAList) {
    const nlohmann::json schema = scene_data::make_schema(registry());
    const auto& fields = schema["$defs"]["Dial.fields"]["properties"];
    // The column's name is a single key with a dot in it, not a path. For the two lists the limits
    // sit on the items.
    for (const nlohmann::json& shape : {fields["corner"], fields["corners"]["items"], fields["badges.corner"]["items"]}) {
        EXPECT_EQ(shape["type"], "integer") << shape;
        EXPECT_EQ(shape["minimum"], 0) << shape;
        EXPECT_EQ(shape["maximum"], 3) << shape;
    }
    EXPECT_EQ(fields["corners"]["type"], "array");
}

// A range declared beside a field narrows it everywhere: the check, the schema and the field's
// own setter, which refuses a value outside it whole.
TEST(SceneDataRanges, ADeclaredRangeNarrowsAFloatOrAListOfIntsEverywhere) {
    struct Case {
        std::string fields;
        std::string error;  // empty: the data holds
    };
    const std::string at = "/objects/0/components/0/fields/";
    // The whole numbers 0 and 10 are accepted for the float, and both ends count as inside, for
    // the list's entries too.
    const std::vector<Case> cases = {
        {R"({"volume": 0, "gears": [1, 5]})", ""},
        {R"({"volume": 10})", ""},
        {R"({"volume": 10.5})", at + "volume: expected a number from 0 to 10, found 10.5"},
        {R"({"volume": -0.25})", at + "volume: expected a number from 0 to 10, found -0.25"},
        {R"({"volume": 1e30})", at + "volume: expected a number from 0 to 10, found 1e+30"},
        {R"({"gears": [1, 0, 5]})", at + "gears/1: expected an int from 1 to 5, found 0"},
    };
    for (const Case& c : cases) {
        const auto loaded = load_dial(c.fields);
        // Leaves before errors.front() is reached, which needs a list that is not empty.
        if (c.error.empty()) {
            EXPECT_EQ(loaded.errors, std::vector<std::string>{}) << c.fields;
            continue;
        }
        ASSERT_EQ(loaded.errors.size(), 1U) << c.fields;
        EXPECT_NE(loaded.errors.front().find(": " + c.error), std::string::npos) << loaded.errors.front();
    }

    const TypeInfo& dial = *registry().find("Dial");
    EXPECT_EQ(dial.find_field("volume")->type.describe(), "float from 0 to 10");
    EXPECT_EQ(dial.find_field("gears")->type.describe(), "list of int from 1 to 5");
    Dial component;
    const FieldInfo& volume = *dial.find_field("volume");
    EXPECT_TRUE(volume.set(&component, Value(2.5F)));
    EXPECT_FALSE(volume.set(&component, Value(11.0F)));
    EXPECT_FALSE(volume.set(&component, Value(std::int32_t{-1})));
    EXPECT_EQ(component.volume, 2.5F) << "a refused value changes nothing";
    const FieldInfo& gears = *dial.find_field("gears");
    // The 2 alone would be accepted, but the 9 refuses the list as a whole, so gears stays empty
    // and does not become {2}.
    EXPECT_FALSE(gears.set(&component, Value::list({Value(std::int32_t{2}), Value(std::int32_t{9})})));
    EXPECT_TRUE(component.gears.empty());

    const nlohmann::json schema = scene_data::make_schema(registry());
    const auto& fields = schema["$defs"]["Dial.fields"]["properties"];
    EXPECT_EQ(fields["volume"]["minimum"], 0);
    EXPECT_EQ(fields["volume"]["maximum"], 10);
    // The two arguments of about(), "how loud" and "dB", joined into one sentence.
    EXPECT_EQ(fields["volume"]["description"], "how loud, in dB");
    EXPECT_EQ(fields["gears"]["items"]["minimum"], 1);
    EXPECT_EQ(fields["gears"]["items"]["maximum"], 5);
}

TEST(SceneDataRanges, AWholeNumberNearTheEndOfIntIsWeighedExactly) {
    // Floats are 128 apart up there: an int taken through a float would land inside the range.
    FieldType t = ValueTraits<std::int32_t>::type();
    t.int_range = std::pair<std::int32_t, std::int32_t>{0, 2147483550};
    EXPECT_TRUE(t.admits(Value(std::int32_t{2147483550})));
    // As a float this would round to 2147483520, below the limit of 2147483550, and pass; compared
    // as an int it is 33 too large.
    EXPECT_FALSE(t.admits(Value(std::int32_t{2147483583})));
    EXPECT_FALSE(t.admits(Value(std::int32_t{2147483647})));
}

TEST(SceneDataRanges, ARangeAnywhereButAfterANumberFieldIsAMistakeOfTheDeclaration) {
    // A registry of its own, so the failed add cannot touch the shared one. The mistake shows at
    // registration, before a scene is read.
    Registry r;
    EXPECT_THROW(r.add<Misplaced>(), std::logic_error);
}

}  // namespace engine::scene_data_ranges_test
