/*
 * Answers paths into the ads SDK's state by treating that state as a JSON document and following
 * the path one step at a time. walk_ads_state fetches the document and walk_state_document does
 * the walking, for any document and head name it is given. The end of the path is converted to an
 * engine value and a field type in a Place; a path that does not fit the document gives an error
 * text. ads_state_names is a separate, hand-written description of the names and takes no part in
 * the walk.
 */
#include "app/console/ads_state.h"

#include <array>
#include <limits>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"

namespace app::console {

namespace {

using engine::Value;
using engine::ValueKind;

// The order of the tests matters: is_number is also true for integers, so they must be caught
// first to stay whole.
Value ads_value(const engine::Json& json) {
    if (json.is_null()) {
        return Value{};
    }
    if (json.is_boolean()) {
        return Value(json.get<bool>());
    }
    if (json.is_number_integer()) {
        const auto n = json.get<std::int64_t>();
        // Integers that do not fit 32 bits become floats and may lose their last digits:
        // 3000000001 comes out as 3000000000.
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
            return Value(static_cast<std::int32_t>(n));
        }
        return Value(static_cast<float>(n));
    }
    if (json.is_number()) {
        return Value(json.get<float>());
    }
    if (json.is_string()) {
        return Value(json.get<std::string>());
    }
    if (json.is_array()) {
        engine::ValueList items;
        for (const auto& item : json) {
            items.push_back(ads_value(item));
        }
        return Value::list(std::move(items));
    }
    // What is left is an object, given as its JSON text so that a path ending on a group still has
    // a value to show.
    return Value(json.dump());
}

// Tests in the same order as ads_value, for the same reason. Null and objects have no kind of
// their own and count as text.
ValueKind ads_kind(const engine::Json& json) {
    if (json.is_boolean()) {
        return ValueKind::boolean;
    }
    if (json.is_number_integer()) {
        return ValueKind::integer;
    }
    if (json.is_number()) {
        return ValueKind::number;
    }
    return ValueKind::text;
}

// Lists the keys for the message about an unknown name, so the reader sees what could have been
// asked for.
std::string key_list(const engine::Json& object) {
    std::string keys;
    for (const auto& [key, value] : object.items()) {
        keys += (keys.empty() ? "" : ", ") + key;
    }
    return keys;
}

}  // namespace

bool walk_ads_state(const Target& target, engine::World& world, Place& here, std::string& error) {
    // Only the member the path names is built: a script may ask every frame.
    const std::string_view member =
        target.steps.empty() || target.steps.front().is_index() ? std::string_view{} : target.steps.front().name;
    // The walk copies what it needs into here and keeps no reference to the document, so the
    // snapshot need not outlive this call.
    return walk_state_document(target, "Ads", world.service<platform::ads::MobileAds>().snapshot(member), here,
                               error);
}

