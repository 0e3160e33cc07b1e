// The registry: the one description of each component type that everything else reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "common/test_world.h"
#include "engine/components/ui.h"
#include "engine/core/binding.h"
#include "engine/core/scene_object.h"

namespace engine::registry_test {

namespace {
using fixtures::Recorder;
using fixtures::TestWorld;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
}  // namespace

// Has no fields because it only serves as the type that Sample's references point to. The tests
// set it against Recorder to show that a reference checks the component's class.
class Partner : public Component {
public:
    static constexpr const char* type_name = "Partner";
    static void describe(TypeBuilder<Partner>&) {}
};

// Carries a member for each kind of value, role and operation the tests look at. A member added
// here stays unknown to the registry until describe() names it.
class Sample : public Component {
public:
    static constexpr const char* type_name = "Sample";
    // Ties each name to a member through a pointer, so the registry can reach it in a given
    // instance. Order matters for about(): it describes the field declared just before it, here
    // reach. The 3 given to table() becomes required_entries, and an operation's argument kind
    // follows from its method's parameter.
    static void describe(TypeBuilder<Sample>& t) {
        t.field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("title", &Sample::title)
            .field("on", &Sample::on)
            .field("where", &Sample::where)
            .field("tint", &Sample::tint)
            .table("prices", &Sample::prices, 3)
            .field("names", &Sample::names)
            .field("target", &Sample::target)
            .field("partner", &Sample::partner)
            .field("partners", &Sample::partners)
            .field("reach", &Sample::reach)
            .about("how far it sees", "m")
            .state("laps", &Sample::laps)
            .static_field("coin", &Sample::coin)
            .operation<&Sample::reset>("Reset")
            .operation<&Sample::add>("Add")
            .operation<&Sample::scale>("Scale")
            .operation<&Sample::rename>("Rename")
            .operation<&Sample::toggle>("Toggle")
            .event("on_fire", &Sample::on_fire, ArgKind::number);
    }
    std::int32_t count = 0;
    float speed = 0.0F;
    std::string title;
    bool on = false;
    Vec3 where{0.0F};
    Color tint;
    std::vector<std::int32_t> prices;
    std::vector<std::string> names;
    Handle<SceneObject> target;
    Handle<Partner> partner;
    std::vector<Handle<Partner>> partners;
    // The initial value matters: the registry reports it as the field's default, which a test
    // expects to read as 2.5.
    float reach = 2.5F;
    std::int32_t laps = 0;
    // Declared as an event and not as a field, so asking for a field name at its address finds
    // none.
    Bindings on_fire;
    // Outlives each test's world because it belongs to the class, so a test that changes it must
    // put back 0.
    inline static std::int32_t coin = 0;

    void reset() { count = 0; }
    void add(int n) { count += n; }
    void scale(float f) { speed *= f; }
    void rename(const std::string& text) { title = text; }
    void toggle(bool value) { on = value; }
};

// Holds a world with both types registered and one Sample on an object called Owner. The raw
// pointers own nothing; they refer to what the world w holds.
class Registered : public ::testing::Test {
protected:
    // Types are registered before the component is added, because add_component throws for an
    // unknown type. Sample goes last, which the check on types().back() relies on.
    Registered() {
        w.registry.add<Partner>();
        type = &w.registry.add<Sample>();
        owner = &w.object("Owner");
        sample = &owner->add_component<Sample>();
    }
    // Throws on an unknown name instead of returning null, so a misspelt field fails the test with
    // its name rather than crashing it.
    [[nodiscard]] const FieldInfo& field(std::string_view name) const {
        const FieldInfo* f = type->find_field(name);
        if (f == nullptr) {
            throw std::logic_error("no field " + std::string(name));
        }
        return *f;
    }
    // Goes through the field's description rather than the member, and returns whether the value
    // was accepted.
    bool set(std::string_view name, const Value& v) { return field(name).set(sample, v); }
    [[nodiscard]] Value get(std::string_view name) const { return field(name).get(sample); }

