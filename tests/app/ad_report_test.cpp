// `busgame report`: a QA person reads the ads of a run from this instead of the raw event log, so
// every figure must add up to what the log says, and a log it cannot read must say why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "app/report/ad_report.h"
#include "app/run_options.h"
#include "common/captured_run.h"
#include "common/temp_dir.h"
#include "engine/core/event_log.h"
#include "game/shell/level_selection.h"

namespace ad_report_test {

namespace {
namespace fs = std::filesystem;
using app::report::ReportForm;

// A session's ads by hand: a banner that fills once and is refused once as a full-screen load,
// an interstitial unit that never fills (a network error, then an empty answer), one that fills
// and fails both its shows, rewarded loads with a no fill and two shows (one rewarded), an
// app-open ad paid in another currency; lines of other kinds between; a torn last line.
constexpr const char* adreport_fixture_log =
    R"({"f":0,"t":0.0,"scene":0,"ev":"script","line":1,"cmd":"wait 20"}
{"f":0,"t":0.0,"scene":0,"ev":"ads_banner_create","kind":"banner","unit":"ca-app-pub-3940256099942544/6300978111","serial":1,"width":320,"height":50,"adaptive":false,"position":"Top"}
{"f":0,"t":0.0,"scene":0,"ev":"ads_banner_load","kind":"banner","unit":"ca-app-pub-3940256099942544/6300978111","serial":1,"slot":0,"extras":{},"test_unit":true}
{"f":0,"t":0.0,"scene":0,"ev":"ads_load","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":2,"slot":0,"test_unit":true}
{"f":0,"t":0.0,"scene":0,"ev":"ads_load","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":3,"slot":1,"test_unit":true}
{"f":0,"t":0.0,"scene":0,"ev":"ads_load","kind":"interstitial","unit":"ca-app-pub-3940256099942544/1033173712","serial":4,"slot":0,"test_unit":true}
{"f":0,"t":0.0,"scene":0,"ev":"ads_load","kind":"interstitial","unit":"ca-app-pub-1234567890123456/1234567890","serial":5,"slot":1,"test_unit":false}
{"f":0,"t":0.0,"scene":0,"ev":"ads_load","kind":"banner","unit":"ca-app-pub-3940256099942544/6300978111","serial":6,"test_unit":true}
{"f":60,"t":1.0,"scene":0,"ev":"ads_banner_loaded","kind":"banner","unit":"ca-app-pub-3940256099942544/6300978111","serial":1,"slot":0,"visible":true}
{"f":60,"t":1.0,"scene":0,"ev":"ads_loaded","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":2,"slot":0}
{"f":60,"t":1.0,"scene":0,"ev":"ads_load_failed","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":3,"slot":1,"code":3,"domain":"ads.sdk.load","message":"No fill."}
{"f":60,"t":1.0,"scene":0,"ev":"ads_loaded","kind":"interstitial","unit":"ca-app-pub-3940256099942544/1033173712","serial":4,"slot":0}
{"f":60,"t":1.0,"scene":0,"ev":"ads_load_failed","kind":"interstitial","unit":"ca-app-pub-1234567890123456/1234567890","serial":5,"slot":1,"code":2,"domain":"ads.sdk.load","message":"Network error."}
{"f":60,"t":1.0,"scene":0,"ev":"ads_load_failed","kind":"banner","unit":"ca-app-pub-3940256099942544/6300978111","serial":6,"code":1,"domain":"ads.sdk.load","message":"Invalid request: banners load through a banner view."}
{"f":90,"t":1.5,"scene":0,"ev":"ads_load","kind":"interstitial","unit":"ca-app-pub-1234567890123456/1234567890","serial":7,"slot":1,"test_unit":false}
{"f":150,"t":2.5,"scene":0,"ev":"ads_load_empty","kind":"interstitial","unit":"ca-app-pub-1234567890123456/1234567890","serial":7,"slot":1}
{"f":180,"t":3.0,"scene":2,"ev":"level_start","level":0,"time":0,"coins":0}
{"f":200,"t":3.333,"scene":2,"ev":"ads_show","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":2,"slot":0}
{"f":201,"t":3.35,"scene":2,"ev":"ads_opened","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":2,"slot":0}
{"f":201,"t":3.35,"scene":2,"ev":"ads_paid","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":2,"slot":0,"micros":1500,"currency":"USD","precision":"precise"}
{"f":501,"t":8.35,"scene":2,"ev":"ads_reward","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":2,"slot":0,"type":"coins","amount":1}
{"f":501,"t":8.35,"scene":2,"ev":"ads_closed","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":2,"slot":0}
{"f":510,"t":8.5,"scene":2,"ev":"ads_load","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":8,"slot":0,"test_unit":true}
{"f":570,"t":9.5,"scene":2,"ev":"ads_loaded","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":8,"slot":0}
{"f":600,"t":10.0,"scene":2,"ev":"ads_show","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":8,"slot":0}
{"f":601,"t":10.017,"scene":2,"ev":"ads_opened","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":8,"slot":0}
{"f":601,"t":10.017,"scene":2,"ev":"ads_paid","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":8,"slot":0,"micros":2000,"currency":"USD","precision":"estimated"}
{"f":901,"t":15.017,"scene":2,"ev":"ads_closed","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","serial":8,"slot":0}
{"f":910,"t":15.167,"scene":2,"ev":"ads_show","kind":"interstitial","unit":"ca-app-pub-3940256099942544/1033173712","serial":4,"slot":0}
{"f":911,"t":15.183,"scene":2,"ev":"ads_failed_to_open","kind":"interstitial","unit":"ca-app-pub-3940256099942544/1033173712","serial":4,"slot":0,"code":0,"domain":"ads.sdk.show","message":"Internal error."}
{"f":920,"t":15.333,"scene":2,"ev":"ads_show","kind":"interstitial","unit":"ca-app-pub-3940256099942544/1033173712","serial":4,"slot":0}
{"f":921,"t":15.35,"scene":2,"ev":"ads_failed_to_open","kind":"interstitial","unit":"ca-app-pub-3940256099942544/1033173712","serial":4,"slot":0,"code":1,"domain":"ads.sdk.show","message":"The ad has already been used."}
{"f":930,"t":15.5,"scene":1,"ev":"ads_load","kind":"app_open","unit":"ca-app-pub-3940256099942544/9257395921","serial":9,"test_unit":true}
{"f":990,"t":16.5,"scene":1,"ev":"ads_loaded","kind":"app_open","unit":"ca-app-pub-3940256099942544/9257395921","serial":9}
{"f":1000,"t":16.667,"scene":1,"ev":"ads_show","kind":"app_open","unit":"ca-app-pub-3940256099942544/9257395921","serial":9}
{"f":1001,"t":16.683,"scene":1,"ev":"ads_paid","kind":"app_open","unit":"ca-app-pub-3940256099942544/9257395921","serial":9,"micros":2500000,"currency":"EUR","precision":"precise"}
{"f":1301,"t":21.683,"scene":1,"ev":"ads_closed","kind":"app_open","unit":"ca-app-pub-3940256099942544/9257395921","serial":9}
{"f":1310,"t":21.833,"scene":1,"ev":"ads_rew)";

// What one report run leaves behind. The two streams are kept apart because a readable log can
// give a full report on one and a note on the other.
struct AdReportRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the report inside the test process, with string streams in place of the program's own
// output, so that a test can compare whole outputs. Tests of the JSON name the form; the others
// get the text table.
AdReportRun run_adreport(const fs::path& events, ReportForm form = ReportForm::text) {
    std::ostringstream out;
    std::ostringstream err;
    AdReportRun run;
    run.status = app::report::run_ad_report(events, form, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// How often each `ev` occurs in a log, read the engine's way.
std::map<std::string, long> adreport_event_counts(const fs::path& events) {
    std::ifstream in(events);
    std::map<std::string, long> counts;
    // The loop binds to a data member of the returned temporary, which keeps the whole result
    // alive until the loop ends.
    for (const auto& event : engine::read_event_log(in).events) {
        // An unseen name starts at 0 in the map, so its first event makes it 1.
        ++counts[event.value("ev", "")];
    }
    return counts;
}
}  // namespace

// Gives each test the hand-written log as a file of its own: googletest builds a new fixture
// object for every test, so nothing one test does to the file reaches the next.
class AdReportFixtureLog : public ::testing::Test {
protected:
    fixtures::TempDir dir_;
    // Members are initialised in the order they are declared, and this one writes through dir_, so
    // it has to stay below it.
    fs::path log_ = dir_.write("events.jsonl", adreport_fixture_log);
};

// Compares the table as one string, which fixes the row order, the column widths and the rounding
// together. The rows do not follow the log: it loads the 3940 interstitial unit before the 1234
// one, yet the 1234 row comes first, and app_open comes after rewarded.
TEST_F(AdReportFixtureLog, TheTableHasALinePerKindAndUnitAndEndsWithTheTotals) {
    const AdReportRun run = run_adreport(log_);
    EXPECT_EQ(run.status, 0);
    // A banner's two requests are one ads_banner_load and one ads_load, with one fill between
    // them: 50.0%. Rewarded has 2 fills for 3 requests, 66.7%, and the total is 5 for 9, 55.6%.
    // Failures read as code:count, so "0:1 1:1" is one failure each of codes 0 and 1. The rewarded
    // revenue is 1500 + 2000 = 3500 micros, printed as 0.003500.
    EXPECT_EQ(run.out,
              "kind          unit                                    requests  fills  fill rate  empty  load errors  "
              "shows  show failures  rewards  closes  revenue\n"
              "banner        ca-app-pub-3940256099942544/6300978111         2      1      50.0%      0  1:1              "
              "0  -                    0       0  -\n"
              "interstitial  ca-app-pub-1234567890123456/1234567890         2      0       0.0%      1  2:1              "
              "0  -                    0       0  -\n"
              "interstitial  ca-app-pub-3940256099942544/1033173712         1      1     100.0%      0  -                "
              "2  0:1 1:1              0       0  -\n"
              "rewarded      ca-app-pub-3940256099942544/5224354917         3      2      66.7%      0  3:1              "
              "2  -                    1       2  0.003500 USD\n"
              "app_open      ca-app-pub-3940256099942544/9257395921         1      1     100.0%      0  -                "
              "1  -                    0       1  2.500000 EUR\n"
              "ads: requests 9, fills 5 (55.6%), empty 1, load errors 3 (1:1 2:1 3:1), shows 5, show failures 2 "
              "(0:1 1:1), rewards 1, closes 3, revenue 2.500000 EUR + 0.003500 USD\n");
    // A torn last line costs a note and not the report: the status above is still 0. The fixture
    // has 38 lines, so adding or removing an event line shifts this number and the one in the JSON
    // test's note.
    EXPECT_EQ(run.err, log_.string() + ": line 38: the last line is torn (the run was stopped while writing it); "
                                       "skipped\n");
}

// Holds the JSON against the figures of the text table. The fill rate is a fraction here instead
// of a rounded percentage, and error codes are text because JSON object keys have to be.
TEST_F(AdReportFixtureLog, TheJsonHoldsTheSameFiguresWithTheRevenueInMicros) {
    const AdReportRun run = run_adreport(log_, ReportForm::json);
    // Stops the test on a failed run, with the report's own complaint, before the parser is given
    // output that may not be JSON.
    ASSERT_EQ(run.status, 0) << run.err;
    const engine::Json report = engine::Json::parse(run.out);
    // Revenue appears twice: as whole micros, which add up without rounding, and as a text amount
    // with six decimals, 3500 giving "0.003500".
    const engine::Json expected_rewarded = engine::Json::parse(R"({
        "kind": "rewarded", "unit": "ca-app-pub-3940256099942544/5224354917",
        "requests": 3, "fills": 2, "fill_rate": 0.6666666666666666, "empty": 0, "load_errors": {"3": 1},
        "shows": 2, "show_failures": {}, "rewards": 1, "closes": 2,
        "revenue": {"USD": {"micros": 3500, "amount": "0.003500"}}})");
    // The totals cover all five units. Currencies stay apart, since 2500000 EUR micros and 3500
    // USD micros have no common sum.
    const engine::Json expected_total = engine::Json::parse(R"({
        "requests": 9, "fills": 5, "fill_rate": 0.5555555555555556, "empty": 1,
        "load_errors": {"1": 1, "2": 1, "3": 1}, "shows": 5, "show_failures": {"0": 1, "1": 1},
        "rewards": 1, "closes": 3,
        "revenue": {"EUR": {"micros": 2500000, "amount": "2.500000"}, "USD": {"micros": 3500, "amount": "0.003500"}}})");
    // The lookups by index below need these rows to exist, so a wrong count ends the test here.
    ASSERT_EQ(report["units"].size(), 5U);
    // Rows come in the order of the text table: index 3 is the rewarded unit and index 1 the
    // interstitial unit with two requests and no fill, whose rate is a plain 0.0.
    EXPECT_EQ(report["units"][3], expected_rewarded);
    EXPECT_EQ(report["units"][1]["fill_rate"], 0.0);
    EXPECT_EQ(report["total"], expected_total);
    // The JSON form carries the note about the torn line inside the report, without the path that
    // stands before it on the error stream.
    EXPECT_EQ(report["notes"], engine::Json::parse(
                                   R"(["line 38: the last line is torn (the run was stopped while writing it); skipped"])"));
}

// Each input the report cannot read: the status, what standard error says, and no report.
TEST(AdReport, ALogItCannotReadIsRefusedWithWhereAndWhy) {
    const fixtures::TempDir dir;
    const std::string event = R"({"f":0,"t":0.0,"scene":0,"ev":"script","line":1,"cmd":"wait 1"})";
    // The cases go from files that hold no event, through lines that are not events, to ad events
    // with a missing or mistyped field. The overflow case starts from 9223372036854775807, the
    // largest signed 64-bit number: one more micro cannot be added, and the line that brings it is
    // the one named.
    const struct {
        // Serves as the file's name and as the label of a failed expectation, so it should differ
        // from case to case.
        const char* name;
        // The closing newline matters. "not json" with a newline after it is a finished line and
        // an error, while the fixture log's unfinished last line is skipped. A torn line with
        // nothing before it leaves no event to report on, so that file is refused too.
        std::string text;
        // What follows the path in the message: a fault in one line starts with its number, as
        // ":3: ", and a fault of the whole file with ": ".
        std::string says;
    } cases[] = {
        {"empty.jsonl", "", ": not an event log: it holds no event"},
        {"torn_only.jsonl", R"({"f":0,"ev":"ads_lo)", ": not an event log: it holds no event"},
        {"prose.md", "# Notes\nnothing here\n", ": not an event log: its first line is not an event (a JSON object with \"ev\")"},
        {"no_ev.jsonl", "{\"f\":0}\n" + event + "\n", ": not an event log: its first line is not an event (a JSON object with \"ev\")"},
        {"middle.jsonl", event + "\n" + event + "\nnot json\n" + event + "\n",
         ":3: not JSON; every line of an event log is one event"},
        {"array.jsonl", event + "\n[1, 2]\n" + event + "\n", ":2: not an event (a JSON object with \"ev\")"},
        {"whole_last.jsonl", event + "\nnot json\n", ":2: not JSON; every line of an event log is one event"},
        {"blank.jsonl", event + "\n\n" + event + "\n", ":2: not JSON; every line of an event log is one event"},
        {"no_unit.jsonl", event + "\n" + R"({"f":0,"ev":"ads_load","kind":"rewarded"})" + "\n",
         ":2: ads_load without a \"unit\" text"},
        {"code_text.jsonl", R"({"f":0,"ev":"ads_load_failed","kind":"rewarded","unit":"u","code":"3"})" "\n" + event,
         ":1: ads_load_failed without a whole number \"code\""},
        {"micros_float.jsonl", R"({"f":0,"ev":"ads_paid","kind":"rewarded","unit":"u","micros":1.5,"currency":"USD"})" "\n" + event,
         ":1: ads_paid without a whole number \"micros\""},
        {"no_currency.jsonl", R"({"f":0,"ev":"ads_paid","kind":"rewarded","unit":"u","micros":15,"currency":""})" "\n" + event,
         ":1: ads_paid with an empty \"currency\""},
        {"overflow.jsonl",
         R"({"f":0,"ev":"ads_paid","kind":"rewarded","unit":"u","micros":9223372036854775807,"currency":"USD"})" "\n"
         R"({"f":1,"ev":"ads_paid","kind":"rewarded","unit":"u","micros":1,"currency":"USD"})" "\n",
         ":2: the USD revenue passes what the report can add up"},
    };
    for (const auto& [name, text, says] : cases) {
        const fs::path file = dir.write(name, text);
        // Both forms must refuse the file in the same words, so the checks do not depend on the
        // form.
        for (const ReportForm form : {ReportForm::text, ReportForm::json}) {
            const AdReportRun run = run_adreport(file, form);
            EXPECT_EQ(run.status, 2) << name;
            // The whole error text is compared, so a second complaint about the same file would
            // fail the case as well.
            EXPECT_EQ(run.err, file.string() + says + "\n") << name;
            EXPECT_EQ(run.out, "") << name;
        }
    }
    // This file was never written. The message names the path without a line number, as there is
    // no line to point at.
    EXPECT_EQ(run_adreport(dir.path() / "missing.jsonl").err, (dir.path() / "missing.jsonl").string() + ": no such file\n");
    // A folder does exist, so it cannot share the missing file's message; it gets its own, with
    // the status 2 of an unreadable log.
    const AdReportRun folder = run_adreport(dir.path());
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, dir.path().string() + ": a folder, not an event log\n");
}

// A log without ads is still a readable log, so the status is 0 and the report keeps its heading
// and totals line with no rows between them.
TEST(AdReport, ALogWithoutAdsGivesAnEmptyTableAndZeroTotals) {
    const fixtures::TempDir dir;
    const fs::path file = dir.write("quiet.jsonl", R"({"f":0,"t":0.0,"scene":0,"ev":"script","line":1,"cmd":"wait 1"})" "\n");
    const AdReportRun run = run_adreport(file);
    EXPECT_EQ(run.status, 0);
    // With no requests there is nothing to divide by, so the fills stand without a percentage. The
    // error lists shrink to a bare 0, the revenue reads "none", and the columns are as wide as
    // their headings.
    EXPECT_EQ(run.out,
              "kind  unit  requests  fills  fill rate  empty  load errors  shows  show failures  rewards  closes  revenue\n"
              "ads: requests 0, fills 0, empty 0, load errors 0, shows 0, show failures 0, rewards 0, closes 0, "
              "revenue none\n");
    EXPECT_EQ(run.err, "");
}

// A real run's log, with every figure held against a plain count of its lines.
TEST(AdReport, ARealRunsLogAddsUpToItsOwnLines) {
    const fixtures::TempDir dir;
    app::RunOptions options;
    options.fresh = true;
    options.seconds = 10.0;
    // The run's data and its event log both go below the temporary folder, so the log read back
    // further down is the one this run wrote.
    options.data_dir = dir.path() / "data";
    options.events = (dir.path() / "events.jsonl").string();
    options.scenes = BUSGAME_SOURCE_DATA;
    // Without a run that ended well there is no log worth adding up, so the test stops here.
    ASSERT_EQ(fixtures::run_game_captured(options).status, 0);

    const fs::path events = dir.path() / "events.jsonl";
    const AdReportRun run = run_adreport(events, ReportForm::json);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const engine::Json total = engine::Json::parse(run.out)["total"];
    // Not const, because looking up a name that never occurred inserts it with 0. An event missing
    // from the run then compares as 0 below.
    auto counts = adreport_event_counts(events);
    // Guards the comparisons that follow: in a run without any ad they could all hold as 0 against
    // 0 and prove nothing.
    ASSERT_GT(counts["ads_load"], 0) << "the splash asks for an app-open ad";
    // Banners load through events of their own, so requests and fills each add two counts. Leaving
    // out the banner half would make the sums fall short once a banner loads.
    EXPECT_EQ(total["requests"], counts["ads_load"] + counts["ads_banner_load"]);
    EXPECT_EQ(total["fills"], counts["ads_loaded"] + counts["ads_banner_loaded"]);
    EXPECT_EQ(total["shows"], counts["ads_show"]);
    EXPECT_EQ(total["closes"], counts["ads_closed"]);
    EXPECT_EQ(total["rewards"], counts["ads_reward"]);
    // Ties the revenue to the number of paid events: three of them must give 3000 micros. The
    // total is const and cannot gain a missing key on lookup, so the run has to be long enough for
    // an ad to pay.
    EXPECT_EQ(total["revenue"]["USD"]["micros"], 1000 * counts["ads_paid"]) << "the default viewer pays 1000 USD micros";

    const AdReportRun text = run_adreport(events);
    EXPECT_EQ(text.status, 0);
    // The newline in front pins the match to the start of a row and the space behind it to the
    // whole kind, so the word elsewhere in the output does not count.
    EXPECT_NE(text.out.find("\napp_open "), std::string::npos) << text.out;
    const std::string summary = "\nads: requests " + std::to_string(total["requests"].get<long>()) + ", ";
    // The output ends with a newline, and starting one character before it finds the newline that
    // opens the last line. In "a\nb\n", 4 characters long, the search starts at index 2 and stops
    // at 1.
    const auto last_line = text.out.rfind('\n', text.out.size() - 2);
    // The slice starts at that newline, which is why the expected text begins with one too. The
    // length limits the comparison to the request count, taken from the JSON run, so the two forms
    // are checked against each other.
    EXPECT_EQ(text.out.substr(last_line, summary.size()), summary) << text.out;
}

}  // namespace ad_report_test
