/*
 * Checks how the event log writes numbers and how a written log is read back. The writing tests
 * emit an event into a string stream, or into the log's own recording, and compare the text of one
 * value. The reading tests feed text to read_event_log and look at the events it returns and at
 * the notes it makes about lines it had to skip. The last test joins both halves, passing one
 * event through the writer and then the reader.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "engine/core/event_log.h"

namespace event_log_test {

namespace {
using engine::Json;

// The line a single detail becomes, without the stamp.
std::string written_value(const Json& value) {
    std::ostringstream out;
    engine::EventLog log;
    log.set_output(&out);
    log.emit("x", Json{{"v", value}});
    const std::string line = out.str();
    const std::string key = "\"v\":";
    // The detail is the last member of the line, so what follows the value is the closing brace
    // and the line end; those are the 2 characters taken off.
    return line.substr(line.find(key) + key.size(), line.size() - line.find(key) - key.size() - 2);
}
}  // namespace

TEST(EventLogNumbers, FloatsAreWrittenAtTheirOwnPrecision) {
    struct Case {
        Json value;
        const char* written;
    };
    // Widened to a double, 1.3F is 1.2999999523162842, and that is what plain double output would
    // show. A value that a float holds exactly is written with the shortest digits that give the
    // same float back; other doubles keep their full digits. 16777217 is 2^24 + 1, the first whole
    // number a float cannot hold.
    const Case cases[] = {
        {1.3F, "1.3"},
        {0.1F, "0.1"},
        {-2.5F, "-2.5"},
        {1e-8F, "1e-08"},
        {3.4028235e38F, "3.4028235e+38"},
        {0.92156863F, "0.92156863"},
        {0.1, "0.1"},                                    // a double that is its own shortest form
        {1.0 / 3.0, "0.3333333333333333"},               // no float holds it: kept whole
        {16777217.0, "16777217.0"},                      // past a float's integers: kept whole
        {7, "7"},                                        // ints stay ints
        {Json::array({1.3F, Json::array({0.7F})}), "[1.3,[0.7]]"},  // lists and colours too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written_value(c.value), c.written) << c.value.dump();
    }
}

TEST(EventLogNumbers, TheRecordedEventHoldsTheSameNumberAsTheLine) {
    engine::EventLog log;
    // Recording has to be switched on before the emit, or there would be no last event to look at.
    log.record_events(true);
    log.emit("x", Json{{"v", 1.3F}});
    EXPECT_EQ(log.recorded().back()["v"].dump(), "1.3");
}

TEST(EventLogReading, ATornLastLineIsSkippedWithANote) {
    const std::string whole = "{\"f\":1,\"ev\":\"a\"}\n{\"f\":2,\"ev\":\"b\"}\n";
    struct Case {
        const char* name;
        std::string text;
        std::size_t events;
        std::size_t notes;
        const char* note;
    };
    // A missing line end alone does not make a line torn: if the text parses, it counts as an
    // event. It is torn when it does not parse and has no line end. The same bad text with a line
    // end is reported as not an event, wherever it stands.
    const Case cases[] = {
        {"whole", whole, 2, 0, ""},
        {"torn in a value", whole + "{\"f\":3,\"ev\":\"c", 2, 1, "line 3: the last line is torn"},
        {"torn after one byte", whole + "{", 2, 1, "line 3: the last line is torn"},
        {"whole but for its line end", whole + "{\"f\":3,\"ev\":\"c\"}", 3, 0, ""},
        {"damage inside", "{\"f\":1}\nnot json\n{\"f\":3}\n", 2, 1, "line 2: not an event"},
        {"a whole last line that is no event", whole + "not json\n", 2, 1, "line 3: not an event"},
        {"empty", "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        const engine::EventLogContents read = engine::read_event_log(in);
        EXPECT_EQ(read.events.size(), c.events);
        // This must stop the test on a mismatch, because notes[0] is read below.
        ASSERT_EQ(read.notes.size(), c.notes);
        if (c.notes > 0) {
            EXPECT_NE(read.notes[0].find(c.note), std::string::npos) << read.notes[0];
        }
    }
}

TEST(EventLogReading, ReadsBackWhatTheLogWrote) {
    std::ostringstream out;
    engine::EventLog log;
    log.set_output(&out);
    log.set_stamp(12, 0.2, 2);
    log.emit("level_win", Json{{"level", 3}, {"time", 90.5}, {"coins", 4000}});
    std::istringstream in(out.str());
    const auto read = engine::read_event_log(in);
    ASSERT_EQ(read.events.size(), 1U);
    EXPECT_EQ(read.events[0]["ev"], "level_win");
    EXPECT_EQ(read.events[0]["coins"], 4000);
    // The first number given to set_stamp comes back as the event's f.
    EXPECT_EQ(read.events[0]["f"], 12);
}

}  // namespace event_log_test