// False means the path can never fit this shape of document, and error says why. True means here
// was filled in, either with a value or as gone.
bool walk_state_document(const Target& target, std::string_view head, const engine::Json& state, Place& here,
                         std::string& error) {
    // at and where advance together: for screen[0].kind under the head Ads, where grows from "Ads"
    // to "Ads.screen", "Ads.screen[0]" and "Ads.screen[0].kind".
    const engine::Json* at = &state;
    std::string where(head);
    for (std::size_t i = 0; i < target.steps.size(); ++i) {
        const Step& step = target.steps[i];
        if (at->is_object()) {
            // An index into an object is treated like an unknown key, so both get the same message
            // with the list of keys.
            const auto found = step.is_index() ? at->end() : at->find(step.name);
            if (found == at->end()) {
                error = fmt::format("no \"{}\" in {} ({})",
                                    step.is_index() ? fmt::format("[{}]", step.index) : step.name, where,
                                    key_list(*at));
                return false;
            }
            where += "." + step.name;
            at = &*found;
        } else if (at->is_array()) {
            if (!step.is_index()) {
                // The one name a list answers to is count, and it must be the last step because a
                // number has no members.
                if (step.name != "count") {
                    error = fmt::format("{} is a list; it has [INDEX] and .count, not .{}", where, step.name);
                    return false;
                }
                if (i + 1 < target.steps.size()) {
                    error = fmt::format("{}.count is a number; nothing follows it", where);
                    return false;
                }
                here.kind = Place::Kind::value;
                here.value = Value(static_cast<std::int32_t>(at->size()));
                here.type = engine::FieldType{ValueKind::integer, false, {}};
                here.where = where + ".count";
                return true;
            }
            const auto index = static_cast<std::size_t>(step.index);
            const std::string entry = fmt::format("{}[{}]", where, index);
            // An index past the end is not an error, since the list may have another length when
            // asked again. With one entry, Ads.screen[1] is gone because "no Ads.screen[1]
            // (Ads.screen has 1 entries)".
            if (index >= at->size()) {
                here.kind = Place::Kind::gone;
                here.where = entry;
                here.reason = fmt::format("no {} ({} has {} entries)", entry, where, at->size());
                return true;
            }
            where = entry;
            at = &(*at)[index];
        } else {
            // Steps remain but a plain value or null has been reached, so the message shows that
            // value: "Ads.started is true, which has no .x".
            error = fmt::format("{} is {}, which has no {}", where, at->dump(),
                                step.is_index() ? fmt::format("[{}]", step.index) : "." + step.name);
            return false;
        }
    }
    // Also reached with no steps at all, when the value is the whole document.
    here.kind = Place::Kind::value;
    here.value = ads_value(*at);
    // A list is typed as a list of text whatever its entries are, while its value keeps each
    // entry's own kind.
    here.type = engine::FieldType{at->is_array() ? ValueKind::text : ads_kind(*at), at->is_array(), {}};
    here.where = where;
    return true;
}

std::span<const AdsName> ads_state_names() {
    // Static storage is required because the returned span points into this array after the call
    // ends. FORMAT and KEY are placeholders for a word the path supplies. The walk does not
    // consult the table, so a change to the snapshot's members has to be repeated here by hand.
    static constexpr std::array names{
        AdsName{"started", "bool", "the SDK's start completed with a status"},
        AdsName{"start_requests", "int", "how often the game asked the SDK to start"},
        AdsName{"ios_app_pause_on_background", "bool", "the pause-in-background option"},
        AdsName{"raise_ad_events_on_main_thread", "bool", "the option that delivers ad events on the main thread"},
        AdsName{"request_configuration", "null or group",
                "null until the game sets one; .child_directed and .under_age_of_consent (\"unspecified\", \"false\" "
                "or \"true\"), .publisher_first_party_id (bool)"},
        AdsName{"requests.FORMAT", "list of string",
                "the unit id of every load request of the format, in order; a banner view's loads under banner"},
        AdsName{"screen", "list of full-screen ads",
                "the full-screen ads on screen, the last shown last: .kind, .unit, .serial, .slot, .opened, .rewarded"},
        AdsName{"banners", "list of banner views",
                "every banner view made, in order: .kind, .unit, .serial, .slot, .width and .height (dp), .adaptive, "
                ".position, .extras.KEY, .loaded, .hidden, .visible, .destroyed, .released"},
        AdsName{"live.FORMAT", "int", "ads (of banner: views) the game holds and has not destroyed"},
        AdsName{"abandoned.FORMAT", "int", "ads (of banner: views) the game let go of without destroying them"},
        AdsName{"app_state_listeners", "int", "listeners of the app's state changes"},
        AdsName{"network", "group",
                "the simulated network: .start_latency, .start_fails, .formats.FORMAT.outcome and .latency, .viewer, "
                ".watch_seconds, .reward, .show_failure, .paid.micros, .paid.currency, .paid.precision, "
                ".screen_density, .screen_width_dp"},
    };
    return names;
}

}  // namespace app::console
