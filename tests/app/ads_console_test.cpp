// The runner's side of the ads SDK stand-in: the `--ads` file, the `adnet`, `ad` and `clock`
// commands, and the `Ads` target.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ads_file.h"
#include "app/console/script.h"
#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "common/test_world.h"
#include "console_script_run.h"
#include "engine/core/world.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/network.h"
#include "platform/ads/unit_ids.h"

namespace ads_console_test {

namespace {

using platform::ads::AdFormat;

// A world of the engine's own types with the SDK, and a script runner on it.
struct AdsConsoleWorld {
    // Every test starts from a world that has already run one frame, so frame numbers and clock
    // readings must be taken after this object is built, never assumed to start at zero.
    AdsConsoleWorld() { t.step(); }

    // Scripts and C++ checks meet here: the service is looked up in the same world that run()
    // hands to the script, so a change made by an `adnet` line can be read back through this
    // reference.
    platform::ads::MobileAds& sdk() { return t.world.service<platform::ads::MobileAds>(); }

    // Runs `text` as a script on the running world; the status, with the output in `out`.
    int run(std::string_view text) {
        // Old output is dropped first, so after a run `out` holds only that script's text. The
        // clock test depends on this when it compares the whole output with one FAIL line.
        out.str({});
        // The last callback runs one frame of the world each time the script asks for time to
        // pass, and returns true every time. The world itself is kept between calls, so a later
        // script sees the network settings, ads and clock that an earlier one left behind.
        return console_fixtures::run_script(text, t.world, out, [] {}, [this] {
            t.world.step();
            return true;
        });
    }
    // Loads an ad for the format's test unit and hands over the only handle the test has on it.
    // The error of a failed load is not passed on: the caller just gets a null pointer.
    std::shared_ptr<platform::ads::FullScreenAd> load_and_wait(AdFormat format) {
        std::shared_ptr<platform::ads::FullScreenAd> ad;
        sdk().load(format, std::string(platform::ads::test_unit_id(format)), {},
                   [&ad](std::shared_ptr<platform::ads::FullScreenAd> loaded, std::optional<platform::ads::AdError>) {
                       ad = std::move(loaded);
                   });
        // Loading answers through the callback while the world steps, not inside load(). These 60
        // steps must cover the latency that the network is set to, otherwise the pointer is still
        // null on return.
        t.step(60);
        return ad;
    }

