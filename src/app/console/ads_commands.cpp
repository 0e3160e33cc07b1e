/*
 * Turns the words of an `adnet`, `ad` or `clock` line into an Action, and separately carries such
 * an action out on the world. Parsing passes one cursor over the words from parser to parser; they
 * share its position and a single error string, and touch no world. Running picks the perform_ads
 * overload by the action's type and reaches the simulated network through the MobileAds service,
 * or moves the world's local clock. Ranges are checked while parsing and not again when running,
 * so an action built elsewhere has to keep the same limits.
 */
#include "app/console/ads_commands.h"

#include <charconv>
#include <chrono>

#include <fmt/format.h>

#include "app/console/words.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/paid_value.h"

namespace app::console {

namespace {

using platform::ads::AdFormat;
using platform::ads::LoadOutcome;
using Setting = AdNetwork::Setting;

// Spliced into two messages of parse_adnet, so it has to list the same words that read_formats
// accepts.
constexpr std::string_view format_words = "banner, interstitial, rewarded, rewarded_interstitial, app_open or all";
// The local clock moves by whole seconds; a few decades is more than any test of an expiry needs.
constexpr std::int64_t most_clock_seconds = 1'000'000'000;

// std::from_chars takes no leading plus, so one is dropped first. The caller can't tell "+5" from
// "5" by the result, and has to look at the word itself where the sign matters.
std::optional<std::int64_t> read_whole(std::string_view word) {
    if (word.starts_with('+')) {
        word.remove_prefix(1);
    }
    std::int64_t n = 0;
    const auto* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, n);
    // The whole word must be a number: "12x" stops before the end, a value too big for 64 bits
    // sets ec, and a lone "+" is empty by now. A minus is accepted, so callers check the lower
    // bound themselves.
    if (word.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return n;
}

// Reads the words after the command, left to right; the first problem stops it.
class AdsWords {
public:
    // Keeps references to both arguments, so they have to outlive the reader. The words must not
    // be empty, because messages start with the first one.
    AdsWords(const std::vector<std::string>& words, std::string& error) : words_(words), error_(error) {}

    // Null means the line ran out and the error is already set, so a caller just returns.
    // Otherwise the pointer leads into the caller's vector, and the position has moved on by one.
    const std::string* next(std::string_view what) {
        if (pos_ >= words_.size()) {
            error_ = fmt::format("{}: missing {}", words_.front(), what);
            return nullptr;
        }
        return &words_[pos_++];
    }
    // Returns false whatever the message, so that a parser can report and leave in one statement.
    bool fail(const std::string& message) {
        error_ = fmt::format("{}: {}", words_.front(), message);
        return false;
    }
    [[nodiscard]] bool at_end() const { return pos_ >= words_.size(); }
    // A line with words left over is an error, and the first of them is named. The size test comes
    // first and keeps the index in range.
    bool finish() { return pos_ >= words_.size() || fail(fmt::format("unexpected {}", words_[pos_])); }

