/*
 * Turns a JSON document into a NetworkConfig, or into a list of what is wrong with it.
 * read_network_config starts from the defaults and takes the document section by section through
 * ConfigReader, which overwrites a setting only when its key is present and its value accepted.
 * Problems gather in one shared list, each with the JSON pointer of its place, and reading goes on
 * past them so that one run can report several. A configuration comes back only when that list is
 * empty, so values left by a half-failed read never get out.
 */
#include "platform/ads/network_file.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <string_view>

#include <fmt/format.h>

#include "engine/scene_data/diagnostics.h"
#include "platform/ads/paid_value.h"

namespace platform::ads {

namespace {

// The longest wait the runner knows: past it, a latency is a mistake, not a slow network.
constexpr double longest_seconds = 1e7;

// Writes to the caller's problem list, which must outlive the reader. The value readers share one
// contract: an absent key is no problem, a refused value adds one, and both leave `into` as it
// was, so `into` must hold its default beforehand.
class ConfigReader {
public:
    explicit ConfigReader(std::vector<ConfigProblem>& problems) : problems_(problems) {}

    void problem(const std::string& pointer, std::string message) { problems_.push_back({pointer, std::move(message)}); }

    // An object whose keys are all among `known`; false (with the problem) otherwise.
    bool object(const engine::Json& value, const std::string& pointer, std::initializer_list<std::string_view> known) {
        if (!value.is_object()) {
            problem(pointer, fmt::format("expected an object, found {}", value.dump()));
            return false;
        }
        // An unknown key is reported but does not make the result false: the caller still reads
        // the keys it knows, and the recorded problem rejects the document at the end. Only a
        // value that is no object stops the section.
        for (const auto& [key, item] : value.items()) {
            bool found = false;
            for (const auto name : known) {
                found = found || key == name;
            }
            if (!found) {
                std::string names;
                for (const auto name : known) {
                    names += names.empty() ? "" : ", ";
                    names += name;
                }
                problem(fmt::format("{}/{}", pointer, key),
                        fmt::format("unknown key {} (known: {})", engine::scene_data::quote(key), names));
            }
        }
        return true;
    }

    void seconds(const engine::Json& parent, const std::string& pointer, std::string_view key, double& into) {
        number(parent, pointer, key, 0.0, longest_seconds, into, "seconds");
    }

    void number(const engine::Json& parent, const std::string& pointer, std::string_view key, double least,
                double most, double& into, std::string_view unit = {}) {
        const auto* value = find(parent, key);
        if (value == nullptr) {
            return;
        }
        // The type is tested first, because get<double>() throws on a text. Both bounds are
        // accepted: a fill rate of 1 passes, 1.01 is refused.
        if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < least ||
            value->get<double>() > most) {
            problem(pointer + "/" + std::string(key),
                    fmt::format("expected a number from {} to {}{}{}, found {}", least, most, unit.empty() ? "" : " ",
                                unit, value->dump()));
            return;
        }
        into = value->get<double>();
    }

    template <class Int>
    void whole(const engine::Json& parent, const std::string& pointer, std::string_view key, Int least, Int most,
               Int& into) {
        const auto* value = find(parent, key);
        if (value == nullptr) {
            return;
        }
        // A number written with a fraction, even 2.0, is no integer here and is refused. An
        // unsigned value is compared before any conversion: 18446744073709551615 turned into a
        // signed number would be -1 and slip under `most`.
        if (!value->is_number_integer() ||
            (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(most)) ||
            (!value->is_number_unsigned() && (value->get<std::int64_t>() < static_cast<std::int64_t>(least) ||
                                              value->get<std::int64_t>() > static_cast<std::int64_t>(most)))) {
            problem(pointer + "/" + std::string(key),
                    fmt::format("expected a whole number from {} to {}, found {}", least, most, value->dump()));
            return;
        }
        into = static_cast<Int>(value->get<std::int64_t>());
    }

    void flag(const engine::Json& parent, const std::string& pointer, std::string_view key, bool& into) {
        const auto* value = find(parent, key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_boolean()) {
            problem(pointer + "/" + std::string(key), fmt::format("expected true or false, found {}", value->dump()));
            return;
        }
        into = value->get<bool>();
    }

    // A text that `parse` reads; `names` lists what it takes, for the message.
    template <class T>
    void named(const engine::Json& parent, const std::string& pointer, std::string_view key,
               const std::function<std::optional<T>(std::string_view)>& parse, std::string_view names, T& into) {
        const auto* value = find(parent, key);
        if (value == nullptr) {
            return;
        }
        // Stays empty both for a value that is no text and for a text `parse` does not know, so
        // one message covers both. `parse` sees a temporary string, so the T it returns must not
        // refer to that text.
        std::optional<T> parsed;
        if (value->is_string()) {
            parsed = parse(value->get<std::string>());
        }
        if (!parsed) {
            problem(pointer + "/" + std::string(key), fmt::format("expected one of {}, found {}", names, value->dump()));
            return;
        }
        into = *parsed;
    }

