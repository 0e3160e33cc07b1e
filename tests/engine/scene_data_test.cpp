/*
 * Checks how a data folder of JSON files becomes a scene library, how that library fills a world,
 * and how mistakes in the files are reported. A test writes its files as a map from path to text;
 * load() puts them in a temporary folder and reads them against one shared registry, and build()
 * goes on to create scene 0 in a fresh Game. Counter and Probe are registered beside the engine's
 * own types so that the JSON can exercise field kinds, references and operations. A table of
 * broken inputs pins the exact error texts and positions, and the last tests check the JSON schema
 * made from the same registry.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/components/engine_types.h"
#include "engine/components/rendering.h"
#include "engine/components/ui.h"
#include "engine/core/world.h"
#include "engine/scene_data/scene_library.h"
#include "engine/scene_data/schema.h"
#include "engine/settings/settings_store.h"

namespace engine::scene_data_test {

namespace {
using Files = std::map<std::string, std::string>;
using Errors = std::vector<std::string>;

// ---- small component types that use every kind of field, reference and operation ------------

class Counter : public Component {
public:
    // JSON refers to the class by this string: as a component "type", before the dot in a call
    // such as "Counter.Add", and after the colon in a reference such as "/Later:Counter#1".
    // Changing it breaks the scene texts and the expected messages below.
    static constexpr const char* type_name = "Counter";
    // Only what is registered here can be reached from scene data. `value` is the one field JSON
    // may set; `name`, `awakened` and `value_at_awake` stay out, so the tests know that only
    // running code can have changed them.
    static void describe(TypeBuilder<Counter>& t) {
        t.field("value", &Counter::value)
            .operation<&Counter::Add>("Add")
            .operation<&Counter::Reset>("Reset")
            .operation<&Counter::Rename>("Rename")
            .operation<&Counter::Place>("Place");
    }
    std::int32_t value = 0;
    // Changed only through Rename, which makes it the proof that a binding passed a string
    // argument.
    std::string name;
    // A count rather than a flag, so a component woken twice would fail the checks for exactly 1.
    int awakened = 0;
    // Starts at -1 so that "never woke" differs from "woke while value was still 0".
    std::int32_t value_at_awake = -1;

    void Add(int n) { value += n; }
    void Reset() { value = 0; }
    // Takes two arguments on purpose: a binding can pass only one, and a broken case below expects
    // "Counter.Place" to be refused for it. The other operations take one argument or none.
    void Place(int at, int count) { value = at * count; }
    void Rename(const std::string& n) { name = n; }

protected:
    // Copies `value` at the moment of waking. If components woke before their fields were set, the
    // copy would be the initial 0 instead of the number in the JSON.
    void awake() override {
        ++awakened;
        value_at_awake = value;
    }
};

// Lives outside Probe because it is registered as a static, by address and not by member pointer.
// Scene data may not set it, and the schema leaves it out.
inline std::int32_t probe_coin = 0;

// One component with a member for each kind of value the loader must read: plain values, a vector,
// a color, a fixed-size table, an object reference, a component handle, a material, and lists of
// references. The defaults given to the members matter too, because the schema test compares them
// with the defaults it finds written.
class Probe : public Component {
public:
    static constexpr const char* type_name = "Probe";
    // The way a member is registered decides what JSON may do with it. Members added with field,
    // table and state can be set from a scene; `coin`, a static, and `plays`, a property with only
    // a getter, are rejected with messages of their own. The 10 given for "Levels" is the exact
    // entry count: nine entries are an error, and so are none.
    static void describe(TypeBuilder<Probe>& t) {
        t.field("speed", &Probe::speed)
            .field("count", &Probe::count)
            .field("label", &Probe::label)
            .field("flag", &Probe::flag)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .table("Levels", &Probe::Levels, 10)
            .field("target", &Probe::target)
            .field("counter", &Probe::counter)
            .field("paint", &Probe::paint)
            .field("stops", &Probe::stops)
            .field("counters", &Probe::counters)
            .state("m1", &Probe::m1)
            .static_field("coin", &probe_coin)
            .property<std::int32_t>("plays", [](const Probe& p) { return p.count; });
    }
    float speed = 0.0F;
    std::int32_t count = 0;
    std::string label;
    bool flag = false;
    Vec3 offset{0.0F};
    // Has no initial value here, so it takes Color's own default, which the schema test expects to
    // be four ones.
    Color tint;
    // Empty by default although the table is registered with 10 entries. The count is checked when
    // JSON gives a value, so a Probe that leaves "Levels" out loads without error.
    std::vector<std::int32_t> Levels;
    ObjectRef target;
    // The handle's type decides which component a reference means: a bare "/Later" is looked up as
    // a Counter on that object, and "/B:Probe" is refused.
    Handle<Counter> counter;
    MaterialRef paint;
    std::vector<ObjectRef> stops;
    std::vector<Handle<Counter>> counters;
    // Registered as state, not as a field: a scene may still set it, as one test does with 4, but
    // the schema gives it no default.
    std::int32_t m1 = 0;
};

// Adds the engine's types as well as the two test types, because the scenes below also use Camera,
// Renderer, Button and Slider.
Registry make_registry() {
    Registry r;
    register_engine_types(r);
    r.add<Counter>();
    r.add<Probe>();
    return r;
}

// Built on the first call and kept until the program ends, so the worlds and load calls that are
// given this reference can share it. It is const, which keeps one test from adding types that
// another would then see.
const Registry& registry() {
    static const Registry r = make_registry();
    return r;
}

// A file the data folder must not have.
const std::string absent = "(absent)";

// The four names come back in this order in the world's quality_presets, which a later test
// compares one for one.
constexpr const char* project_json = R"({"quality_presets": [{"name": "Low"}, {"name": "Medium"}, {"name": "High"}, {"name": "Ultra"}]})";

// The files loaded from a data folder of their own, with the project file unless they bring one.
scene_data::LoadResult load(const Files& files) {
    // Destroyed when load() returns, after the result has been made. The tests therefore use the
    // library when this folder object no longer exists.
    const fixtures::TempDir dir;
    // A test that maps "project.json" to `absent` also counts as bringing one, so the default is
    // not written and the folder really has no project file.
    if (!files.contains("project.json")) {
        dir.write("project.json", project_json);
    }
    for (const auto& [file, text] : files) {
        // Skips the marker text, so a file can be listed in the map and still be missing from the
        // folder.
        if (text != absent) {
            dir.write(file, text);
        }
    }
    return scene_data::load(dir.path(), registry());
}

// Holds what a world needs to run. The order of the members matters: `world` is constructed from
// `log` and `*store`, so both must be declared before it, and since members are destroyed in
// reverse order the world also goes first.
struct Game {
    EventLog log;
    std::unique_ptr<SettingsStore> store = make_memory_store();
    World world{registry(), log, *store};
};

// Loads the files, builds scene 0 into a fresh world, and fails the test on any error.
std::unique_ptr<Game> build(const Files& files) {
    auto loaded = load(files);
    // Compares the whole list with an empty one, so a failure prints the loader's messages. It has
    // to be EXPECT: the ASSERT macros return without a value and do not compile in a function that
    // returns one. After a failure the caller therefore still gets a Game, with nothing built into
    // it.
    EXPECT_EQ(loaded.errors, Errors{});
    auto game = std::make_unique<Game>();
    // The library is null when loading found errors, and calling build through it would crash
    // instead of leaving the failure above as the result.
    if (loaded.library) {
        EXPECT_TRUE(loaded.library->build(game->world, 0));
    }
    return game;
}

// T appears only in the return type, so callers have to name it, as in component_at<Probe>(world,
// "/Setup"). The result is null when no object has that path.
template <class T>
T* component_at(const World& world, std::string_view path) {
    SceneObject* o = world.find_path(path);
    return o != nullptr ? o->get_component<T>() : nullptr;
}
}  // namespace

// ---- building --------------------------------------------------------------------------------

TEST(SceneData, AValidSceneBuildsItsHierarchyInDocumentOrderWithTransformsTagsAndLayers) {
    auto game = build({{"scene0.json", R"({
        "$schema": "scene.schema.json", "scene": 0,
        "objects": [
          {"name": "Canvas", "layer": 5, "children": [
             {"name": "Pause_panel", "tag": "Panel", "position": [1, 2, 3], "scale": [2, 2, 2]},
             {"name": "Win_Panel", "rotation": [0, 90, 0]}]},
          {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"field_of_view": 40}}]}
        ]})"}});
    World& world = game->world;
    SceneObject* canvas = world.find_path("/Canvas");
    // ASSERT rather than EXPECT wherever the next lines use the pointer: it ends the test here,
    // while EXPECT would go on and dereference null.
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->layer(), 5);
    ASSERT_EQ(canvas->children().size(), 2U);
    EXPECT_EQ(canvas->child(0)->name(), "Pause_panel");
    EXPECT_EQ(canvas->child(1)->name(), "Win_Panel");
    const SceneObject* pause = canvas->child(0);
    EXPECT_EQ(pause->tag(), "Panel");
    EXPECT_EQ(pause->local_position(), Vec3(1, 2, 3));
    EXPECT_EQ(pause->local_scale(), Vec3(2, 2, 2));
    // Rotations are written in degrees: 90 about y turns the forward direction to (1, 0, 0). Float
    // trigonometry only comes close to that, hence the tolerance, while the position and scale
    // above are compared exactly.
    const Vec3 forward = canvas->child(1)->forward();
    EXPECT_NEAR(forward.x, 1.0F, 1e-5F);
    EXPECT_NEAR(forward.z, 0.0F, 1e-5F);
    ASSERT_NE(Camera::main(world), nullptr);
    EXPECT_EQ(Camera::main(world)->field_of_view, 40.0F);
    // Canvas is written before Main Camera in the file, so it must have the lower creation order.
    // The second path also shows that a name may contain a space.
    EXPECT_LT(canvas->creation_order(), world.find_path("/Main Camera")->creation_order());
}

TEST(SceneData, TheLanguageTablesReadTheirWholeTextsAndPatterns) {
    // Two texts on purpose, one plain and one with a blank "{}", because the loader treats them
    // differently.
    const auto loaded = load({{"scene0.json", R"({"scene": 0})"},
                              {"strings.json", R"({"languages": {"ar": {"name": "العربية", "right_to_left": true,
                                   "texts": {"Play": "العب", "Level {}": "المستوى {}"}}}})"}});
    ASSERT_EQ(loaded.errors, Errors{});
    // A reference into the library, so `loaded` must stay in scope for as long as the table is
    // read.
    const auto& languages = loaded.library->languages();
    ASSERT_TRUE(languages.contains("ar"));
    const auto& arabic = languages.at("ar");
    EXPECT_TRUE(arabic.right_to_left);
    EXPECT_EQ(arabic.texts.at("Play"), "العب");
    // Of the two texts only "Level {}" has a blank, so exactly one pattern is expected. Its second
    // half is the translation, with the blank still in it.
    ASSERT_EQ(arabic.patterns.size(), 1U);
    EXPECT_EQ(arabic.patterns[0].second, "المستوى {}");
    // Unlike project.json, whose absence is an error, strings.json may be left out: loading still
    // gives a library, only without languages.
    EXPECT_TRUE(load({{"scene0.json", R"({"scene": 0})"}}).library->languages().empty()) << "no file, no table";
}

TEST(SceneData, FieldsOfEveryKindTakeTheirValuesAndReferencesResolve) {
    // Setup comes first and refers to objects that are written after it, so references can be
    // filled in only once the later objects exist. "enabled" stands beside "fields", not inside
    // it, since it belongs to the component itself and not to Probe.
    auto game = build({{"scene0.json", R"({
        "scene": 0,
        "materials": {"Red": {"color": [1, 0, 0], "texture": "paint", "texture_offset": [0.5, 0]},
                      "Blue": {"color": [0, 0, 1, 0.5]}},
        "objects": [
          {"name": "Setup", "components": [{"type": "Probe", "enabled": false, "fields": {
             "speed": 2.5, "count": -7, "label": "Stop 3", "flag": true, "offset": [1, 2, 3], "tint": [0.1, 0.2, 0.3],
             "Levels": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "m1": 4,
             "target": "/Later/Child", "counter": "/Later:Counter#1", "paint": "Red",
             "stops": ["/Later", null, "/Setup"], "counters": ["/Later", "/Later:Counter#1", null]}}]},
          {"name": "Later", "components": [{"type": "Counter", "fields": {"value": 1}},
                                           {"type": "Counter", "fields": {"value": 2}}],
           "children": [{"name": "Child", "components": [{"type": "Renderer", "fields": {"materials": ["Red", "Blue"]}}]}]},
          {"name": "Other", "components": [{"type": "Renderer", "fields": {"materials": ["Red"]}}]}
        ]})"}});
    World& world = game->world;
    auto* probe = component_at<Probe>(world, "/Setup");
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(probe->speed, 2.5F);
    EXPECT_EQ(probe->count, -7);
    EXPECT_EQ(probe->label, "Stop 3");
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->offset, Vec3(1, 2, 3));
    // A color of three numbers gets an alpha of 1; with four, as in "Blue", the last one is the
    // alpha.
    EXPECT_EQ(probe->tint, (Color{0.1F, 0.2F, 0.3F, 1.0F}));
    EXPECT_EQ(probe->Levels, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(probe->m1, 4);

    // A reference may point forwards; "#1" is the second component of the type on the object.
    EXPECT_EQ(probe->target.get(), world.find_path("/Later/Child"));
    ASSERT_TRUE(probe->counter.alive());
    // The index after "#" counts from 0, so "#1" picks the Counter holding 2, and not the first
    // one, which holds 1.
    EXPECT_EQ(probe->counter->value, 2);
    // A null in a list keeps its place as a dead reference. The size stays 3 and "/Setup" is still
    // found at index 2.
    ASSERT_EQ(probe->stops.size(), 3U);
    EXPECT_EQ(probe->stops[0].get(), world.find_path("/Later"));
    EXPECT_FALSE(probe->stops[1].alive());
    EXPECT_EQ(probe->stops[2].get(), world.find_path("/Setup"));
    ASSERT_EQ(probe->counters.size(), 3U);
    // "/Later" names neither a type nor an index, so the field's own type is used and the first
    // Counter on the object is taken.
    EXPECT_EQ(probe->counters[0]->value, 1);
    EXPECT_EQ(probe->counters[1]->value, 2);
    EXPECT_FALSE(probe->counters[2].alive());

    // One material per name, shared by every renderer (and field) that names it.
    ASSERT_TRUE(probe->paint);
    EXPECT_EQ(probe->paint->name, "Red");
    EXPECT_EQ(probe->paint->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(probe->paint->texture, "paint");
    EXPECT_EQ(probe->paint->texture_offset, glm::vec2(0.5F, 0.0F));
    auto* child = component_at<Renderer>(world, "/Later/Child");
    auto* other = component_at<Renderer>(world, "/Other");
    ASSERT_EQ(child->materials.size(), 2U);
    // Compares the references, not the colors: two materials with equal contents would not pass,
    // as the sky check in the next test shows.
    EXPECT_EQ(child->materials[0], probe->paint);
    EXPECT_EQ(other->materials[0], probe->paint);
    EXPECT_EQ(child->materials[1]->color, (Color{0, 0, 1, 0.5F}));
}

TEST(SceneData, EachBuildMakesItsOwnMaterialsSoAPaintedBusDoesNotOutliveItsScene) {
    auto loaded = load({{"scene0.json", R"({"scene": 0, "sky": "Day", "materials": {"Day": {"texture": "sky_day"}}})"}});
    ASSERT_TRUE(loaded.library);
    // Made by hand instead of through build(), because both worlds have to come from the same
    // library. Loading twice would give separate materials in any case and prove nothing.
    Game a;
    Game b;
    ASSERT_TRUE(loaded.library->build(a.world, 0));
    ASSERT_TRUE(loaded.library->build(b.world, 0));
    ASSERT_TRUE(a.world.state().sky);
    EXPECT_EQ(a.world.state().sky->texture, "sky_day");
    // Both skies come from the same "Day" entry and have the same texture, yet they must differ as
    // references. If the library handed out one shared material, a change made in one world would
    // show in the other.
    EXPECT_NE(a.world.state().sky, b.world.state().sky);
    // These come from the project file, not from the scene, and reach the world's state in the
    // order of the file.
    EXPECT_EQ(a.world.state().quality_presets, (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
}

TEST(SceneData, BindingsRunTheirOperationsWhenInvoked) {
    // The three clicks cover an int, a string and a bool argument, and the last calls set_active,
    // which belongs to the object and so has no type name before it. Pause_panel starts inactive,
    // otherwise the call would change nothing that could be checked.
    auto game = build({{"scene0.json", R"({
        "scene": 0,
        "objects": [
          {"name": "GameController", "components": [{"type": "Counter"}]},
          {"name": "Canvas", "children": [
             {"name": "Pause_panel", "active": false},
             {"name": "Add", "components": [{"type": "Button", "events": {"on_click": [
                {"target": "/GameController", "call": "Counter.Add", "arg": 3},
                {"target": "/GameController", "call": "Counter.Rename", "arg": "three"},
                {"target": "/Canvas/Pause_panel", "call": "set_active", "arg": true}]}}]},
             {"name": "Volume", "components": [{"type": "Slider", "fields": {"whole_numbers": true, "max_value": 10},
                "events": {"on_value_changed": [{"target": "/GameController", "call": "Counter.Add"}]}}]}]}
        ]})"}});
    World& world = game->world;
    auto* counter = component_at<Counter>(world, "/GameController");
    auto* button = component_at<Button>(world, "/Canvas/Add");
    ASSERT_EQ(button->on_click.size(), 3U);
    // The description joins the target path and the call, and leaves the argument 3 out.
    EXPECT_EQ(button->on_click[0].describe(), "/GameController:Counter.Add");

    invoke(world, button->on_click);
    // The counter starts at 0 and Add receives the fixed argument, so 0 + 3 = 3. This total is
    // carried into the slider check below.
    EXPECT_EQ(counter->value, 3);
    EXPECT_EQ(counter->name, "three");
    EXPECT_TRUE(world.find_path("/Canvas/Pause_panel")->active_self());

    // Without a fixed argument the widget's own value goes through: a whole-number slider feeds an int.
    component_at<Slider>(world, "/Canvas/Volume")->set_value(4.0F);
    // The slider's value 4.0 reaches Add as the int 4, on top of the 3 left by the button: 3 + 4 =
    // 7.
    EXPECT_EQ(counter->value, 7);
}

TEST(SceneData, ComponentsWakeOnlyAfterTheWholeSceneIsSetAndInactiveOnesStayAsleep) {
    // The three objects separate the cases: one active, one under an inactive parent, and one
    // whose component alone is disabled.
    auto game = build({{"scene0.json", R"({
        "scene": 0,
        "objects": [
          {"name": "Awake", "components": [{"type": "Counter", "fields": {"value": 5}}]},
          {"name": "Panel", "active": false, "children": [
             {"name": "Inner", "components": [{"type": "Counter", "fields": {"value": 6}}]}]},
          {"name": "Off", "components": [{"type": "Counter", "enabled": false}]}
        ]})"}});
    World& world = game->world;
    auto* awake = component_at<Counter>(world, "/Awake");
    auto* inner = component_at<Counter>(world, "/Panel/Inner");
    EXPECT_EQ(awake->awakened, 1);
    EXPECT_EQ(awake->value_at_awake, 5) << "fields are set before any component wakes";
    EXPECT_EQ(inner->awakened, 0);
    // Inner is active by its own flag and asleep only because its parent Panel is inactive, so
    // waking depends on the whole chain of parents.
    EXPECT_TRUE(inner->object().active_self());
    EXPECT_FALSE(inner->object().active_in_hierarchy());
    EXPECT_EQ(component_at<Counter>(world, "/Off")->awakened, 1) << "a disabled component still wakes";
    EXPECT_FALSE(component_at<Counter>(world, "/Off")->enabled());

    // Inner had no reason to wake until now. Activating the parent must wake it inside this call,
    // since the next line already expects a count of 1, and its field must still hold the 6 from
    // the file.
    world.find_path("/Panel")->set_active(true);
    EXPECT_EQ(inner->awakened, 1);
    EXPECT_EQ(inner->value_at_awake, 6);
}

TEST(SceneData, TemplatesStayOutsideTheSceneAndCopiesTakeTheirOverrides) {
    // Runner is itself a copy of Walker, so this also covers a template made from another one.
    // Walker refers to its own parts with "template:" paths and to the scene with the plain path
    // "/Street", and the two kinds must behave differently when copied.
    auto game = build({{"scene0.json", R"({
        "scene": 0,
        "templates": [
          {"name": "Walker", "tag": "Walker", "components": [{"type": "Probe", "fields": {"target": "template:Walker/Body",
              "counter": "template:Walker/Body:Counter", "stops": ["/Street"]}}],
           "children": [{"name": "Body", "components": [{"type": "Counter", "fields": {"value": 9}}]}]},
          {"template": "Walker", "name": "Runner", "tag": "Runner"}
        ],
        "objects": [
          {"name": "Street", "children": [
             {"template": "Walker", "name": "W1", "position": [1, 0, 0]},
             {"template": "Walker", "name": "W2", "active": false, "layer": 3}]}
        ]})"}});
    World& world = game->world;
    EXPECT_EQ(world.find_path("/Walker"), nullptr);
    const TypeInfo& counter_type = *registry().find<Counter>();
    // Walker, Runner, W1 and W2 each have a Body with a Counter, four in all, but only the two
    // copies in the scene may be counted. W2 is inactive and still counts.
    EXPECT_EQ(world.components_of(counter_type).size(), 2U) << "template components are not part of the scene";

    std::vector<const SceneObject*> templates;
    for (const auto& o : world.objects()) {
        // Template objects are kept among the world's objects and are told apart by their scene
        // value. The parent test picks the tops only; without it each Body would be collected too.
        if (o->scene() == template_scene && o->parent() == nullptr) {
            templates.push_back(o.get());
        }
    }
    ASSERT_EQ(templates.size(), 2U);
    EXPECT_EQ(templates[0]->name(), "Walker");
    EXPECT_EQ(templates[1]->name(), "Runner");
    EXPECT_EQ(templates[1]->tag(), "Runner");
    EXPECT_FALSE(templates[0]->active_in_hierarchy());
    // In the template itself the "template:" path leads to the template's own Body. The copies
    // below must not keep pointing there.
    EXPECT_EQ(templates[0]->get_component<Probe>()->target.get(), templates[0]->child(0));

    SceneObject* w1 = world.find_path("/Street/W1");
    ASSERT_NE(w1, nullptr);
    EXPECT_EQ(w1->tag(), "Walker");
    EXPECT_EQ(w1->local_position(), Vec3(1, 0, 0));
    EXPECT_TRUE(w1->active_in_hierarchy());
    // Paths inside the template point at the copy's own parts; others stay as written.
    auto* probe = w1->get_component<Probe>();
    // If the copy kept the template's target, this would be the Body outside the scene, and
    // changes made through it would never show on W1.
    EXPECT_EQ(probe->target.get(), world.find_path("/Street/W1/Body"));
    EXPECT_EQ(probe->counter.get(), component_at<Counter>(world, "/Street/W1/Body"));
    EXPECT_EQ(probe->counter->value, 9);
    EXPECT_EQ(probe->stops[0].get(), world.find_path("/Street"));

    SceneObject* w2 = world.find_path("/Street/W2");
    EXPECT_FALSE(w2->active_self());
    EXPECT_EQ(w2->layer(), 3);
    // Checked on the second copy as well, so that the parts of W1 and W2 cannot be mixed up.
    EXPECT_EQ(w2->get_component<Probe>()->target.get(), world.find_path("/Street/W2/Body"));
}

TEST(SceneData, ACopySetsValuesBelowItsTopAndAddsChildrenAfterTheTemplatesOwn) {
    // Override keys are paths below the copy's top, without a leading slash: "WP_0" for a child
    // and "Inner/WP_1" for a grandchild. The second copy, L2, has no overrides and serves as the
    // control.
    auto game = build({{"scene0.json", R"({
        "scene": 0,
        "templates": [
          {"name": "Loop", "components": [{"type": "Probe", "fields": {"stops": ["template:Loop/WP_0", "template:Loop/Inner/WP_1"]}}],
           "children": [{"name": "WP_0"}, {"name": "Inner", "children": [{"name": "WP_1", "position": [5, 0, 0]}]}]},
          {"name": "Sign", "tag": "Sign"}
        ],
        "objects": [
          {"template": "Loop", "name": "L1",
           "overrides": {"WP_0": {"position": [1, 2, 3], "tag": "Water"}, "Inner/WP_1": {"active": false, "layer": 4}},
           "children": [{"template": "Sign"}, {"name": "Extra", "components": [{"type": "Probe", "fields": {"target": "/L1/WP_0"}}]}]},
          {"template": "Loop", "name": "L2"}
        ]})"}});
    World& world = game->world;
    const SceneObject* l1 = world.find_path("/L1");
    ASSERT_NE(l1, nullptr);
    // Two children from the template, WP_0 and Inner, and then the two that the copy adds: 2 + 2 =
    // 4. The added ones therefore start at index 2.
    ASSERT_EQ(l1->children().size(), 4U);
    // This child is a copy that gives no name, so it takes the name of its template.
    EXPECT_EQ(l1->child(2)->name(), "Sign");
    EXPECT_EQ(l1->child(3)->name(), "Extra");
    const SceneObject* wp0 = world.find_path("/L1/WP_0");
    EXPECT_EQ(wp0->local_position(), Vec3(1, 2, 3));
    EXPECT_EQ(wp0->tag(), "Water");
    EXPECT_FALSE(world.find_path("/L1/Inner/WP_1")->active_self());
    EXPECT_EQ(world.find_path("/L1/Inner/WP_1")->layer(), 4);
    EXPECT_EQ(world.find_path("/L1/Inner/WP_1")->local_position(), Vec3(5, 0, 0)) << "what is not overridden stays";
    // The template path "template:Loop/WP_0" must lead to the same object that the override
    // changed, so overriding a part does not replace it or break references to it.
    EXPECT_EQ(component_at<Probe>(world, "/L1")->stops[0].get(), wp0);
    // An added child is written in the scene, so it uses the full scene path to reach a part that
    // came from the template.
    EXPECT_EQ(component_at<Probe>(world, "/L1/Extra")->target.get(), wp0);
    // Another copy of the same template keeps the template's values.
    EXPECT_EQ(world.find_path("/L2/WP_0")->local_position(), Vec3(0, 0, 0));
    // Neither the template nor L2 sets a tag on WP_0, so it has the default one. "Water" here
    // would mean that the override on L1 had changed the template.
    EXPECT_EQ(world.find_path("/L2/WP_0")->tag(), "Untagged");
    EXPECT_EQ(world.find_path("/L2")->children().size(), 2U);
}

TEST(SceneData, IncludesSpliceTheObjectsOfAnotherFileInPlace) {
    // An included file may hold a list of objects, like stops.json, or a single one, like
    // marker.json, and may include others in turn. The path starts at the data folder, not at the
    // including file: levels/stops.json still writes "levels/stop2.json".
    auto game = build({{"scene0.json", R"({
        "scene": 0,
        "objects": [
          {"name": "Route", "children": [{"name": "First"}, {"include": "levels/stops.json"}, {"name": "Last"}]},
          {"include": "levels/marker.json"}
        ]})"},
                       {"levels/stops.json", R"([{"name": "Stop_1"}, {"include": "levels/stop2.json"}])"},
                       {"levels/stop2.json", R"({"name": "Stop_2", "components": [{"type": "Probe", "fields": {"target": "/Marker"}}]})"},
                       {"levels/marker.json", R"({"name": "Marker"})"}});
    World& world = game->world;
    const SceneObject* route = world.find_path("/Route");
    ASSERT_NE(route, nullptr);
    std::vector<std::string> names;
    for (const SceneObject* c : route->children()) {
        names.push_back(c->name());
    }
    // Stop_2 arrives through two includes and still stands between Stop_1 and Last. The include
    // entries themselves leave no object behind.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Stop_1", "Stop_2", "Last"}));
    // The reference is written in one included file and its target comes from another, which is
    // included later. Both are part of the same scene by the time references are resolved.
    EXPECT_EQ(component_at<Probe>(world, "/Route/Stop_2")->target.get(), world.find_path("/Marker"));
}

namespace {
// ---- errors ----------------------------------------------------------------------------------

// A scene file whose "objects" are `objects`.
std::string scene_with(const std::string& objects) { return R"({"scene": 0, "objects": )" + objects + "}"; }
}  // namespace

// One row of the table of bad inputs. The members are filled by position, so their order here is
// the order in which the rows are written.
struct BrokenCase {
    const char* what;
    // Passed to load() as it is, so a row without "project.json" gets the valid default and fails
    // only for the mistake it is about.
    Files files;
    // A message normally reads file:line:column, then the JSON pointer, then the problem. Line and
    // column count from 1 and point at the value, not its key: in {"scene": 0, "objetcs": []} the
    // list opens at column 25. A missing key is placed at the start of its object. In a pointer a
    // "/" inside a key is written "~1", so the override "/WP_0" appears as "~1WP_0".
    Errors errors;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. It makes a failing row show its short description instead of a dump of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenData : public ::testing::TestWithParam<BrokenCase> {};

// Runs once for each row of the table below.
TEST_P(BrokenData, IsRejectedWithTheFileThePointerAndWhatIsWrong) {
    const auto loaded = load(GetParam().files);
    // Compares the full lists, so an extra message, a missing one or a different order fails as
    // surely as a wrong text.
    EXPECT_EQ(loaded.errors, GetParam().errors);
    EXPECT_EQ(loaded.library, nullptr);
}

namespace {
// Left open after "fields": a row appends the fields object and then closes the component, its
// list, the object and the outer list with }]}]. The text is 58 characters and scene_with puts 24
// before it, so the fields object opens at column 83. In {"sped": 1} the 1 is ten characters in,
// at 83 + 9 = 92, which is the column the unknown-field row expects.
const std::string probe_on_a = R"([{"name": "A", "components": [{"type": "Probe", "fields": )";
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    SceneData, BrokenData,
    ::testing::Values(
        BrokenCase{"an unknown key", {{"scene0.json", R"({"scene": 0, "objetcs": []})"}}, {"scene0.json:1:25: /objetcs: unknown key"}},
        BrokenCase{"a missing scene number", {{"scene0.json", "{}"}}, {"scene0.json:1:1: missing key \"scene\""}},
        BrokenCase{"a scene number that disagrees with the file name",
                   {{"scene0.json", R"({"scene": 3})"}},
                   {"scene0.json:1:11: /scene: the file name says scene 0, but the file says 3"}},
        BrokenCase{"a JSON syntax error",
                   {{"scene0.json", "{\"scene\": 0,\n  \"objects\": [,]}"}},
                   {"scene0.json:2:15: syntax error while parsing value - unexpected ','; expected "
                    "'[', '{', or a literal"}},
        // A NUL byte ends the JSON library's input: what follows it would go unread.
        BrokenCase{"a NUL byte after the document",
                   {{"scene0.json", std::string("{\"scene\": 0}\n\0{\"objects\": [", 27)}},
                   {"scene0.json:2:1: syntax error - a NUL byte, which a JSON text never holds"}},
        BrokenCase{"a NUL byte between members",
                   {{"scene0.json", std::string("{\"scene\": 0,\0 \"objects\": []}", 28)}},
                   {"scene0.json:1:13: syntax error - a NUL byte, which a JSON text never holds"}},
        BrokenCase{"a missing project file",
                   {{"project.json", absent}, {"scene0.json", R"({"scene": 0})"}},
                   {"project.json: cannot read the file"}},
        BrokenCase{"an empty project file",
                   {{"project.json", ""}, {"scene0.json", R"({"scene": 0})"}},
                   {"project.json:1:1: syntax error while parsing value - unexpected end of input; "
                    "expected '[', '{', or a literal"}},
        BrokenCase{"a quality preset without a name",
                   {{"project.json", R"({"quality_presets": [{"name": "Low"}, {"shadows": 1}]})"}, {"scene0.json", R"({"scene": 0})"}},
                   {"project.json:1:51: /quality_presets/1/shadows: expected a bool, found 1",
                    "project.json:1:39: /quality_presets/1: missing key \"name\""}},
        BrokenCase{"a language table of the wrong shape",
                   {{"scene0.json", R"({"scene": 0})"},
                    {"strings.json", R"({"languages": {"en": {}, "ar": {"right_to_left": 1, "texts": {"Play": 3, "": "x", "Level {}": "المستوى", "Go": "انطلق"}}}})"}},
                   {"strings.json:1:22: /languages/en: English is the language the game's texts are written in; it takes no table",
                    "strings.json:1:50: /languages/ar/right_to_left: expected a bool, found 1",
                    "strings.json:1:71: /languages/ar/texts/Play: expected a string, found 3",
                    "strings.json:1:78: /languages/ar/texts/: a text and its translation may not be empty",
                    "strings.json:1:95: /languages/ar/texts/Level {}: a pattern's translation has as many blanks \"{}\" as its text"}},
        BrokenCase{"a text outside the set its field names",
                   {{"scene0.json", scene_with(R"([{"name": "A", "components": [{"type": "Look", "fields": {"kind": "bsu"}}]}])")}},
                   {"scene0.json:1:91: /objects/0/components/0/fields/kind: expected one of road, route_arrows, parking, "
                    "check_point, stop, landmark, toll, figure, passenger, bus, building, tree, barrier, sign, found \"bsu\""}},
        BrokenCase{"an unknown component type",
                   {{"scene0.json", scene_with(R"([{"name": "A", "components": [{"type": "Probee"}]}])")}},
                   {"scene0.json:1:64: /objects/0/components/0/type: unknown component type \"Probee\""}},
        BrokenCase{"an unknown field",
                   {{"scene0.json", scene_with(probe_on_a + R"({"sped": 1}}]}])")}},
                   {"scene0.json:1:92: /objects/0/components/0/fields/sped: Probe has no field \"sped\""}},
        BrokenCase{"a static, which only code may set",
                   {{"scene0.json", scene_with(probe_on_a + R"({"coin": 1}}]}])")}},
                   {"scene0.json:1:92: /objects/0/components/0/fields/coin: Probe.coin is a static; scene data cannot set it"}},
        BrokenCase{"a read-only value",
                   {{"scene0.json", scene_with(probe_on_a + R"({"plays": 1}}]}])")}},
                   {"scene0.json:1:93: /objects/0/components/0/fields/plays: Probe.plays is read-only"}},
        BrokenCase{"values of the wrong type",
                   {{"scene0.json", scene_with(probe_on_a +
                                               R"({"speed": "fast", "count": 2.5, "flag": 1, "offset": [1, 2],
                                                   "tint": [1, 1, 1, 1, 1], "label": null, "stops": "/A"}}]}])")}},
                   {"scene0.json:1:93: /objects/0/components/0/fields/speed: expected a number, found \"fast\"",
                    "scene0.json:1:110: /objects/0/components/0/fields/count: expected an int, found 2.5",
                    "scene0.json:1:123: /objects/0/components/0/fields/flag: expected a bool, found 1",
                    "scene0.json:1:136: /objects/0/components/0/fields/offset: expected a vector [x, y, z], found [1,2]",
                    "scene0.json:2:60: /objects/0/components/0/fields/tint: expected a color [r, g, b] or [r, g, b, a], "
                    "found [1,1,1,1,1]",
                    "scene0.json:2:86: /objects/0/components/0/fields/label: expected a string, found null",
                    "scene0.json:2:101: /objects/0/components/0/fields/stops: expected a list of an object path or null, "
                    "found \"/A\""}},
        BrokenCase{"ints out of range",
                   {{"scene0.json", scene_with(R"([{"name": "A", "layer": -2147483649, "components": [{"type": "Probe", "fields": {"count": 2147483648}}]}])")}},
                   {"scene0.json:1:49: /objects/0/layer: -2147483649 is out of range for an int",
                    "scene0.json:1:115: /objects/0/components/0/fields/count: 2147483648 is out of range for an int"}},
        BrokenCase{"a vector's number out of range for a float",
                   {{"scene0.json", scene_with(R"([{"name": "A", "position": [1e39, 0.5, -1e40]}])")}},
                   {"scene0.json:1:53: /objects/0/position/0: 1e+39 is out of range for a float",
                    "scene0.json:1:64: /objects/0/position/2: -1e+40 is out of range for a float"}},
        BrokenCase{"a per-level table one entry short",
                   {{"scene0.json", scene_with(probe_on_a + R"({"Levels": [1, 2, 3, 4, 5, 6, 7, 8, "9"]}}]}])")}},
                   {"scene0.json:1:94: /objects/0/components/0/fields/Levels: expected 10 entries, found 9",
                    "scene0.json:1:119: /objects/0/components/0/fields/Levels/8: expected an int, found \"9\""}},
        BrokenCase{"dangling references",
                   {{"scene0.json", scene_with(probe_on_a + R"({"target": "/Nowhere", "counter": "/A", "stops": ["/A", "A"],
                                                   "counters": ["/B:Counter#1", "/B:Probe", "/B:Counter#x"]}}]},
                                                   {"name": "B", "components": [{"type": "Counter"}]}])")}},
                   {"scene0.json:1:139: /objects/0/components/0/fields/stops/1: object paths start with \"/\" or "
                    "\"template:\", found \"A\"",
                    "scene0.json:2:81: /objects/0/components/0/fields/counters/1: expected a Counter, but \"/B:Probe\" names a Probe",
                    "scene0.json:2:93: /objects/0/components/0/fields/counters/2: cannot read the component reference "
                    "\"/B:Counter#x\"; write \"/Bus\", \"/Bus:Counter\" or \"/Bus:Counter#1\"",
                    "scene0.json:1:94: /objects/0/components/0/fields/target: no object at \"/Nowhere\"",
                    "scene0.json:1:117: /objects/0/components/0/fields/counter: \"/A\" has no Counter",
                    "scene0.json:2:65: /objects/0/components/0/fields/counters/0: \"/B\" has only 1 Counter"}},
        BrokenCase{"an unknown material, in a field and as the sky",
                   {{"scene0.json", R"({"scene": 0, "sky": "Night", "materials": {"Day": {"colour": [1, 1, 1]}},
                                        "objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"paint": "Dusk"}}]}]})"}},
                   {"scene0.json:1:62: /materials/Day/colour: unknown key", "scene0.json:1:21: /sky: no material \"Night\" in \"materials\"",
                    "scene0.json:2:120: /objects/0/components/0/fields/paint: no material \"Dusk\" in \"materials\""}},
        BrokenCase{"objects that a path cannot tell apart",
                   {{"scene0.json", scene_with(R"([{"name": "A", "children": [{"name": "B"}, {"name": "B", "children": [{"name": "C"}]}]},
                                                   {"name": "A"}, {"name": "x/y"}, {"tag": "T"}])")}},
                   {"scene0.json:1:77: /objects/0/children/1/name: \"/A/B\" names two objects; siblings need distinct names",
                    "scene0.json:2:61: /objects/1/name: \"/A\" names two objects; siblings need distinct names",
                    "scene0.json:2:76: /objects/2/name: a name must not be empty or contain \"/\" or \":\", found \"x/y\"",
                    "scene0.json:2:84: /objects/3: missing key \"name\""}},
        BrokenCase{"siblings sharing a name in a template, reported once however often it is copied",
                   {{"scene0.json", R"({"scene": 0, "templates": [{"name": "T", "children": [{"name": "B"}, {"name": "B"}]}],
                                        "objects": [{"template": "T", "name": "C1"}, {"template": "T", "name": "C2"}]})"}},
                   {"scene0.json:1:79: /templates/0/children/1/name: \"template:T/B\" names two objects; siblings "
                    "need distinct names"}},
        BrokenCase{"template mistakes",
                   {{"scene0.json", R"({"scene": 0,
                        "templates": [{"name": "Walker", "children": [{"template": "Walker"}]},
                                      {"name": "Bad", "components": [{"type": "Probe", "fields": {"target": "template:Bad/Gone",
                                                                                                 "stops": ["/Gone"]}}]}],
                        "objects": [{"template": "Walkr"}, {"template": "Walker", "components": []},
                                    {"template": "Bad", "name": "B1"}, {"template": "Bad", "name": "B2"}]})"}},
                   {"scene0.json:2:84: /templates/0/children/0/template: unknown template \"Walker\"",
                    "scene0.json:5:50: /objects/0/template: unknown template \"Walkr\"",
                    "scene0.json:5:97: /objects/1/components: a template copy sets only name, position, rotation, scale, "
                    "active, tag, layer, overrides and children",
                    // Reported once, at the template, however many copies there are.
                    "scene0.json:3:109: /templates/1/components/0/fields/target: no object at \"template:Bad/Gone\"",
                    "scene0.json:4:108: /templates/1/components/0/fields/stops/0: no object at \"/Gone\""}},
        BrokenCase{"overrides that name nothing below the copy or set what a copy may not",
                   {{"scene0.json", R"({"scene": 0,
                        "templates": [{"name": "Loop", "children": [{"name": "WP_0"}]}],
                        "objects": [{"template": "Loop", "overrides": {"WP_9": {"position": [0, 0, 0]}, "/WP_0": {},
                                       "WP_0": {"name": "Renamed", "position": [1]}}},
                                    {"template": "Loop", "name": "L2", "overrides": [], "children": [{"name": "WP_0"}]}]})"}},
                   {"scene0.json:3:80: /objects/0/overrides/WP_9: no object \"WP_9\" below the copy \"/Loop\"",
                    "scene0.json:3:114: /objects/0/overrides/~1WP_0: no object \"/WP_0\" below the copy \"/Loop\"",
                    "scene0.json:4:57: /objects/0/overrides/WP_0/name: an override sets only position, rotation, scale, "
                    "active, tag and layer",
                    "scene0.json:4:80: /objects/0/overrides/WP_0/position: expected a vector [x, y, z], found [1]",
                    "scene0.json:5:85: /objects/1/overrides: expected an object of overrides by path below the copy, found []",
                    "scene0.json:5:111: /objects/1/children/0/name: \"/L2/WP_0\" names two objects; siblings need distinct names"}},
        BrokenCase{"includes that are missing, broken, outside the folder or circular",
                   {{"scene0.json", scene_with(R"([{"include": "levels/nope.json"}, {"include": "levels/bad.json"},
                                                   {"include": "../outside.json"}, {"include": "levels/a.json"},
                                                   {"include": "levels/row.json", "name": "X"}])")},
                    {"levels/bad.json", "[{\"name\": }]"},
                    {"levels/a.json", R"({"include": "levels/b.json"})"},
                    {"levels/b.json", R"([{"name": "Fine"}, {"include": "levels/a.json"}])"},
                    {"levels/row.json", R"([{"name": "R1"}, {"name": "R2", "components": [{"type": "Probe", "fields": {"speed": true}}]}])"}},
                   {"scene0.json:1:38: /objects/0/include: cannot read \"levels/nope.json\"",
                    "levels/bad.json:1:11: syntax error while parsing value - unexpected '}'; expected "
                    "'[', '{', or a literal",
                    "scene0.json:2:64: /objects/2/include: \"../outside.json\" is not a path inside the data folder "
                    "(relative, without \"..\")",
                    "levels/b.json:1:32: /1/include: include cycle: levels/a.json -> levels/b.json -> levels/a.json",
                    "scene0.json:3:91: /objects/4/name: an include has no other keys",
                    // Errors inside an included file point into that file.
                    "levels/row.json:1:86: /1/components/0/fields/speed: expected a number, found true"}},
        BrokenCase{"a binding to an operation of several arguments",
                   {{"scene0.json", scene_with(R"([{"name": "C", "components": [{"type": "Counter"}]},
                       {"name": "Go", "components": [{"type": "Button", "events": {"on_click": [
                          {"target": "/C", "call": "Counter.Place", "arg": 1}]}}]}])")}},
                   {"scene0.json:3:52: /objects/1/components/0/events/on_click/0/call: Counter.Place takes 2 arguments; a "
                    "binding can pass only one"}},
        BrokenCase{"bindings to unknown operations or with arguments that do not fit",
                   {{"scene0.json", scene_with(R"([{"name": "C", "components": [{"type": "Counter"}]},
                       {"name": "Go", "components": [{"type": "Button", "events": {"on_tap": [], "on_click": [
                          {"target": "/C", "call": "Counter.Ad"},
                          {"target": "/C", "call": "Countr.Add"},
                          {"target": "/C", "call": "Add"},
                          {"target": "/C", "call": "Counter.Add", "arg": "three"},
                          {"target": "/C", "call": "Counter.Add"},
                          {"target": "/C", "call": "Counter.Reset", "arg": 1},
                          {"target": "/Go", "call": "Counter.Reset"},
                          {"target": "/Gone", "call": "set_active", "arg": true},
                          {"target": "/C", "call": "set_active", "arg": 1},
                          {"target": "/C"}]}}]},
                       {"name": "S", "components": [{"type": "Slider", "events": {"on_value_changed": [
                          {"target": "/C", "call": "set_active"}, {"target": "/C", "call": "Counter.Rename"}]}}]}])")}},
                   {"scene0.json:2:94: /objects/1/components/0/events/on_tap: Button has no event \"on_tap\"",
                    "scene0.json:3:52: /objects/1/components/0/events/on_click/0/call: Counter has no operation \"Ad\"",
                    "scene0.json:4:52: /objects/1/components/0/events/on_click/1/call: unknown component type \"Countr\"",
                    "scene0.json:5:52: /objects/1/components/0/events/on_click/2/call: expected \"TypeName.OperationName\" "
                    "or \"set_active\", found \"Add\"",
                    "scene0.json:6:74: /objects/1/components/0/events/on_click/3/arg: expected an int, found \"three\"",
                    "scene0.json:7:27: /objects/1/components/0/events/on_click/4: Counter.Add takes an int, but "
                    "Button.on_click passes nothing; give an \"arg\"",
                    "scene0.json:8:76: /objects/1/components/0/events/on_click/5/arg: Counter.Reset takes no argument",
                    "scene0.json:11:73: /objects/1/components/0/events/on_click/8/arg: expected a bool, found 1",
                    "scene0.json:12:27: /objects/1/components/0/events/on_click/9: missing key \"call\"",
                    "scene0.json:14:27: /objects/2/components/0/events/on_value_changed/0: set_active takes a bool, but "
                    "Slider.on_value_changed passes a float; give an \"arg\"",
                    "scene0.json:14:67: /objects/2/components/0/events/on_value_changed/1: Counter.Rename takes a string, but "
                    "Slider.on_value_changed passes a float; give an \"arg\"",
                    "scene0.json:9:38: /objects/1/components/0/events/on_click/6/target: \"/Go\" has no Counter",
                    "scene0.json:10:38: /objects/1/components/0/events/on_click/7/target: no object at \"/Gone\""}}));

TEST(SceneData, EveryErrorOfEveryFileIsReportedInOneGo) {
    // Three scene files have mistakes, the second of them inside its include. The last four names
    // only resemble a scene file, having a word, a leading zero, no number or a trailing letter.
    // Their texts are not JSON, so reading any of them would add a syntax error to the list.
    const auto loaded = load({{"scene0.json", scene_with(R"([{"name": "A", "colour": 1}])")},
                              {"scene1.json", R"({"scene": 1, "objects": [{"include": "levels/l1.json"}]})"},
                              {"levels/l1.json", R"({"name": "L", "components": [{"type": "Nope"}, {"type": "Probe", "fields": {"Levels": []}}]})"},
                              {"scene2.json", R"({"scene": 2, "objects": [{"name": "W", "active": "no"}]})"},
                              {"scene.schema.json", "not a scene file, never read"},
                              {"scene01.json", "not a scene file either"},
                              {"scene.json", "nor this"},
                              {"scene3a.json", "nor this"}});
    EXPECT_EQ(loaded.library, nullptr);
    // The errors follow the scenes, with those of levels/l1.json where scene 1 includes it. Their
    // pointers start at the top of the included file, hence /components/0 and not
    // /objects/0/components/0.
    EXPECT_EQ(loaded.errors, (Errors{"scene0.json:1:50: /objects/0/colour: unknown key",
                                     "levels/l1.json:1:39: /components/0/type: unknown component type \"Nope\"",
                                     "levels/l1.json:1:87: /components/1/fields/Levels: expected 10 entries, found 0",
                                     "scene2.json:1:50: /objects/0/active: expected a bool, found \"no\""}));
}

TEST(SceneData, ADataSetWithErrorsBuildsNothingAndAMissingSceneBuildsNothing) {
    // One bad scene keeps every scene from loading: no library, so nothing can half-load.
    const auto broken = load({{"scene0.json", R"({"scene": 0, "objects": [{"name": "Fine"}]})"},
                              {"scene1.json", R"({"scene": 1, "objects": [{"name": "Bad", "layer": "x"}]})"}});
    EXPECT_EQ(broken.library, nullptr);
    EXPECT_EQ(broken.errors.size(), 1U);

    const auto loaded = load({{"scene0.json", R"({"scene": 0, "objects": [{"name": "Fine"}]})"}});
    ASSERT_TRUE(loaded.library);
    EXPECT_EQ(loaded.library->scenes(), (std::vector<int>{0}));
    // Made directly, because build() always asks for scene 0 and expects success, while this needs
    // a number the library does not have.
    Game game;
    // An unknown scene number is not fatal: build returns false, leaves the world without objects
    // and writes a line to the log.
    EXPECT_FALSE(loaded.library->build(game.world, 4));
    EXPECT_TRUE(game.world.objects().empty());
    // back() on an empty list is undefined behaviour, so the test has to stop here if nothing was
    // logged.
    ASSERT_FALSE(game.log.lines().empty());
    EXPECT_EQ(game.log.lines().back().message, "No scene data for scene 4");
}

// ---- the schema ------------------------------------------------------------------------------

TEST(SceneData, TheSchemaDescribesEverySettableFieldAndEveryBindableOperation) {
    // Const matters here: on a non-const json object, operator[] with a missing key inserts a
    // null. The references taken below point into this object, so it also has to outlive them.
    const nlohmann::json schema = scene_data::make_schema(registry());
    EXPECT_EQ(schema["$schema"], "https://json-schema.org/draft/2020-12/schema");
    const auto& defs = schema["$defs"];
    const auto& fields = defs["Probe.fields"]["properties"];
    // Shows the same split as the loader: state can be set, while statics and read-only properties
    // cannot. A schema that listed `coin` would let an editor accept a file that loading then
    // refuses.
    EXPECT_TRUE(fields.contains("m1")) << "state may be given a starting value";
    EXPECT_FALSE(fields.contains("coin")) << "statics are not scene data";
    EXPECT_FALSE(fields.contains("plays")) << "read-only values are not scene data";
    // Both limits come from the 10 given when the table was registered; together they demand
    // exactly ten entries.
    EXPECT_EQ(fields["Levels"]["minItems"], 10);
    EXPECT_EQ(fields["Levels"]["maxItems"], 10);
    // Points at a shared definition instead of repeating the form of a component reference in each
    // field.
    EXPECT_EQ(fields["counter"]["$ref"], "#/$defs/component_ref");
    EXPECT_EQ(defs["Slider.events"]["properties"]["on_value_changed"]["$ref"], "#/$defs/bindings");
    const auto& calls = defs["binding"]["properties"]["call"]["enum"];
    // One call that belongs to objects, two from a test type and one from an engine type, so each
    // source of names is covered. The name is added to the failure message because the loop would
    // otherwise not say which one is missing.
    for (const char* call : {"set_active", "Counter.Add", "Counter.Reset", "AudioSource.Play"}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
    }
    const auto& types = defs["component"]["properties"]["type"]["enum"];
    // Comparing the counts ties the list to the registry, so a newly registered type that the
    // schema leaves out fails here without being named in the test.
    EXPECT_EQ(types.size(), registry().types().size());
}

TEST(SceneData, TheSchemaGivesEachDesignerFieldItsDefaultAndWhatItMeans) {
    const nlohmann::json schema = scene_data::make_schema(registry());
    const auto& defs = schema["$defs"];
    const auto& probe = defs["Probe.fields"]["properties"];
    // The defaults agree with the initial values of Probe's members, so changing one of those
    // changes what is expected here.
    EXPECT_EQ(probe["speed"]["default"], 0.0);
    EXPECT_EQ(probe["label"]["default"], "");
    EXPECT_EQ(probe["tint"]["default"], nlohmann::json::array({1.0, 1.0, 1.0, 1.0}));
    // An empty list, although a file that sets the table must give ten entries: the default
    // describes the member as it is when the field is left out.
    EXPECT_EQ(probe["Levels"]["default"], nlohmann::json::array());
    // References and materials that point at nothing are written as null, the value a scene also
    // uses for an empty place in a list.
    EXPECT_TRUE(probe["target"]["default"].is_null());
    EXPECT_TRUE(probe["paint"]["default"].is_null());
    EXPECT_FALSE(probe["m1"].contains("default")) << "state has no designer default";
    EXPECT_FALSE(probe["speed"].contains("description")) << "nothing said, nothing written";
    // Probe gives no description for this field; the text follows from the handle's type, whose
    // name it contains.
    EXPECT_EQ(probe["counter"]["description"], "the path of an object with a Counter");

    const auto& camera = defs["Camera.fields"]["properties"];
    // The float nearest to 0.3 is about 0.3000000119 when widened to a double and would not equal
    // the 0.3 written here. The schema therefore has to go through the shortest decimal that
    // stands for the float.
    EXPECT_EQ(camera["near_clip"]["default"], 0.3) << "a float default is written as its shortest decimal";
    // Unlike Probe, the engine's types carry descriptions for their fields, and these two checks
    // pin the exact wording.
    EXPECT_EQ(camera["far_clip"]["description"], "nothing farther than this is drawn, in m");
    EXPECT_EQ(defs["Light.fields"]["properties"]["intensity"]["description"], "brightness; 0 is off");
}

}  // namespace engine::scene_data_test
