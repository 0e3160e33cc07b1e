/*
 * Judges one expectation against the world and returns a Verdict that carries both halves of a
 * FAIL line. The evaluate function picks a judge by the kind of expectation: target, setting, log
 * or analytics. A target is resolved first and then checked by kind, while the other three read
 * the world's settings or event log directly. Literals compared with a field or a setting go
 * through matches, so the tolerance and the rules for short tuples are the same for both. Nothing
 * is remembered between calls, so each call looks its subject up again.
 */
#include "app/console/checks.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/console/resolver.h"
#include "app/console/widgets.h"
#include "engine/components/ui.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace app::console {

namespace {

bool near(double a, double b) { return std::fabs(a - b) <= number_tolerance; }

// Compares a written tuple with the `size` components of a value, taking `missing` for those the
// tuple leaves out. A tuple longer than the value fails, since its extra numbers would have
// nothing to be compared with.
bool tuple_matches(const std::vector<float>& n, const float* values, std::size_t size, float missing) {
    if (n.size() > size) {
        return false;
    }
    // The loop runs over the value's components, not the tuple's, so an omitted one is still
    // checked: (1, 2) against x 1, y 2, z 5 fails because z is expected to be 0.
    for (std::size_t i = 0; i < size; ++i) {
        const float expected = i < n.size() ? n[i] : missing;
        if (!near(values[i], expected)) {
            return false;
        }
    }
    return true;
}

// Wrapping the text in a Value lets the engine's own describe do the quoting, so expected and
// found strings read alike.
std::string quote(const std::string& text) { return engine::describe(engine::Value(text)); }

// Works in stages: write the expected half, resolve the target, settle null and gone, and only
// then judge what needs a place that exists. The order matters, because null and gone can hold on
// a place that is gone, while every later check fails there.
Verdict judge_target(const TargetExpectation& e, engine::World& world) {
    const Check& check = e.check;
    const std::string& written = e.target.written;
    Verdict v;
    // Filled in before the lookup, so each early return below already has its expected half.
    switch (check.kind) {
        case Check::Kind::active: v.expected = written + " active"; break;
        case Check::Kind::inactive: v.expected = written + " inactive"; break;
        case Check::Kind::visible: v.expected = written + " visible"; break;
        case Check::Kind::hidden: v.expected = written + " hidden"; break;
        case Check::Kind::interactable: v.expected = written + " interactable"; break;
        case Check::Kind::not_interactable: v.expected = written + " not-interactable"; break;
        case Check::Kind::gone: v.expected = written + " gone"; break;
        case Check::Kind::equals: v.expected = fmt::format("{} = {}", written, describe(check.value)); break;
        case Check::Kind::text: v.expected = fmt::format("{} text {}", written, quote(check.text)); break;
        case Check::Kind::null: v.expected = written + " = null"; break;
    }
    const Lookup lookup = resolve(e.target, world);
    // A failed lookup is hopeless, unlike a place that is merely gone: that one leaves hopeless
    // false, so an `until` may go on waiting for it to appear.
    if (!lookup.ok()) {
        v.holds = false;
        v.hopeless = true;
        v.found = lookup.error;
        return v;
    }
    const Place& place = lookup.place;
    if (check.kind == Check::Kind::null) {
        // A gone place counts as null only when the walk marked it as an empty slot; otherwise
        // null needs a value that is itself empty. Something that is gone for another reason
        // therefore satisfies `gone` but not `= null`.
        v.holds = place.kind == Place::Kind::gone ? place.empty_slot
                                                  : place.kind == Place::Kind::value && place.value.empty();
        v.found = place.describe();
        return v;
    }
    if (check.kind == Check::Kind::gone) {
        v.holds = place.kind == Place::Kind::gone;
        v.found =
            place.kind == Place::Kind::value ? place.describe() : fmt::format("it still there ({})", place.describe());
        return v;
    }
    // From here on the check needs something to look at, so a gone place fails with the walk's
    // reason as the found half.
    if (place.kind == Place::Kind::gone) {
        v.holds = false;
        v.found = place.reason;
        return v;
    }
    engine::SceneObject* object = place.scene_object();
    switch (check.kind) {
        case Check::Kind::active:
        case Check::Kind::inactive: {
            if (object == nullptr) {
                v.holds = false;
                v.found = fmt::format("{}, not a scene object", place.describe());
                return v;
            }
            // Comparing two booleans serves both kinds: an object that is off gives false == false
            // for `inactive`, which holds. Only the object's own flag is read here, so a
            // switched-on child of a switched-off parent is still active.
            v.holds = object->active_self() == (check.kind == Check::Kind::active);
            v.found = object->active_self() ? "active" : "inactive";
            return v;
        }
        case Check::Kind::visible:
        case Check::Kind::hidden: {
            if (object == nullptr) {
                v.holds = false;
                v.found = fmt::format("{}, not a scene object", place.describe());
                return v;
            }
            // Visible means active together with its ancestors, nothing about where it is drawn.
            // The same child under a switched-off parent is active and hidden at once.
            v.holds = object->active_in_hierarchy() == (check.kind == Check::Kind::visible);
            v.found = object->active_in_hierarchy() ? "visible" : "hidden";
            return v;
        }
        case Check::Kind::interactable:
        case Check::Kind::not_interactable: {
            const Widget widget = find_widget(place, WidgetKind::any);
            if (!widget) {
                // Having no widget fails both kinds: `not-interactable` asks for a widget that
                // refuses input, not for the absence of one.
                v.holds = false;
                v.found = widget.missing;
                return v;
            }
            v.holds = widget.interactable() == (check.kind == Check::Kind::interactable);
            v.found = widget.interactable() ? "interactable" : "not interactable";
            return v;
        }
        case Check::Kind::equals: {
            // A place that is not a value never equals a literal, so the kind is tested before
            // matches reads the value.
            v.holds = place.kind == Place::Kind::value && matches(place.value, check.value);
            v.found = place.describe();
            return v;
        }
        case Check::Kind::text: {
            std::string text;
            // A string value is taken as the text itself; anything else must lead to a text
            // widget. Either way the comparison is exact, with no trimming or change of case.
            if (place.kind == Place::Kind::value && place.value.is<std::string>()) {
                text = *place.value.as<std::string>();
            } else if (const Widget shown = find_text(place); shown) {
                text = shown.text();
            } else {
                v.holds = false;
                v.found = shown.missing;
                return v;
            }
            v.holds = text == check.text;
            v.found = quote(text);
            return v;
        }
        // Both kinds have returned above; they are listed so the switch names every kind.
        case Check::Kind::gone:
        case Check::Kind::null: break;
    }
    return v;
}

// Turns whichever type the setting holds into a Value, so settings share matches and describe with
// fields.
engine::Value to_value(const engine::SettingValue& s) {
    return std::visit([](const auto& x) { return engine::Value(x); }, s);
}

Verdict judge_setting(const SettingExpectation& e, engine::World& world) {
    Verdict v;
    const auto stored = world.settings().get(e.key);
    // An empty expected value asks for the key to be absent, so any stored value fails, even 0 or
    // an empty string.
    if (!e.value) {
        v.expected = fmt::format("setting {} absent", e.key);
        v.holds = !stored;
        v.found = stored ? engine::describe(to_value(*stored)) : "it absent";
        return v;
    }
    v.expected = fmt::format("setting {} = {}", e.key, describe(*e.value));
    // The test of `stored` must come first, as it keeps an absent key from being dereferenced.
    v.holds = stored && matches(to_value(*stored), *e.value);
    v.found = stored ? engine::describe(to_value(*stored)) : "it absent";
    return v;
}

// Searches the whole log kept so far for lines containing the text, case included. A line from
// early in the run therefore still satisfies `log` and still breaks `no-log`.
Verdict judge_log(const LogExpectation& e, const engine::World& world) {
    const auto& lines = world.log().lines();
    const auto has = [&](const engine::LogLine& l) { return l.message.find(e.text) != std::string::npos; };
    Verdict v;
    switch (e.kind) {
        case LogExpectation::Kind::present: {
            v.expected = fmt::format("a log line containing {}", quote(e.text));
            v.holds = std::any_of(lines.begin(), lines.end(), has);
            v.found = "none";
            break;
        }
        case LogExpectation::Kind::absent: {
            v.expected = fmt::format("no log line containing {}", quote(e.text));
            const auto it = std::find_if(lines.begin(), lines.end(), has);
            v.holds = it == lines.end();
            // Quotes the first line that matched, so the FAIL line shows what broke the
            // expectation.
            v.found = v.holds ? "none" : quote(it->message);
            break;
        }
        case LogExpectation::Kind::count: {
            const auto n = std::count_if(lines.begin(), lines.end(), has);
            v.expected = fmt::format("{} log line{} containing {}", e.count, e.count == 1 ? "" : "s", quote(e.text));
            // Counts lines, not occurrences: a line holding the text twice adds one. The number
            // must be met exactly, so 3 lines fail a count of 2.
            v.holds = n == e.count;
            v.found = fmt::format("{}", n);
            break;
        }
    }
    return v;
}

Verdict judge_analytics(const AnalyticsExpectation& e, const engine::World& world) {
    const auto& events = world.log().analytics_events();
    // Event names must be equal in full, unlike log lines, where a part is enough.
    const auto n = std::count(events.begin(), events.end(), e.name);
    Verdict v;
    if (!e.count) {
        v.expected = fmt::format("analytics event {}", quote(e.name));
        v.holds = n > 0;
        v.found = "none";
        return v;
    }
    v.expected = fmt::format("{} analytics event{} {}", *e.count, *e.count == 1 ? "" : "s", quote(e.name));
    v.holds = n == *e.count;
    v.found = fmt::format("{}", n);
    return v;
}

}  // namespace