    // Null for an absent key; an explicit JSON null counts as present. The pointer leads into
    // `parent` itself, so it lasts only as long as the document stays unchanged.
    static const engine::Json* find(const engine::Json& parent, std::string_view key) {
        const auto found = parent.find(std::string(key));
        return found == parent.end() ? nullptr : &*found;
    }

private:
    std::vector<ConfigProblem>& problems_;
};

// "no-fill" and "error" share a kind, as no fill is itself a load error code; read_format compares
// the text again to tell them apart.
std::optional<LoadOutcome::Kind> parse_outcome_kind(std::string_view name) {
    if (name == "fill") {
        return LoadOutcome::Kind::fill;
    }
    if (name == "no-fill" || name == "error") {
        return LoadOutcome::Kind::error;
    }
    if (name == "none") {
        return LoadOutcome::Kind::none;
    }
    return std::nullopt;
}

// Lays one entry over `into`, which may already hold what "all" set. After an "all" with a fill
// rate of 0.25, a banner entry of {"outcome": "fill"} goes back to a rate of 1, since naming the
// outcome starts it anew.
void read_format(ConfigReader& r, const engine::Json& value, const std::string& pointer, FormatConfig& into) {
    if (!r.object(value, pointer, {"outcome", "code", "fill_rate", "latency"})) {
        return;
    }
    r.seconds(value, pointer, "latency", into.load_latency);
    const auto* outcome = ConfigReader::find(value, "outcome");
    LoadOutcome::Kind kind = into.outcome.kind;
    r.named<LoadOutcome::Kind>(value, pointer, "outcome", parse_outcome_kind, "\"fill\", \"no-fill\", \"error\", \"none\"",
                               kind);
    const bool no_fill = outcome != nullptr && *outcome == "no-fill";
    const bool error = outcome != nullptr && *outcome == "error";
    const bool fill = outcome != nullptr && *outcome == "fill";
    int code = static_cast<int>(LoadErrorCode::internal_error);
    // A code belongs to "error" alone and is required there, so each mismatch gets its own
    // problem. Otherwise whole() reads the code or finds none and does nothing: "error" with code
    // 2 becomes LoadErrorCode::network_error.
    if (ConfigReader::find(value, "code") != nullptr && !error) {
        r.problem(pointer + "/code", "a code goes with the outcome \"error\"");
    } else if (error && ConfigReader::find(value, "code") == nullptr) {
        r.problem(pointer + "/outcome", "the outcome \"error\" needs a \"code\" (0 to 3)");
    } else {
        r.whole<int>(value, pointer, "code", 0, 3, code);
    }
    // A format that names no outcome keeps the one it has ("all"'s, or the default fill), and a fill
    // rate may go with it.
    const bool kept_fill = outcome == nullptr && into.outcome.kind == LoadOutcome::Kind::fill;
    const bool rate_given = ConfigReader::find(value, "fill_rate") != nullptr;
    double rate = 1.0;
    // A rate is also refused when the outcome kept from "all" is not a fill: "all" as "no-fill"
    // with a banner entry of {"fill_rate": 0.5} is a problem.
    if (rate_given && !fill && !kept_fill) {
        r.problem(pointer + "/fill_rate", "a fill rate goes with the outcome \"fill\"");
    } else {
        r.number(value, pointer, "fill_rate", 0.0, 1.0, rate);
    }
    // A kept fill is rewritten only when a rate was given; without that test, an entry that sets
    // only the latency would reset an inherited rate of 0.25 to 1.
    if (fill || (kept_fill && rate_given)) {
        into.outcome = LoadOutcome::fill(rate);
    } else if (no_fill) {
        into.outcome = LoadOutcome::no_fill();
    } else if (error) {
        into.outcome = LoadOutcome::failing(static_cast<LoadErrorCode>(code));
    } else if (outcome != nullptr && kind == LoadOutcome::Kind::none) {
        into.outcome = LoadOutcome::nothing();
    }
}

// Micros and currency by the rule the console's paid commands keep too; a part the file leaves out
// keeps the value it has.
void read_paid_value(ConfigReader& r, const engine::Json& paid, const std::string& pointer, AdValue& into) {
    constexpr auto most_signed = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const auto* micros = ConfigReader::find(paid, "micros");
    const auto* currency = ConfigReader::find(paid, "currency");
    // Both parts begin with the present values, so check_paid_value gets a full pair even when the
    // file gives one. Empty marks a part given in an unreadable form, such as 1.5 micros or a
    // number above the signed 64-bit limit.
    std::optional<std::int64_t> given_micros = into.value_micros;
    if (micros != nullptr) {
        const bool whole = micros->is_number_integer() &&
                           (!micros->is_number_unsigned() || micros->get<std::uint64_t>() <= most_signed);
        given_micros = whole ? std::optional(micros->get<std::int64_t>()) : std::nullopt;
    }
    std::optional<std::string_view> given_currency = into.currency_code;
    if (currency != nullptr) {
        given_currency = currency->is_string() ? std::optional<std::string_view>(currency->get_ref<const std::string&>())
                                               : std::nullopt;
    }
    const PaidValueProblems problems = check_paid_value(given_micros, given_currency);
    // Only a part the file gives can be reported or stored. The dereference below relies on
    // check_paid_value naming a problem for an empty part.
    if (micros != nullptr && !problems.micros.empty()) {
        r.problem(pointer + "/micros", fmt::format("{}, found {}", problems.micros, micros->dump()));
    } else if (micros != nullptr) {
        into.value_micros = *given_micros;
    }
    if (currency != nullptr && !problems.currency.empty()) {
        r.problem(pointer + "/currency", fmt::format("{}, found {}", problems.currency, currency->dump()));
    } else if (currency != nullptr) {
        into.currency_code = std::string(*given_currency);
    }
}

void read_viewer(ConfigReader& r, const engine::Json& value, const std::string& pointer, NetworkConfig& into) {
    if (!r.object(value, pointer, {"mode", "watch_seconds", "reward", "show_failure", "paid"})) {
        return;
    }
    r.named<ViewerMode>(value, pointer, "mode", parse_viewer_mode, "\"auto\", \"manual\"", into.viewer);
    r.seconds(value, pointer, "watch_seconds", into.watch_seconds);
    r.named<RewardTiming>(value, pointer, "reward", parse_reward_timing, "\"before-close\", \"after-close\", \"never\"",
                          into.reward_timing);
    // A null means the same as leaving the key out: no forced failure. A refused code leaves
    // `code` at 0 and still sets show_failure, but the recorded problem keeps this configuration
    // from being returned.
    if (const auto* failure = ConfigReader::find(value, "show_failure"); failure != nullptr && !failure->is_null()) {
        int code = 0;
        r.whole<int>(value, pointer, "show_failure", 0, 3, code);
        into.show_failure = static_cast<ShowErrorCode>(code);
    }
    if (const auto* paid = ConfigReader::find(value, "paid")) {
        const std::string at = pointer + "/paid";
        if (r.object(*paid, at, {"micros", "currency", "precision"})) {
            read_paid_value(r, *paid, at, into.paid);
            r.named<AdValuePrecision>(*paid, at, "precision", parse_precision,
                                      "\"unknown\", \"estimated\", \"publisher-provided\", \"precise\"",
                                      into.paid.precision);
        }
    }
}

}  // namespace

