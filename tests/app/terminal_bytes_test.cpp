// Text from outside input (an event log, an --ads file, the names of scene data files) reaches the
// terminal escaped: a control byte in it can neither drive the terminal nor forge a line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/ads_file.h"
#include "app/report/ad_report.h"
#include "app/scene_source.h"
#include "common/temp_dir.h"
#include "game/game_types.h"

namespace terminal_bytes_test {

namespace {
namespace fs = std::filesystem;

struct ControlByte {
    const char* json;     // as a JSON string spells it
    std::string raw;      // the byte (or character) itself
    const char* escaped;  // as an error line or the report shows it
};

const std::vector<ControlByte> control_bytes{
    {R"(\u0000)", std::string(1, '\0'), R"(\u0000)"},
    {R"(\u0007)", "\a", R"(\u0007)"},
    {R"(\b)", "\b", R"(\u0008)"},
    {R"(\t)", "\t", R"(\t)"},
    {R"(\n)", "\n", R"(\n)"},
    {R"(\r)", "\r", R"(\r)"},
    {R"(\u001b[31m)", "\x1b[31m", R"(\u001b[31m)"},
    {R"(\u007f)", "\x7f", R"(\u007f)"},
    {R"(\u009b)", "\xc2\x9b", R"(\u009b)"},  // the one-character form of ESC [
};

// What a terminal would act on: a byte below 0x20 other than the newline that ends a line, DEL,
// or a C1 control in UTF-8. Empty when there is none.
std::string acted_on(const std::string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        const bool c1 = c == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) < 0xA0 &&
                        static_cast<unsigned char>(out[i + 1]) >= 0x80;
        if ((c < 0x20 && c != '\n') || c == 0x7F || c1) {
            return "byte " + std::to_string(c) + " at " + std::to_string(i);
        }
    }
    return {};
}

std::size_t lines_of(const std::string& out) { return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')); }

}  // namespace

TEST(TerminalBytes, TheReportShowsTheLogsKindUnitAndCurrencyEscaped) {
    for (const ControlByte& b : control_bytes) {
        SCOPED_TRACE(b.json);
        const fixtures::TempDir dir;
        const std::string x = b.json;
        const fs::path log = dir.write(
            "events.jsonl",
            R"({"f":0,"ev":"ads_load","kind":"rewarded","unit":"u)" + x + R"(1","serial":1})" "\n"
            R"({"f":1,"ev":"ads_paid","kind":"k)" + x + R"(","unit":"u)" + x + R"(2","micros":5,"currency":"U)" + x + R"("})" "\n");
        std::ostringstream text;
        std::ostringstream err;
        ASSERT_EQ(app::report::run_ad_report(log, app::report::ReportForm::text, text, err), 0) << err.str();
        EXPECT_EQ(acted_on(text.str()), "") << text.str();
        EXPECT_EQ(lines_of(text.str()), 4U) << "a heading, two rows and the totals:\n" << text.str();
        for (const std::string& shown : {"u" + std::string(b.escaped) + "1", "k" + std::string(b.escaped),
                                        "0.000005 U" + std::string(b.escaped)}) {
            EXPECT_NE(text.str().find(shown), std::string::npos) << shown << " in\n" << text.str();
        }

        std::ostringstream json;
        ASSERT_EQ(app::report::run_ad_report(log, app::report::ReportForm::json, json, err), 0);
        EXPECT_EQ(acted_on(json.str()), "") << json.str();
    }
}

TEST(TerminalBytes, AnAdsFilesUnknownKeysAreShownEscaped) {
    for (const ControlByte& b : control_bytes) {
        SCOPED_TRACE(b.json);
        const fixtures::TempDir dir;
        const std::string x = b.json;
        const fs::path file = dir.write("ads.json", R"({"formats": {"k)" + x + R"(": {}}, "start": {")" + x + R"(": 1}})");
        const auto read = app::read_ads_file(file);
        ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(read));
        const auto& errors = std::get<std::vector<std::string>>(read);
        ASSERT_EQ(errors.size(), 2U);
        for (const std::string& line : errors) {
            EXPECT_EQ(acted_on(line + "\n"), "") << line;
            EXPECT_EQ(lines_of(line), 0U) << line;
        }
        EXPECT_NE(errors[0].find(std::string("/formats/k") + b.escaped + ": unknown key \"k" + b.escaped + "\""),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[1].find(std::string("/start/") + b.escaped + ": unknown key \"" + b.escaped + "\""),
                  std::string::npos)
            << errors[1];
    }
}

TEST(TerminalBytes, ValidateShowsAnIncludedFilesNameEscaped) {
    for (const ControlByte& b : control_bytes) {
        if (b.raw.front() == '\0') {
            continue;  // no file name holds it; see below
        }
        SCOPED_TRACE(b.json);
        const auto data = fixtures::TempDir::with_shipped_data();
        const std::string name = std::string("garage/panel") + b.json + ".json";
        ASSERT_EQ(data.replace("scene1.json", R"({"include": "garage/garage_panel.json"})",
                               R"({"include": ")" + name + R"("})"),
                  1U);
        (void)data.write("garage/panel" + b.raw + ".json", R"([{"name": }])");
        std::ostringstream out;
        EXPECT_EQ(app::validate_scenes(data.path(), game::registry(), out), 1);
        EXPECT_EQ(acted_on(out.str()), "") << out.str();
        EXPECT_NE(out.str().find(std::string("garage/panel") + b.escaped + ".json:1:11: syntax error"),
                  std::string::npos)
            << out.str();
    }
}

// A path is cut at a NUL when the file is opened, so the include would read another file.
TEST(TerminalBytes, AnIncludePathHoldingANulIsRefusedAtItsPlace) {
    const auto data = fixtures::TempDir::with_shipped_data();
    ASSERT_EQ(data.replace("scene1.json", R"({"include": "garage/garage_panel.json"})",
                           R"({"include": "garage/garage_panel.json\u0000.txt"})"),
              1U);
    std::ostringstream out;
    EXPECT_EQ(app::validate_scenes(data.path(), game::registry(), out), 1);
    EXPECT_NE(out.str().find(R"(/include: "garage/garage_panel.json\u0000.txt" holds a NUL character, )"
                             "which no path can\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("scene1.json:"), 0U) << out.str();
}

}  // namespace terminal_bytes_test