    TestWorld w;
    const TypeInfo* type = nullptr;
    SceneObject* owner = nullptr;
    Sample* sample = nullptr;
};

TEST_F(Registered, TypesAreFoundByTheirNameAndByTheirClass) {
    // Comparing addresses shows that both lookups lead to the one TypeInfo that add() returned,
    // not to an equal copy.
    EXPECT_EQ(w.registry.find("Sample"), type);
    EXPECT_EQ(w.registry.find<Sample>(), type);
    EXPECT_EQ(w.registry.find("Nope"), nullptr);
    EXPECT_EQ(w.registry.types().back().get(), type);
    // A class can be registered once; the second attempt throws rather than replacing the first
    // description.
    EXPECT_THROW(w.registry.add<Sample>(), std::logic_error);
    EXPECT_EQ(&sample->type(), type);
    EXPECT_EQ(sample->type().name, "Sample");
}

TEST_F(Registered, EachFieldDescribesItsTypeAndRole) {
    struct Expect {
        const char* name;
        const char* type;
        FieldRole role;
    };
    for (const Expect& e : {Expect{"count", "int", FieldRole::designer}, Expect{"speed", "float", FieldRole::designer},
                            Expect{"title", "string", FieldRole::designer}, Expect{"on", "bool", FieldRole::designer},
                            Expect{"where", "vector", FieldRole::designer}, Expect{"tint", "color", FieldRole::designer},
                            Expect{"prices", "list of int", FieldRole::designer},
                            Expect{"target", "object", FieldRole::designer},
                            Expect{"partner", "Partner", FieldRole::designer},
                            Expect{"partners", "list of Partner", FieldRole::designer},
                            Expect{"laps", "int", FieldRole::state}, Expect{"coin", "int", FieldRole::static_value}}) {
        EXPECT_EQ(field(e.name).type.describe(), e.type) << e.name;
        EXPECT_EQ(field(e.name).role, e.role) << e.name;
    }
    // Only table() asks for a number of entries; a list declared with field() reports 0, meaning
    // no requirement.
    EXPECT_EQ(field("prices").required_entries, 3U);
    EXPECT_EQ(field("names").required_entries, 0U);
    EXPECT_EQ(type->find_field("missing"), nullptr);
}

TEST_F(Registered, FieldsReadAndWriteThroughTheirDescription) {
    EXPECT_TRUE(set("count", 4));
    EXPECT_TRUE(set("speed", 2.5F));
    EXPECT_TRUE(set("title", "Bus"));
    EXPECT_TRUE(set("on", true));
    EXPECT_TRUE(set("where", Vec3{1.0F, 2.0F, 3.0F}));
    EXPECT_TRUE(set("tint", Color{0.5F, 0.0F, 0.0F, 1.0F}));
    EXPECT_TRUE(set("laps", 2));
    EXPECT_EQ(sample->count, 4);
    EXPECT_EQ(sample->speed, 2.5F);
    EXPECT_EQ(sample->title, "Bus");
    EXPECT_TRUE(sample->on);
    EXPECT_EQ(sample->where, Vec3(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(sample->tint, (Color{0.5F, 0.0F, 0.0F, 1.0F}));
    EXPECT_EQ(sample->laps, 2);
    EXPECT_EQ(describe(get("count")), "4");
    EXPECT_EQ(describe(get("speed")), "2.5");
    EXPECT_EQ(describe(get("title")), "\"Bus\"");
    EXPECT_EQ(describe(get("where")), "(1, 2, 3)");
}

TEST_F(Registered, AValueOfTheWrongTypeIsRefusedAndChangesNothing) {
    sample->count = 9;
    sample->title = "kept";
    // Nothing is converted to fit: 1.5 is not cut to 1, the text "9" is not parsed, and 1 does not
    // stand for true. The one widening accepted below is a whole number into a float.
    EXPECT_FALSE(set("count", 1.5F));
    EXPECT_FALSE(set("count", "9"));
    EXPECT_FALSE(set("title", 3));
    EXPECT_FALSE(set("on", 1));
    EXPECT_FALSE(set("where", 1.0F));
    EXPECT_EQ(sample->count, 9);
    EXPECT_EQ(sample->title, "kept");
    EXPECT_TRUE(set("speed", 3)) << "a whole number is a fine float";
    EXPECT_EQ(sample->speed, 3.0F);
}

TEST_F(Registered, ListsAreSetWholeOrNotAtAll) {
    EXPECT_TRUE(set("prices", Value::list({100, 200, 300})));
    EXPECT_THAT(sample->prices, ElementsAre(100, 200, 300));
    // The first entry is valid, yet 100 is not replaced by 1: a bad entry anywhere refuses the
    // list before the member changes.
    EXPECT_FALSE(set("prices", Value::list({1, "two", 3})));
    EXPECT_FALSE(set("prices", 5));
    EXPECT_THAT(sample->prices, ElementsAre(100, 200, 300));
    EXPECT_EQ(describe(get("prices")), "[100, 200, 300]");
    EXPECT_TRUE(set("names", Value::list({})));
    EXPECT_TRUE(sample->names.empty());
}

TEST_F(Registered, AComponentReferenceTakesOnlyItsOwnType) {
    SceneObject& other = w.object("Other");
    auto& partner = other.add_component<Partner>();
    auto& recorder = other.add_component<Recorder>();
    // The handle is passed as a plain Component, so the compiler cannot tell the classes apart and
    // the check has to happen when the field is set.
    EXPECT_TRUE(set("partner", ComponentRef(partner.handle<Component>())));
    EXPECT_EQ(sample->partner.get(), &partner);
    EXPECT_FALSE(set("partner", ComponentRef(recorder.handle<Component>())));
    EXPECT_FALSE(set("partner", ObjectRef(other.handle())));
    EXPECT_EQ(sample->partner.get(), &partner) << "a refused value leaves the old one";
    // One Recorder among the entries refuses the whole list, so the valid Partner is not stored
    // either.
    EXPECT_FALSE(set("partners", Value::list({ComponentRef(partner.handle<Component>()),
                                               ComponentRef(recorder.handle<Component>())})));
    EXPECT_TRUE(sample->partners.empty());
    EXPECT_EQ(describe(get("partner")), "/Other:Partner");
    // An empty Value is not a type mismatch for a reference; it clears it.
    EXPECT_TRUE(set("partner", Value{}));
    EXPECT_FALSE(sample->partner.alive());
}

TEST_F(Registered, AnObjectReferenceReadsAsItsPathAndAsNoneOnceGone) {
    SceneObject& stop = w.object("Stop");
    EXPECT_TRUE(set("target", ObjectRef(stop.handle())));
    EXPECT_EQ(describe(get("target")), "/Stop");
    // An object field refuses a reference to a component, and Stop remains the target for the next
    // check.
    EXPECT_FALSE(set("target", ComponentRef(sample->handle<Component>())));
    w.world.destroy(stop);
    w.step();
    EXPECT_EQ(describe(get("target")), "none");
}

TEST_F(Registered, AStaticIsOneValueForEveryInstanceAndNeedsNoOwner) {
    // Starts from a known value, since the static is shared with the other tests in the same
    // process.
    Sample::coin = 0;
    auto& second = w.object("Second").add_component<Sample>();
    // No instance is passed because a static has no owner; reading through second or through null
    // gives the same 250.
    EXPECT_TRUE(field("coin").set(nullptr, 250));
    EXPECT_EQ(Sample::coin, 250);
    EXPECT_EQ(describe(field("coin").get(&second)), "250");
    EXPECT_EQ(describe(field("coin").get(nullptr)), "250");
    EXPECT_FALSE(field("coin").set(nullptr, "lots"));
    EXPECT_EQ(Sample::coin, 250);
    Sample::coin = 0;
}

TEST_F(Registered, CodeHoldingAFieldAsksTheRegistryForItsName) {
    // The lists are filled before addresses are taken, because an entry needs storage to point at
    // and growing a vector may move it.
    sample->prices = {1, 2, 3};
    sample->partners.resize(2);
    EXPECT_EQ(field_name(*sample, &sample->target), "target");
    EXPECT_EQ(field_name(*sample, &sample->prices), "prices");
    EXPECT_EQ(field_name(*sample, &sample->prices[2]), "prices[2]");
    EXPECT_EQ(field_name(*sample, &sample->partners[1]), "partners[1]");
    EXPECT_EQ(field_name(*sample, &Sample::coin), "coin");
    // Only the fields' own places answer: the inside of an entry, a state of the engine's own and
    // a local copy are no field.
    const auto* inside = reinterpret_cast<const char*>(&sample->prices[1]) + 1;
    EXPECT_EQ(field_name(*sample, inside), "an unnamed field of Sample");
    EXPECT_EQ(field_name(*sample, &sample->on_fire), "an unnamed field of Sample");
    const Handle<SceneObject> copy = sample->target;
    EXPECT_EQ(field_name(*sample, &copy), "an unnamed field of Sample");
    // Another component's field is named by that component, not by this one.
    auto& second = owner->add_component<Sample>();
    // name_of() answers with an empty string where field_name() substitutes its "unnamed field"
    // text, so callers of the two test for different results.
    EXPECT_EQ(type->name_of(sample, &second.target), "");
    EXPECT_EQ(field_name(second, &second.target), "target");
}

TEST_F(Registered, AFieldCarriesItsDefaultUnitAndDescription) {
    sample->reach = 9.0F;  // a live component's value is not the default
    EXPECT_EQ(describe(field("reach").default_value), "2.5");
    EXPECT_EQ(field("reach").unit, "m");
    EXPECT_EQ(field("reach").description, "how far it sees");
    // Three entries are required of prices, yet its default is the empty list the member starts
    // with: the requirement does not fill the list.
    EXPECT_EQ(describe(field("prices").default_value), "[]");
    EXPECT_EQ(describe(field("target").default_value), "none");
    EXPECT_TRUE(field("laps").default_value.empty()) << "only designer fields have a default";
    EXPECT_EQ(field("count").unit, "");
}

TEST_F(Registered, ResettingTheStaticsGivesBackTheirLaunchValues) {
    sample->count = 5;
    // Written straight to the member, past the registry, and still undone by reset_statics().
    Sample::coin = 250;
    w.registry.reset_statics();
    EXPECT_EQ(Sample::coin, 0);
    EXPECT_EQ(sample->count, 5) << "a component's own fields are no statics";
    EXPECT_EQ(describe(field("coin").default_value), "0");
}

TEST_F(Registered, OperationsTakeTheirDeclaredArgument) {
    struct Expect {
        const char* name;
        ArgKind arg;
    };
    // The kind mirrors the method's parameter: int gives integer, float number, a string text,
    // bool boolean, and no parameter none.
    for (const Expect& e : {Expect{"Reset", ArgKind::none}, Expect{"Add", ArgKind::integer},
                            Expect{"Scale", ArgKind::number}, Expect{"Rename", ArgKind::text},
                            Expect{"Toggle", ArgKind::boolean}}) {
        ASSERT_NE(type->find_operation(e.name), nullptr) << e.name;
        EXPECT_EQ(type->find_operation(e.name)->arg, e.arg) << e.name;
    }
    // Uses the looked-up operation without a null check; the loop above has already asserted that
    // these five names exist.
    auto call = [&](const char* name, const Value& arg) { type->find_operation(name)->call(*sample, arg); };
    sample->speed = 2.0F;
    call("Add", 5);
    call("Add", 2.9F);  // a float argument to an int operation is cut to its whole part
    call("Scale", 1.5F);
    call("Scale", 2);
    call("Rename", "Depot");
    call("Toggle", true);
    // Add ran with 5 and then with 2.9 cut to 2, giving 7; speed went 2 * 1.5 * 2 = 6, the whole
    // number 2 being accepted as a float.
    EXPECT_EQ(sample->count, 7);
    EXPECT_EQ(sample->speed, 6.0F);
    EXPECT_EQ(sample->title, "Depot");
    EXPECT_TRUE(sample->on);
    // A missing argument is the zero value.
    call("Add", Value{});
    call("Rename", Value{});
    call("Toggle", Value{});
    EXPECT_EQ(sample->count, 7);
    EXPECT_EQ(sample->title, "");
    EXPECT_FALSE(sample->on);
    call("Reset", Value{});
    EXPECT_EQ(sample->count, 0);
}

TEST_F(Registered, AnEventsBindingsRunInOrderWithTheWidgetsValueWhereNoneIsFixed) {
    const EventInfo* fire = type->find_event("on_fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->value, ArgKind::number);
    // The same address means the event hands out the component's own list, so bindings assigned to
    // the member are the ones that run.
    EXPECT_EQ(&fire->bindings(*sample), &sample->on_fire);

    SceneObject& panel = w.object("Panel");
    SceneObject& gone = w.object("Gone");
    const ObjectRef me(owner->handle());
    sample->speed = 1.0F;
    // A binding names its target, then either a type and operation or, for the object itself, a
    // built-in call such as "set_active". The last entry is the fixed argument; left empty, as for
    // Scale, it takes the value given to invoke().
    sample->on_fire = {
        Binding{me, type, type->find_operation("Add"), {}, 3},
        Binding{ObjectRef(gone.handle()), type, type->find_operation("Add"), {}, 100},
        Binding{me, type, type->find_operation("Scale"), {}, {}},
        Binding{ObjectRef(panel.handle()), nullptr, nullptr, "set_active", false},
    };
    // Removes a target while its binding stays in the list, so invoke() below meets a reference to
    // something that no longer exists.
    w.world.destroy(gone);
    w.step();
    invoke(w.world, fire->bindings(*sample), Value(4.0F));
    // Only the fixed 3 was added; the lost target's 100 went nowhere, and the bindings after it
    // still ran. Scale received the event's 4, so speed is 1 * 4.
    EXPECT_EQ(sample->count, 3);
    EXPECT_EQ(sample->speed, 4.0F);
    EXPECT_FALSE(panel.active_self());
    ASSERT_EQ(w.errors().size(), 1U);
    EXPECT_THAT(w.errors()[0], HasSubstr("gone"));
}

TEST_F(Registered, AButtonRunsItsBindingsOnlyWhileItCanBeClicked) {
    SceneObject& button_object = w.object("Home_Button");
    auto& button = button_object.add_component<Button>();
    button.on_click = {Binding{ObjectRef(owner->handle()), type, type->find_operation("Add"), {}, 1}};
    EXPECT_TRUE(button.click());
    button.interactable = false;
    EXPECT_FALSE(button.click());
    // Switched back on so that the next refusal can only come from the inactive object.
    button.interactable = true;
    button_object.set_active(false);
    EXPECT_FALSE(button.click());
    // One of three clicks got through, so the binding ran once and one click event was recorded; a
    // refused click leaves no trace in either.
    EXPECT_EQ(sample->count, 1);
    EXPECT_EQ(w.events("click").size(), 1U);
}

TEST_F(Registered, ASliderHandsItsNewValueToItsBindings) {
    auto& slider = w.object("Volume").add_component<Slider>();
    // The argument is left empty so that Scale receives the slider's new value, and speed then
    // records each call as a multiplication.
    slider.on_value_changed = {Binding{ObjectRef(owner->handle()), type, type->find_operation("Scale"), {}, {}}};
    sample->speed = 1.0F;
    slider.set_value(0.5F);
    slider.set_value(0.5F);  // no change, no call
    slider.set_value(7.0F);  // clamped to the top of the range
    // 1 * 0.5 = 0.5, then the clamped 7 multiplies by 1. Had the repeated 0.5 called the binding
    // again, speed would be 0.25.
    EXPECT_FLOAT_EQ(sample->speed, 0.5F);
    EXPECT_EQ(slider.value(), 1.0F);
}

TEST(RegistryMisuse, ADescriptionAnywhereButRightAfterItsFieldFailsLoudly) {
    struct Case {
        const char* what;
        std::function<void(TypeBuilder<Sample>&)> declare;
    };
    // about() needs a field directly before it that has no description yet. An event or operation
    // in between ends that chance, and a second about() is refused rather than overwriting the
    // first.
    const std::vector<Case> cases{
        {"before any field", [](TypeBuilder<Sample>& t) { t.about("nothing yet"); }},
        {"after an event", [](TypeBuilder<Sample>& t) { t.field("count", &Sample::count).event("on_fire", &Sample::on_fire).about("x"); }},
        {"after an operation", [](TypeBuilder<Sample>& t) { t.field("count", &Sample::count).operation<&Sample::reset>("Reset").about("x"); }},
        {"a second time", [](TypeBuilder<Sample>& t) { t.field("count", &Sample::count).about("laps run").about("and again"); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own TypeInfo and builder, so a field declared by one case cannot
        // serve as the preceding field of the next.
        TypeInfo info;
        info.name = "Sample";
        TypeBuilder<Sample> builder(info);
        EXPECT_THROW(c.declare(builder), std::logic_error) << c.what;
    }
    // Each kind of field takes its description.
    TypeInfo info;
    TypeBuilder<Sample> builder(info);
    // Runs as a single chain on one builder, which also shows that each new field makes about()
    // available again after the last one used it. The property reads through a function instead of
    // a member pointer.
    EXPECT_NO_THROW(builder.field("count", &Sample::count).about("a")
                        .table("prices", &Sample::prices, 3).about("b")
                        .state("laps", &Sample::laps).about("c")
                        .static_field("coin", &Sample::coin).about("d")
                        .property<float>("reach", [](const Sample& x) { return x.reach; }).about("e"));
}

TEST(RegistryMisuse, AddingAComponentOfAnUnregisteredTypeFailsLoudly) {
    // Uses a bare TestWorld rather than the fixture, which would already have registered Partner.
    TestWorld w;
    SceneObject& o = w.object("O");
    EXPECT_THROW(o.add_component<Partner>(), std::logic_error);
    // The failed call leaves no half-added component behind on the object.
    EXPECT_TRUE(o.components().empty());
}

}  // namespace engine::registry_test