std::variant<NetworkConfig, std::vector<ConfigProblem>> read_network_config(const engine::Json& document) {
    std::vector<ConfigProblem> problems;
    ConfigReader r(problems);
    // Holds the defaults, so an empty object gives a start latency of 0.5 seconds, formats that
    // fill after 1 second and the automatic viewer.
    NetworkConfig config;
    if (!r.object(document, "", {"start", "formats", "viewer", "screen"})) {
        return problems;
    }
    if (const auto* start = ConfigReader::find(document, "start");
        start != nullptr && r.object(*start, "/start", {"latency", "fails"})) {
        r.seconds(*start, "/start", "latency", config.start_latency);
        r.flag(*start, "/start", "fails", config.start_fails);
    }
    if (const auto* formats = ConfigReader::find(document, "formats");
        formats != nullptr && r.object(*formats, "/formats",
                                       {"all", "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open"})) {
        // "all" first, so that a format named beside it has the last word.
        if (const auto* all = ConfigReader::find(*formats, "all")) {
            // Built from FormatConfig's defaults and copied over all five formats. With "all" as
            // {"latency": 3} and "rewarded" as {"outcome": "none"}, a rewarded load takes 3
            // seconds and gets no answer.
            FormatConfig every;
            read_format(r, *all, "/formats/all", every);
            config.formats.fill(every);
        }
        // A key that parse_ad_format does not read is passed over in silence, as object() has
        // already reported the unknown ones.
        for (const auto& [key, value] : formats->items()) {
            if (const auto format = parse_ad_format(key)) {
                read_format(r, value, "/formats/" + key, config.format(*format));
            }
        }
    }
    if (const auto* viewer = ConfigReader::find(document, "viewer")) {
        read_viewer(r, *viewer, "/viewer", config);
    }
    if (const auto* screen = ConfigReader::find(document, "screen");
        screen != nullptr && r.object(*screen, "/screen", {"density", "width_dp"})) {
        r.number(*screen, "/screen", "density", 0.1, 10.0, config.screen_density);
        r.whole<int>(*screen, "/screen", "width_dp", 1, 10000, config.screen_width_dp);
    }
    // Tested after the last section, so a mistake in "start" does not hide one in "screen".
    if (!problems.empty()) {
        return problems;
    }
    return config;
}

}  // namespace platform::ads