    fixtures::TestWorld t;
    std::ostringstream out;
};

// Gives the message of the first parse error, or an empty string when the line parses, so one
// helper serves both the good and the bad lines. Further errors on the same line are not looked
// at.
std::string ads_parse_error(std::string_view line) {
    auto parsed = app::console::parse(line);
    const auto* errors = std::get_if<std::vector<app::console::ParseError>>(&parsed);
    return errors == nullptr ? std::string{} : errors->front().message;
}

}  // namespace

TEST(AdsConsoleParse, CommandsParseAndBadOnesSayWhatIsWrong) {
    // Besides one line for each form of the commands, the list holds the edges that must stay
    // legal: a latency of 0, a clock step of +0, amounts of 0 and of exactly 10000000000, an
    // amount too big for 32 bits, and a currency with or without quotes.
    for (const char* good : {"adnet interstitial fill", "adnet all fill 0.5", "adnet rewarded no-fill",
                             "adnet app_open error 2", "adnet banner none", "adnet all latency 2.5",
                             "adnet start latency 0", "adnet start fail", "adnet start succeed", "adnet viewer manual",
                             "adnet viewer auto", "adnet watch 3", "adnet reward after-close", "adnet reward never",
                             "adnet show-failure 1", "adnet show-failure off", "adnet paid 2500 \"EUR\"", "ad reward",
                             "ad close", "ad fail-show", "ad paid 5000000000 AED", "ad paid 0 USD",
                             "adnet paid 10000000000 JPY", "clock +14400", "clock +0"}) {
        EXPECT_EQ(ads_parse_error(good), "") << good;
    }
    struct BadLine {
        std::string line;
        std::string error;
    };
    // The wording follows the kind of mistake. A line that ends too early says "missing", a wrong
    // word says "expected ..., found", a value out of range says "bad ...", and a word too many
    // says "unexpected". `adnet rewarded error` lacks its code and `ad close now` has one word
    // over. Signs matter too: an amount may not carry a plus, while a clock step must.
    const std::vector<BadLine> cases{
        {"adnet", "adnet: missing banner, interstitial, rewarded, rewarded_interstitial, app_open or all, start, "
                  "viewer, watch, reward, show-failure or paid"},
        {"adnet video fill", "adnet: expected banner, interstitial, rewarded, rewarded_interstitial, app_open or all, "
                             "start, viewer, watch, reward, show-failure or paid, found video"},
        {"adnet all fill 2", "adnet: bad fill rate \"2\": expected a number from 0 to 1"},
        {"adnet rewarded error", "adnet: missing error CODE"},
        {"adnet rewarded error 4", "adnet: bad code \"4\": expected 0, 1, 2 or 3"},
        {"adnet banner latency -1", "adnet: bad number \"-1\": expected seconds from 0 to 10000000"},
        {"adnet banner fil", "adnet: expected fill, no-fill, error CODE, none or latency S, found fil"},
        {"adnet viewer robot", "adnet: expected auto or manual, found robot"},
        {"adnet reward later", "adnet: expected before-close, after-close or never, found later"},
        {"adnet show-failure 9", "adnet: bad code \"9\": expected 0, 1, 2, 3 or off"},
        {"adnet start now", "adnet: expected latency S, fail or succeed, found now"},
        {"adnet no-fill", "adnet: expected banner, interstitial, rewarded, rewarded_interstitial, app_open or all, "
                          "start, viewer, watch, reward, show-failure or paid, found no-fill"},
        {"ad", "ad: missing reward, close, fail-show or paid MICROS CURRENCY"},
        {"ad skip", "ad: expected reward, close, fail-show or paid, found skip"},
        {"ad paid lots USD", "ad: bad amount \"lots\": expected a whole number of micros from 0 to 10000000000"},
        {"ad paid 100", "ad: missing CURRENCY"},
        // A paid value is what the --ads file takes: three capital letters, and micros the report can
        // add up for a whole session.
        {"adnet paid 5 usd", "adnet: bad currency \"usd\": expected a currency code"},
        {"ad paid 5 US", "ad: bad currency \"US\": expected a currency code"},
        {"adnet paid 5 \"\"", "adnet: bad currency \"\": expected a currency code"},
        {"adnet paid -1 USD", "adnet: bad amount \"-1\": expected a whole number of micros from 0 to 10000000000"},
        {"ad paid 10000000001 USD", "ad: bad amount \"10000000001\": expected a whole number of micros from 0 to 10000000000"},
        {"adnet paid 9223372036854775807 USD",
         "adnet: bad amount \"9223372036854775807\": expected a whole number of micros from 0 to 10000000000"},
        {"adnet paid +5 USD", "adnet: bad amount \"+5\": expected a whole number of micros from 0 to 10000000000"},
        {"ad close now", "ad: unexpected now"},
        {"clock 14400", "clock: bad time \"14400\": expected +SECONDS, a whole number from +0 to +1000000000"},
        {"clock +1.5", "clock: bad time \"+1.5\": expected +SECONDS, a whole number from +0 to +1000000000"},
        {"clock", "clock: missing +SECONDS"},
    };
    // Messages are compared whole, so a new command word or a changed limit in the parser has to
    // be matched in the table above.
    for (const auto& c : cases) {
        EXPECT_EQ(ads_parse_error(c.line), c.error) << c.line;
    }
}

TEST(AdsConsoleRun, AdnetChangesTheNetworkAndAdsReadsItBack) {
    AdsConsoleWorld w;
    // The `all` line has to come first, because it sets every format and the lines after it then
    // replace single ones. app_open gets no line of its own and so shows what `all` gave it. A
    // show failure of 0 is a real code, which is why switching it off reads back as null and not
    // as 0.
    EXPECT_EQ(w.run("adnet all no-fill\n"
                    "adnet rewarded fill 0.25\n"
                    "adnet interstitial error 2\n"
                    "adnet banner latency 3\n"
                    "adnet start fail\n"
                    "adnet show-failure 0\n"
                    "adnet paid 2500 EUR\n"
                    "expect Ads.network.formats.app_open.outcome = \"no-fill\"\n"
                    "expect Ads.network.formats.rewarded.outcome = \"fill 0.25\"\n"
                    "expect Ads.network.formats.interstitial.outcome = \"error 2\"\n"
                    "expect Ads.network.formats.banner.latency = 3\n"
                    "expect Ads.network.start_fails = true\n"
                    "expect Ads.network.show_failure = 0\n"
                    "adnet show-failure off\n"
                    "expect Ads.network.show_failure = null\n"
                    "expect Ads.network.paid.currency = \"EUR\"\n"),
              0)
        << w.out.str();
    // The same settings are now read as typed values, which shows that the script's text such as
    // "fill 0.25" stands for a real LoadOutcome in the network and is not just echoed by the `Ads`
    // target.
    const auto& config = w.sdk().network().config();
    EXPECT_EQ(config.format(AdFormat::rewarded).outcome, platform::ads::LoadOutcome::fill(0.25));
    // `adnet paid 2500 EUR` carries an amount and a currency only, so the third part of the paid
    // value has to come through untouched.
    EXPECT_EQ(config.paid.value_micros, 2500);
    EXPECT_EQ(config.paid.precision, platform::ads::AdValuePrecision::precise) << "the precision stays";
}

TEST(AdsConsoleRun, TheAdsTargetNamesRequestsBannersAndWhatIsLeftBehind) {
    AdsConsoleWorld w;
    // The handle is kept in a local on purpose: as long as it lives the ad counts under Ads.live,
    // and the second half of the test lets go of it.
    auto ad = w.load_and_wait(AdFormat::interstitial);
    auto view = w.sdk().create_banner_view(std::string(platform::ads::test_unit_id(AdFormat::banner)),
                                           platform::ads::AdSize::banner(), platform::ads::AdPosition::Bottom);
    // The request carries one extra and the number 1, which the script below finds again as
    // extras.collapsible and as slot.
    view->load(platform::ads::AdRequest{{{"collapsible", "bottom"}}, 1});
    // No frame has run since the banner's load, so it must still be hidden at first; the `until`
    // line then runs frames until it shows, for at most 2. The check that banners[1] is gone
    // proves that one view makes one entry.
    EXPECT_EQ(w.run("expect Ads.requests.interstitial.count = 1\n"
                    "expect Ads.requests.interstitial[0] = \"ca-app-pub-3940256099942544/1033173712\"\n"
                    "expect Ads.live.interstitial = 1\n"
                    "expect Ads.banners[0].visible = false\n"
                    "until Ads.banners[0].visible = true within 2\n"
                    "expect Ads.banners[0].extras.collapsible = \"bottom\"\n"
                    "expect Ads.banners[0].position = \"Bottom\"\n"
                    "expect Ads.banners[0].slot = 1\n"
                    "expect Ads.banners[1] gone\n"
                    "expect Ads.request_configuration = null\n"),
              0)
        << w.out.str();
    ad.reset();
    // Letting go of the last handle of an ad that was never shown moves it from live to abandoned,
    // with no frame needed in between.
    EXPECT_EQ(w.run("expect Ads.abandoned.interstitial = 1\nexpect Ads.live.interstitial = 0\n"), 0) << w.out.str();

    struct BadName {
        std::string line;
        std::string fail;
    };
    // Four ways to ask for something that is not there: an unknown name at the top, an unknown
    // name one level down, a name used on a list, and a name used on a plain value. Ads.started
    // reads false because nothing in this test starts the SDK.
    for (const auto& c : std::vector<BadName>{
             {"expect Ads.nope = 1", "no \"nope\" in Ads (started, start_requests"},
             {"expect Ads.live.video = 1", "no \"video\" in Ads.live (banner, interstitial"},
             {"expect Ads.banners.first = 1", "Ads.banners is a list; it has [INDEX] and .count, not .first"},
             {"expect Ads.started.value = 1", "Ads.started is false, which has no .value"},
         }) {
        EXPECT_EQ(w.run(c.line), 1) << c.line;
        // Only a part of the output is looked for, since the message goes on with the rest of the
        // known names after the piece quoted in the table.
        EXPECT_NE(w.out.str().find(c.fail), std::string::npos) << w.out.str();
    }
}

TEST(AdsConsoleRun, TheManualViewerIsTheConsoleAndSaysWhenNoAdIsOnScreen) {
    AdsConsoleWorld w;
    // The mode is set before the ad is shown, so that from the start only console commands act on
    // the ad, and no automatic watching or closing gets in the way.
    EXPECT_EQ(w.run("adnet viewer manual\n"), 0);
    auto ad = w.load_and_wait(AdFormat::rewarded);
    int rewards = 0;
    int closes = 0;
    // The counters are filled by callbacks from the ad, and on_closed is set before show() so that
    // no close can be missed.
    ad->on_closed = [&] { ++closes; };
    ad->show([&](const platform::ads::Reward&) { ++rewards; });
    // Showing takes a frame: the ad is on the screen list at once but counts as opened only after
    // `frames 1`. It then outlasts `wait 60` because nobody closes it. The reward and the paid
    // event must come before `ad close`, as both need an ad on screen.
    EXPECT_EQ(w.run("expect Ads.screen.count = 1\n"
                    "expect Ads.screen[0].opened = false\n"
                    "frames 1\n"
                    "expect Ads.screen[0].opened = true\n"
                    "wait 60\n"
                    "expect Ads.screen.count = 1\n"
                    "ad reward\n"
                    "ad paid 1200 USD\n"
                    "ad close\n"
                    "expect Ads.screen.count = 0\n"),
              0)
        << w.out.str();
    // Exactly one of each: the reward comes from `ad reward` alone, and closing the ad does not
    // grant a second one.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    // The ad has just been closed, so all four commands now find an empty screen. They parse well
    // and fail only when run, which gives status 1 and a message in place of a silent no-op.
    for (const char* line : {"ad close", "ad reward", "ad fail-show", "ad paid 1 USD"}) {
        EXPECT_EQ(w.run(line), 1) << line;
        EXPECT_NE(w.out.str().find("found no full-screen ad is on screen"), std::string::npos) << w.out.str();
    }
}

TEST(AdsConsoleRun, ClockMovesTheLocalClockWithoutAFrame) {
    AdsConsoleWorld w;
    const auto before = w.t.world.local_now();
    const auto frame = w.t.world.clock().frame();
    EXPECT_EQ(w.run("clock +14400\n"), 0);
    // 14400 s / 3600 = 4 hours. The difference is exact because no frame ran in between to add
    // time of its own, which the unchanged frame number confirms.
    EXPECT_EQ(w.t.world.local_now() - before, std::chrono::hours{4});
    EXPECT_EQ(w.t.world.clock().frame(), frame);
}

TEST(AdsConsoleRun, TheClockMovesAtMostTwoHundredYearsPastItsStartAndSaysWhenAStepWouldPassThat) {
    AdsConsoleWorld w;
    // A chrono year is the mean Gregorian year of 31,556,952 s, so the limit lies 6,311,390,400 s
    // past the start. It is counted from the default start in WorldOptions, so the test world has
    // to begin there as well.
    const engine::LocalTime limit = engine::WorldOptions{}.local_clock_start + std::chrono::years{200};
    // Each step is allowed on its own; six of them fit, the seventh and eighth would pass the limit.
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        const engine::LocalTime before = w.t.world.local_now();
        // Six steps make 6,000,000,000 s, which is under the limit of 6,311,390,400 s, and a
        // seventh would make 7,000,000,000 s. The eighth fails like the seventh because a refused
        // step leaves the clock where it was.
        const bool fits = step <= 6;
        EXPECT_EQ(w.run("clock +1000000000\n"), fits ? 0 : 1) << w.out.str();
        // A step that does not fit is refused whole: the clock must not creep up to the limit by
        // the part that would have fitted.
        EXPECT_EQ(w.t.world.local_now() - before, fits ? std::chrono::seconds{1'000'000'000} : std::chrono::seconds{0});
        if (!fits) {
            EXPECT_EQ(w.out.str(), "FAIL line 1: expected the device's clock to move on by 1000000000 s, found it may "
                                   "stand at most 200 years past its start\n");
        }
    }
    // What is left fits to the second, and one second more does not.
    const auto left = std::chrono::floor<std::chrono::seconds>(limit - w.t.world.local_now());
    // The command takes whole seconds, so the remainder was rounded down. After this step less
    // than one second is left, which is why +1 is refused while +0 still passes.
    EXPECT_EQ(w.run(fmt::format("clock +{}\n", left.count())), 0) << w.out.str();
    EXPECT_EQ(w.run("clock +1\n"), 1);
    EXPECT_EQ(w.run("clock +0\n"), 0) << "standing still is never too far";
    // Real time at the limit leaves the clock standing there.
    w.t.step(120);
    // The steps above use up the last fraction of a second and go on past it, so equality shows
    // that the clock is held at the limit exactly, neither short of it nor beyond.
    EXPECT_EQ(w.t.world.local_now(), limit);
}

TEST(AdsFile, AGoodFileSetsTheNetworkAndLeavesTheRestAtItsDefaults) {
    fixtures::TempDir dir;
    const auto path = dir.write("ads.json", R"({
  "start": {"latency": 2, "fails": true},
  "formats": {"all": {"outcome": "no-fill", "latency": 0.5}, "rewarded": {"outcome": "fill", "fill_rate": 0.5},
              "app_open": {"outcome": "error", "code": 2}, "banner": {"outcome": "none"}},
  "viewer": {"mode": "manual", "watch_seconds": 3, "reward": "after-close", "show_failure": 1,
             "paid": {"micros": 7000000000, "currency": "AED", "precision": "estimated"}},
  "screen": {"density": 3, "width_dp": 360}
})");
    // The reader returns either a config or a list of error lines. The type is asserted before
    // std::get, which would throw on the wrong one.
    auto read = app::read_ads_file(path);
    ASSERT_TRUE(std::holds_alternative<platform::ads::NetworkConfig>(read));
    const auto& config = std::get<platform::ads::NetworkConfig>(read);
    using platform::ads::LoadOutcome;
    EXPECT_EQ(config.start_latency, 2.0);
    EXPECT_TRUE(config.start_fails);
    // Interstitial is not named in the file, so it takes both its outcome and its latency from
    // "all".
    EXPECT_EQ(config.format(AdFormat::interstitial), (platform::ads::FormatConfig{LoadOutcome::no_fill(), 0.5}));
    // The two 0.5 values have different sources: the first is rewarded's own fill rate, the second
    // is the latency inherited from "all". A format's entry replaces only the keys it names.
    EXPECT_EQ(config.format(AdFormat::rewarded), (platform::ads::FormatConfig{LoadOutcome::fill(0.5), 0.5}));
    EXPECT_EQ(config.format(AdFormat::app_open).outcome, LoadOutcome::failing(platform::ads::LoadErrorCode::network_error));
    EXPECT_EQ(config.format(AdFormat::banner).outcome, LoadOutcome::nothing());
    EXPECT_EQ(config.viewer, platform::ads::ViewerMode::manual);
    EXPECT_EQ(config.reward_timing, platform::ads::RewardTiming::after_close);
    EXPECT_EQ(config.show_failure, platform::ads::ShowErrorCode::already_used);
    // Seven thousand million micros do not fit in 32 bits, so this also checks the width of the
    // amount on its way from the file.
    EXPECT_EQ(config.paid.value_micros, 7000000000);
    EXPECT_EQ(config.paid.precision, platform::ads::AdValuePrecision::estimated);
    EXPECT_EQ(config.screen_width_dp, 360);

    // A fill rate alone goes with the outcome a format keeps: the default fill, or "all"'s.
    const auto rate_only = dir.write("rate.json", R"({"formats": {"rewarded": {"fill_rate": 0.5},
      "all": {"outcome": "fill", "fill_rate": 0.25}, "banner": {"latency": 1}}})");
    auto rated = app::read_ads_file(rate_only);
    ASSERT_TRUE(std::holds_alternative<platform::ads::NetworkConfig>(rated)) << std::get<1>(rated).front();
    const auto& rates = std::get<platform::ads::NetworkConfig>(rated);
    // "all" stands after "rewarded" in the text and still does not overwrite its 0.5, so "all" is
    // the base for each format wherever it is written.
    EXPECT_EQ(rates.format(AdFormat::rewarded).outcome, LoadOutcome::fill(0.5));
    EXPECT_EQ(rates.format(AdFormat::banner).outcome, LoadOutcome::fill(0.25)) << "a latency alone keeps all's rate";

    // No section is required: an empty object is a good file and must equal a config built with
    // its defaults.
    const auto empty = dir.write("empty.json", "{}");
    auto defaults = app::read_ads_file(empty);
    ASSERT_TRUE(std::holds_alternative<platform::ads::NetworkConfig>(defaults));
    EXPECT_EQ(std::get<platform::ads::NetworkConfig>(defaults), platform::ads::NetworkConfig{});
}

