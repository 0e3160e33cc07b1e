// `--set TYPE.FIELD=VALUE`: what the runner refuses before a run, and that the value is what a
// component holds when it wakes, over whatever its creator gave it.

#include <variant>

#include "app/field_overrides.h"
#include "console_test_world.h"

namespace console_test::console_set_option_test {

// Writes down what its designer values were when it woke.
class SetOptionProbe : public engine::Component {
public:
    static constexpr const char* type_name = "SetOptionProbe";
    static void describe(engine::TypeBuilder<SetOptionProbe>& t) {
        // Registers two values with field() and one with state(). That difference is what the
        // refusal test leans on: --set accepts the first two and turns the third away as run-time
        // state. woke_with_ram is not registered, so just C++ reads it.
        t.field("TestMode", &SetOptionProbe::TestMode)
            .field("minRamSize_GB", &SetOptionProbe::minRamSize_GB)
            .state("woke_in_test_mode", &SetOptionProbe::woke_in_test_mode);
    }
    // Starts true while the tests ask for false, so a probe that wakes with false must have got it
    // from an override and not from this default.
    bool TestMode = true;
    float minRamSize_GB = 1.0F;
    // Starts at the value the tests reject, as does woke_with_ram at 0, so a probe whose awake()
    // never ran fails too.
    bool woke_in_test_mode = true;
    float woke_with_ram = 0.0F;

protected:
    // Copies the values at the moment of waking. Later writes to TestMode leave the copies alone,
    // so a test can still tell what was held then.
    void awake() override {
        woke_in_test_mode = TestMode;
        woke_with_ram = minRamSize_GB;
    }
};

class SetOptionWorld : public ConsoleWorld {
protected:
    // The type must be registered before overrides() is called, because the argument's type name
    // is looked up in this registry.
    SetOptionWorld() { registry.add<SetOptionProbe>(); }

    // A refused argument fails the test without stopping it: the empty list is returned and the
    // caller carries on with no overrides.
    std::vector<engine::World::FieldOverride> overrides(const std::vector<std::string>& arguments) {
        auto read = app::read_field_overrides(arguments, registry);
        if (auto* why = std::get_if<std::string>(&read)) {
            ADD_FAILURE() << *why;
            return {};
        }
        return std::get<std::vector<engine::World::FieldOverride>>(read);
    }
};

TEST_F(SetOptionWorld, EveryComponentOfTheTypeWakesWithTheValueOverWhatItsCreatorGave) {
    world().set_field_overrides(overrides({"SetOptionProbe.TestMode=false", "SetOptionProbe.minRamSize_GB=3"}));
    {
        engine::World::Batch batch(world());
        // A is given true by its creator and B keeps the default true; both must wake with false.
        world().create_object("A").add_component<SetOptionProbe>().TestMode = true;
        world().create_object("B").add_component<SetOptionProbe>();
    }
    const auto probes = world().components_of(*registry.find<SetOptionProbe>());
    // Stops here on a wrong count, since the loop below would pass without checking anything if no
    // probe were found.
    ASSERT_EQ(probes.size(), 2U);
    for (const engine::Component* c : probes) {
        const auto& probe = static_cast<const SetOptionProbe&>(*c);
        EXPECT_FALSE(probe.woke_in_test_mode);
        EXPECT_EQ(probe.woke_with_ram, 3.0F);
    }
    // Only as it wakes: code and scripts may change the value afterwards.
    EXPECT_EQ(run("set SetOptionProbe.TestMode true\nexpect SetOptionProbe.TestMode = true\n"), 0);
}

// The default and the first argument both say true, so false can come from the second argument
// alone.
TEST_F(SetOptionWorld, TheLastOfTwoSetsOfOneFieldWins) {
    world().set_field_overrides(overrides({"SetOptionProbe.TestMode=true", "SetOptionProbe.TestMode=false"}));
    {
        engine::World::Batch batch(world());
        world().create_object("A").add_component<SetOptionProbe>();
    }
    EXPECT_FALSE(world().find_component<SetOptionProbe>()->woke_in_test_mode);
}

struct BadSet {
    const char* argument;
    const char* error;
};

TEST_F(SetOptionWorld, RefusesAnythingButADesignerValueThatFits) {
    // Both sides of the type check appear: 1 is a number and does not become a bool, and a quoted
    // "2" is a string and does not become a float, though a bare 3 is accepted for the same field
    // above. Names match by case, so testmode is not TestMode.
    const BadSet cases[] = {
        {"SetOptionProbe.TestMode", "--set SetOptionProbe.TestMode: expected TYPE.FIELD=VALUE"},
        {"TestMode=true", "--set TestMode=true: expected TYPE.FIELD=VALUE"},
        {"Probe.TestMode=true", "--set Probe.TestMode=true: no component type named \"Probe\""},
        {"SetOptionProbe.testmode=true", "--set SetOptionProbe.testmode=true: SetOptionProbe has no field \"testmode\""},
        {"SetOptionProbe.woke_in_test_mode=true",
         "--set SetOptionProbe.woke_in_test_mode=true: SetOptionProbe.woke_in_test_mode is run-time state, not a "
         "designer value"},
        {"Board.coin=5", "--set Board.coin=5: Board.coin is process-wide, not a designer value"},
        {"SetOptionProbe.TestMode=1", "--set SetOptionProbe.TestMode=1: SetOptionProbe.TestMode holds bool, not 1"},
        {"SetOptionProbe.TestMode=yes", "--set SetOptionProbe.TestMode=yes: bad value \"yes\""},
        {"SetOptionProbe.minRamSize_GB=\"2\"",
         "--set SetOptionProbe.minRamSize_GB=\"2\": SetOptionProbe.minRamSize_GB holds float, not \"2\""},
        {"Board.scores=1", "--set Board.scores=1: Board.scores holds list of int, not 1"},
        {"Board.Door=1", "--set Board.Door=1: Board.Door holds Animator, not 1"},
    };
    for (const BadSet& c : cases) {
        // A good one before it does not save it: the run does not start.
        const auto read = app::read_field_overrides({"SetOptionProbe.TestMode=false", c.argument}, registry);
        const auto* why = std::get_if<std::string>(&read);
        // Ends the test at the first argument wrongly accepted, before the null pointer would be
        // dereferenced.
        ASSERT_NE(why, nullptr) << c.argument;
        EXPECT_EQ(*why, c.error);
    }
}

}  // namespace console_test::console_set_option_test