    std::optional<double> seconds(std::string_view what) {
        const std::string* word = next(what);
        if (word == nullptr) {
            return std::nullopt;
        }
        const auto s = read_number(*word);
        if (!s || *s < 0.0 || *s > max_seconds) {
            fail(fmt::format("bad number \"{}\": expected seconds from 0 to {:.0f}", *word, max_seconds));
            return std::nullopt;
        }
        return s;
    }
    std::optional<int> code(std::string_view what) {
        const std::string* word = next(what);
        if (word == nullptr) {
            return std::nullopt;
        }
        const auto n = read_whole(*word);
        // The plus is tested on the word because read_whole has dropped it: "+2" would read as 2,
        // yet it is refused here.
        if (!n || *n < 0 || *n > 3 || word->starts_with('+')) {
            fail(fmt::format("bad code \"{}\": expected 0, 1, 2 or 3", *word));
            return std::nullopt;
        }
        return static_cast<int>(*n);
    }
    // MICROS CURRENCY, as `ad paid` and `adnet paid` take them: by the rule the --ads file keeps.
    bool value(std::int64_t& micros, std::string& currency) {
        const std::string* amount = next("MICROS");
        if (amount == nullptr) {
            return false;
        }
        // Both words are taken before either is judged, so `ad paid x` reports the missing
        // currency, not the bad amount.
        const std::string* code = next("CURRENCY");
        if (code == nullptr) {
            return false;
        }
        std::string why;
        auto name = read_name(*code, why);
        if (!name) {
            return fail(why);
        }
        // An amount with a plus counts as no number at all, and check_paid_value has to report
        // that as a problem with the micros: the dereference of n below relies on it.
        const auto n = amount->starts_with('+') ? std::nullopt : read_whole(*amount);
        const auto problems = platform::ads::check_paid_value(n, *name);
        if (!problems.micros.empty()) {
            return fail(fmt::format("bad amount \"{}\": {}", *amount, problems.micros));
        }
        if (!problems.currency.empty()) {
            return fail(fmt::format("bad currency \"{}\": {}", *name, problems.currency));
        }
        // The outputs are written only once both halves have passed; on a failure they keep what
        // they held.
        micros = *n;
        currency = std::move(*name);
        return true;
    }

private:
    const std::vector<std::string>& words_;
    std::string& error_;
    std::size_t pos_ = 1;
};

std::optional<std::vector<AdFormat>> read_formats(std::string_view word) {
    // A format missing from this list is left untouched by `adnet all ...`.
    if (word == "all") {
        return std::vector<AdFormat>{AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded,
                                     AdFormat::rewarded_interstitial, AdFormat::app_open};
    }
    if (const auto format = platform::ads::parse_ad_format(word)) {
        return std::vector<AdFormat>{*format};
    }
    return std::nullopt;
}

// adnet FORMAT fill [RATE] | no-fill | error CODE | none | latency S
bool parse_format_change(AdsWords& w, AdNetwork& change) {
    const std::string* what = w.next("fill, no-fill, error CODE, none or latency S");
    if (what == nullptr) {
        return false;
    }
    if (*what == "latency") {
        change.setting = Setting::latency;
        const auto s = w.seconds("seconds");
        // The 0.0 only fills the field when reading failed; false is returned then, and
        // parse_ads_command drops the whole change.
        change.seconds = s.value_or(0.0);
        return s.has_value();
    }
    change.setting = Setting::outcome;
    if (*what == "fill") {
        change.outcome = LoadOutcome::fill();
        // The rate is optional, so the end is tested before asking for a word: next() would turn a
        // plain `fill` into an error. Past this test the pointer it returns can't be null.
        if (w.at_end()) {
            return true;  // no rate: every request fills
        }
        const std::string* rate = w.next("fill rate");
        const auto r = read_number(*rate);
        if (!r || *r < 0.0 || *r > 1.0) {
            return w.fail(fmt::format("bad fill rate \"{}\": expected a number from 0 to 1", *rate));
        }
        change.outcome = LoadOutcome::fill(*r);
        return true;
    }
    if (*what == "no-fill") {
        change.outcome = LoadOutcome::no_fill();
        return true;
    }
    if (*what == "none") {
        change.outcome = LoadOutcome::nothing();
        return true;
    }
    if (*what == "error") {
        const auto code = w.code("error CODE");
        change.outcome = LoadOutcome::failing(static_cast<platform::ads::LoadErrorCode>(code.value_or(0)));
        return code.has_value();
    }
    return w.fail(fmt::format("expected fill, no-fill, error CODE, none or latency S, found {}", *what));
}

// Fills in the setting and just the fields that go with it; the rest keep their defaults, and
// perform_ads reads only what the setting calls for. For example, `adnet all latency 2` gives five
// formats, Setting::latency and 2.0 seconds.
bool parse_adnet(AdsWords& w, AdNetwork& change) {
    const std::string* what = w.next(fmt::format("{}, start, viewer, watch, reward, show-failure or paid", format_words));
    if (what == nullptr) {
        return false;
    }
    // A format word is tried before the keywords, so a format named like one of them would hide
    // it.
    if (auto formats = read_formats(*what)) {
        change.formats = std::move(*formats);
        return parse_format_change(w, change);
    }
    if (*what == "start") {
        const std::string* how = w.next("latency S, fail or succeed");
        if (how == nullptr) {
            return false;
        }
        if (*how == "latency") {
            change.setting = Setting::start_latency;
            const auto s = w.seconds("seconds");
            change.seconds = s.value_or(0.0);
            return s.has_value();
        }
        if (*how == "fail" || *how == "succeed") {
            change.setting = Setting::start_fails;
            // Both words share one setting: `fail` stores true, and `succeed` stores false to undo
            // it.
            change.fails = *how == "fail";
            return true;
        }
        return w.fail(fmt::format("expected latency S, fail or succeed, found {}", *how));
    }
    if (*what == "viewer") {
        const std::string* mode = w.next("auto or manual");
        if (mode == nullptr) {
            return false;
        }
        const auto parsed = platform::ads::parse_viewer_mode(*mode);
        if (!parsed) {
            return w.fail(fmt::format("expected auto or manual, found {}", *mode));
        }
        change.setting = Setting::viewer;
        change.viewer = *parsed;
        return true;
    }
    if (*what == "watch") {
        change.setting = Setting::watch;
        const auto s = w.seconds("seconds");
        change.seconds = s.value_or(0.0);
        return s.has_value();
    }
    if (*what == "reward") {
        const std::string* timing = w.next("before-close, after-close or never");
        if (timing == nullptr) {
            return false;
        }
        const auto parsed = platform::ads::parse_reward_timing(*timing);
        if (!parsed) {
            return w.fail(fmt::format("expected before-close, after-close or never, found {}", *timing));
        }
        change.setting = Setting::reward;
        change.reward = *parsed;
        return true;
    }
    if (*what == "show-failure") {
        change.setting = Setting::show_failure;
        const std::string* word = w.next("CODE or off");
        if (word == nullptr) {
            return false;
        }
        // Leaves show_failure empty, and perform_ads hands the empty optional on as it is.
        if (*word == "off") {
            return true;
        }
        const auto n = read_whole(*word);
        // The same range as AdsWords::code, checked here because the word is already taken and the
        // message has to offer `off` too.
        if (!n || *n < 0 || *n > 3 || word->starts_with('+')) {
            return w.fail(fmt::format("bad code \"{}\": expected 0, 1, 2, 3 or off", *word));
        }
        change.show_failure = static_cast<platform::ads::ShowErrorCode>(*n);
        return true;
    }
    if (*what == "paid") {
        change.setting = Setting::paid;
        return w.value(change.micros, change.currency);
    }
    return w.fail(fmt::format("expected {}, start, viewer, watch, reward, show-failure or paid, found {}",
                              format_words, *what));
}

bool parse_ad(AdsWords& w, AdViewer& action) {
    const std::string* what = w.next("reward, close, fail-show or paid MICROS CURRENCY");
    if (what == nullptr) {
        return false;
    }
    if (*what == "reward" || *what == "close" || *what == "fail-show") {
        action.kind = *what == "reward"  ? AdViewer::Kind::reward
                      : *what == "close" ? AdViewer::Kind::close
                                         : AdViewer::Kind::fail_show;
        return true;
    }
    if (*what == "paid") {
        action.kind = AdViewer::Kind::paid;
        return w.value(action.micros, action.currency);
    }
    return w.fail(fmt::format("expected reward, close, fail-show or paid, found {}", *what));
}

bool parse_clock(AdsWords& w, MoveClock& move) {
    const std::string* word = w.next("+SECONDS");
    if (word == nullptr) {
        return false;
    }
    const auto n = read_whole(*word);
    // The plus is required, and can be tested only on the word itself. `clock 60` is refused and
    // `clock +60` gives 60, while "+-5" reads as -5 and fails the lower bound.
    if (!word->starts_with('+') || !n || *n < 0 || *n > most_clock_seconds) {
        return w.fail(fmt::format("bad time \"{}\": expected +SECONDS, a whole number from +0 to +{}", *word,
                                  most_clock_seconds));
    }
    move.seconds = *n;
    return true;
}

// An empty refusal means the network did as asked, and becomes a verdict that holds; otherwise its
// text is the "found" half of the FAIL line.
Verdict refused_by_viewer(std::string expected, const platform::ads::ViewerRefusal& refusal) {
    return refusal ? refused(std::move(expected), *refusal) : Verdict{};
}

}  // namespace

// Has to agree with the branches of parse_ads_command, which takes any command other than `adnet`
// and `ad` for `clock`.
bool is_ads_command(std::string_view command) { return command == "adnet" || command == "ad" || command == "clock"; }

std::variant<Action, std::string> parse_ads_command(const std::vector<std::string>& words) {
    std::string error;
    // The reader writes into the local error string, which is returned at the end if anything
    // failed.
    AdsWords w(words, error);
    const std::string& command = words.front();
    Action action;
    bool ok = false;
    if (command == "adnet") {
        AdNetwork change;
        ok = parse_adnet(w, change);
        action = std::move(change);
    } else if (command == "ad") {
        AdViewer viewer;
        ok = parse_ad(w, viewer);
        action = std::move(viewer);
    } else {
        MoveClock move;
        ok = parse_clock(w, move);
        action = move;
    }
    // finish() runs only after a successful parse, or it would overwrite the first error: `adnet
    // start soon now` must complain about "soon", not about an unexpected "now".
    if (ok && w.finish()) {
        return action;
    }
    return error;
}

// Each change is applied at once and the verdict holds in every case, since the setters used here
// report nothing back.
Verdict perform_ads(const AdNetwork& change, engine::World& world) {
    auto& network = world.service<platform::ads::MobileAds>().network();
    switch (change.setting) {
        case Setting::outcome:
            for (const auto format : change.formats) {
                network.set_outcome(format, change.outcome);
            }
            break;
        case Setting::latency:
            for (const auto format : change.formats) {
                network.set_load_latency(format, change.seconds);
            }
            break;
        case Setting::start_latency: network.set_start_latency(change.seconds); break;
        case Setting::start_fails: network.set_start_fails(change.fails); break;
        case Setting::viewer: network.set_viewer(change.viewer); break;
        case Setting::watch: network.set_watch_seconds(change.seconds); break;
        case Setting::reward: network.set_reward_timing(change.reward); break;
        case Setting::show_failure: network.set_show_failure(change.show_failure); break;
        case Setting::paid: {
            // Starts from a copy of the current paid value, so whatever else it holds survives
            // when the amount and currency are replaced.
            auto value = network.config().paid;
            value.value_micros = change.micros;
            value.currency_code = change.currency;
            network.set_paid_value(std::move(value));
            break;
        }
    }
    return Verdict{};
}

// Unlike a change of settings, these acts can be refused by the network, and the refusal becomes
// the verdict.
Verdict perform_ads(const AdViewer& action, engine::World& world) {
    auto& network = world.service<platform::ads::MobileAds>().network();
    switch (action.kind) {
        case AdViewer::Kind::reward: return refused_by_viewer("the viewer to earn the reward", network.reward());
        case AdViewer::Kind::close: return refused_by_viewer("the viewer to close the ad", network.close());
        case AdViewer::Kind::fail_show: return refused_by_viewer("the show to fail", network.fail_show());
        case AdViewer::Kind::paid:
            return refused_by_viewer(fmt::format("the ad on screen to pay {} {}", action.micros, action.currency),
                                     network.paid(action.micros, action.currency));
    }
    return Verdict{};
}

Verdict perform_ads(const MoveClock& move, engine::World& world) {
    // The parser's limit bounds a single command, but several add up, so the world can still
    // refuse a move that parsed well. Nothing is logged then.
    if (!world.advance_local_clock(std::chrono::seconds{move.seconds})) {
        // The cast drops any part of a year, so the message may name slightly less than the real
        // limit.
        const auto most = std::chrono::duration_cast<std::chrono::years>(engine::LocalClock::most_advance);
        return refused(fmt::format("the device's clock to move on by {} s", move.seconds),
                       fmt::format("it may stand at most {} years past its start", most.count()));
    }
    world.log().emit("local_clock", engine::Json{{"moved", move.seconds}});
    return Verdict{};
}

}  // namespace app::console