TEST(AdsFile, EveryProblemIsNamedWithItsPlaceAndPointer) {
    struct BadFile {
        std::string text;
        std::vector<std::string> errors;
    };
    // An error reads file:line:column, then the JSON pointer, then the message. The column is
    // where the value starts, not its key: in {"colour": 1} the 1 is the twelfth character, hence
    // 1:12. For the cut-off text at the end it is one past the ten characters there are, 1:11.
    // Checking goes on after a problem, so one file can give several lines, and a control
    // character in a value is printed escaped.
    const std::vector<BadFile> cases{
        {"[]", {"ads.json:1:1: /: expected an object, found []"}},
        {R"({"colour": 1})", {"ads.json:1:12: /colour: unknown key \"colour\" (known: start, formats, viewer, screen)"}},
        {R"({"formats": {"video": {}}})",
         {"ads.json:1:23: /formats/video: unknown key \"video\" (known: all, banner, interstitial, rewarded, "
          "rewarded_interstitial, app_open)"}},
        {R"({"formats": {"banner": {"outcome": "fill", "code": 1}}})",
         {"ads.json:1:52: /formats/banner/code: a code goes with the outcome \"error\""}},
        {R"({"formats": {"banner": {"outcome": "no-fill", "fill_rate": 0.5}}})",
         {"ads.json:1:60: /formats/banner/fill_rate: a fill rate goes with the outcome \"fill\""}},
        {R"({"formats": {"banner": {"outcome": "fill", "fill_rate": 1.5}}})",
         {"ads.json:1:57: /formats/banner/fill_rate: expected a number from 0 to 1, found 1.5"}},
        {R"({"start": {"latency": "soon", "fails": 1}})",
         {"ads.json:1:23: /start/latency: expected a number from 0 to 10000000 seconds, found \"soon\"",
          "ads.json:1:40: /start/fails: expected true or false, found 1"}},
        {R"({"viewer": {"paid": {"currency": "\u001b[31mRED"}}})",
         {"ads.json:1:34: /viewer/paid/currency: expected a currency code, found \"\\u001b[31mRED\""}},
        {R"({"viewer": {"paid": {"micros": 1.5, "currency": ""}}})",
         {"ads.json:1:32: /viewer/paid/micros: expected a whole number of micros from 0 to 10000000000, found 1.5",
          "ads.json:1:49: /viewer/paid/currency: expected a currency code, found \"\""}},
        // Micros a whole session's report can add up, never below 0, as the console takes them.
        {R"({"viewer": {"paid": {"micros": -1}}})",
         {"ads.json:1:32: /viewer/paid/micros: expected a whole number of micros from 0 to 10000000000, found -1"}},
        {R"({"viewer": {"paid": {"micros": 9223372036854775807, "currency": "usd"}}})",
         {"ads.json:1:32: /viewer/paid/micros: expected a whole number of micros from 0 to 10000000000, found "
          "9223372036854775807",
          "ads.json:1:65: /viewer/paid/currency: expected a currency code, found \"usd\""}},
        {R"({"viewer": {"paid": {"micros": 18446744073709551615}}})",
         {"ads.json:1:32: /viewer/paid/micros: expected a whole number of micros from 0 to 10000000000, found "
          "18446744073709551615"}},
        // Top down as the file reads, whatever order the sections are checked in.
        {R"({"viewer": {"paid": {"currency": ""}}, "start": {"fails": 1}})",
         {"ads.json:1:34: /viewer/paid/currency: expected a currency code, found \"\"",
          "ads.json:1:59: /start/fails: expected true or false, found 1"}},
        {"{\"start\": ", {"ads.json:1:11: syntax error while parsing value - unexpected end of input; expected '[', "
                          "'{', or a literal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fixtures::TempDir dir;
        const auto path = dir.write("ads.json", c.text);
        auto read = app::read_ads_file(path);
        ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(read));
        auto errors = std::get<std::vector<std::string>>(read);
        // Each message begins with the path of a temporary folder that differs from run to run, so
        // everything before the file's name is cut off.
        for (auto& e : errors) {
            e = e.substr(e.find("ads.json"));
        }
        // The lists are compared whole, which also checks that no extra error is reported and that
        // the order is that of the text.
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(AdsFile, TheRunnerStopsBeforeTheRunOnABadFile) {
    fixtures::TempDir dir;
    app::RunOptions options;
    // The test names this folder but does not create it, so a database found there later could
    // only come from a run that went ahead.
    options.data_dir = dir.path() / "data";
    options.scenes = BUSGAME_SOURCE_DATA;
    options.seconds = 1.0;
    options.ads = dir.write("ads.json", R"({"viewer": {"mode": "robot"}})");
    const fixtures::CapturedRun run = fixtures::run_game_captured(options);
    // A bad ads file ends the run with status 2, not the 1 that a failed script line gives in the
    // tests above.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("/viewer/mode: expected one of \"auto\", \"manual\", found \"robot\""), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("nothing was run"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(options.data_dir / "busgame.db")) << "nothing was touched";
}

}  // namespace ads_console_test