// The literal's type selects the comparison, and a found value of an unsuited type is a mismatch,
// not an error. A bool matches only a bool, so `true` does not equal the integer 1.
bool matches(const engine::Value& found, const Literal& expected) {
    return std::visit(
        [&found](const auto& want) {
            using T = std::decay_t<decltype(want)>;
            if constexpr (std::is_same_v<T, bool>) {
                const bool* b = found.as<bool>();
                return b != nullptr && *b == want;
            } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float>) {
                if (const auto* i = found.as<std::int32_t>()) {
                    // Two integers compare exactly; a float literal against an integer uses the
                    // tolerance, so 3.0 matches 3 and 2.5 does not match 2. The cast is there
                    // because both arms must compile for a float literal too, though only the
                    // second runs then.
                    return std::is_same_v<T, std::int32_t> ? *i == static_cast<std::int32_t>(want)
                                                           : near(*i, static_cast<double>(want));
                }
                const auto* f = found.as<float>();
                return f != nullptr && near(*f, static_cast<double>(want));
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (const auto* s = found.as<std::string>()) {
                    return *s == want;
                }
                // A string also matches a material by its name; an empty reference is tested
                // before its name is read and never matches.
                const auto* m = found.as<engine::MaterialRef>();
                return m != nullptr && *m && (*m)->name == want;
            } else {
                if (const auto* p = found.as<engine::Vec3>()) {
                    const float values[] = {p->x, p->y, p->z};
                    // At least x and y must be written, and a missing z counts as 0.
                    return want.numbers.size() >= 2 && tuple_matches(want.numbers, values, 3, 0.0F);
                }
                if (const auto* c = found.as<engine::Color>()) {
                    const float values[] = {c->r, c->g, c->b, c->a};
                    // At least three channels must be written, and a missing alpha counts as 1:
                    // (1, 0.5, 0) matches the opaque colour but not the same one at alpha 0.5.
                    return want.numbers.size() >= 3 && tuple_matches(want.numbers, values, 4, 1.0F);
                }
                return false;
            }
        },
        expected);
}

// The last branch takes whatever the earlier ones do not, which today is only
// AnalyticsExpectation. An alternative added to Expectation needs its own branch here.
Verdict evaluate(const Expectation& expectation, engine::World& world) {
    return std::visit(
        [&world](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TargetExpectation>) {
                return judge_target(e, world);
            } else if constexpr (std::is_same_v<T, SettingExpectation>) {
                return judge_setting(e, world);
            } else if constexpr (std::is_same_v<T, LogExpectation>) {
                return judge_log(e, world);
            } else {
                return judge_analytics(e, world);
            }
        },
        expectation);
}

}  // namespace app::console
