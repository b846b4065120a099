// Which frames the frame log times from an input: the frame that answers
// it, also when a press's tracking loop takes the input only after the
// frame under way; a press a waiting loop took without a frame lapses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "platform/Screen/ScreenFrameLog.h"

namespace ScreenFrameLogTest {

// The input field of each line ("-" for a frame no input asked for).
std::vector<std::string> inputsOf(const std::filesystem::path& path) {
    std::vector<std::string> inputs;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("input_us=");
        inputs.push_back(at == std::string::npos ? "?" : line.substr(at + 9, line.find(' ', at) - at - 9));
    }
    return inputs;
}

// The input fields of the frames a log logs while `frames` works it.
std::vector<std::string> inputsLogged(const std::string& name, const std::function<void(platform::ScreenFrameLog&)>& frames) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".txt");
    {
        platform::ScreenFrameLog log(path.string());
        frames(log);
    }
    std::vector<std::string> inputs = inputsOf(path);
    std::filesystem::remove(path);
    return inputs;
}

TEST(ScreenFrameLog, AFrameIsTimedFromTheInputItAnswers) {
    const std::vector<std::string> inputs = inputsLogged("frame-log", [](platform::ScreenFrameLog& log) {
        // An input that asks for a redraw before the frame.
        log.inputArrived();
        log.redrawRequested();
        log.drew(100, 1);
        log.framePainted();
        // An input a tracking loop takes after the frame under way, which
        // draws what was asked before it; the next frame answers it.
        log.inputArrived();
        log.inputHeld();
        log.drew(200, 2);
        log.framePainted();
        log.redrawRequested();
        log.drew(300, 1);
        log.framePainted();
        // An input that asks for nothing lapses at the next frame.
        log.inputArrived();
        log.drew(400, 1);
        log.framePainted();
        log.redrawRequested();
        log.drew(500, 1);
        log.framePainted();
        // Also at a frame that draws nothing and logs no line (a move over nothing).
        log.inputArrived();
        log.framePainted();
        log.redrawRequested();
        log.drew(600, 1);
        log.framePainted();
    });
    ASSERT_EQ(inputs.size(), 6u);
    EXPECT_NE(inputs[0], "-");
    EXPECT_EQ(inputs[1], "-");
    EXPECT_NE(inputs[2], "-") << "the tracking loop's frame";
    EXPECT_EQ(inputs[3], "-");
    EXPECT_EQ(inputs[4], "-");
    EXPECT_EQ(inputs[5], "-") << "timed from a move an empty frame answered";
}

// A press that a tracking loop took without asking for a frame does not
// time the frame of the move after it.
TEST(ScreenFrameLog, APressTakenByAWaitingLoopLapsesBeforeTheMoveThatDraws) {
    const std::vector<std::string> inputs = inputsLogged("frame-log-press", [](platform::ScreenFrameLog& log) {
        log.inputArrived();
        log.inputTaken();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        log.inputArrived();
        log.redrawRequested();
        log.drew(100, 1);
        log.framePainted();
    });
    ASSERT_EQ(inputs.size(), 1u);
    ASSERT_NE(inputs[0], "-");
    EXPECT_LT(std::stoll(inputs[0]), 30000) << "timed from the move, not the press";
}

// An event counts from the display's stamp on it (milliseconds of the same
// monotonic clock, wrapping at 2^32), not from when the window took it: a
// move that waited in the queue behind a press counts its wait.
TEST(ScreenFrameLog, AnEventIsTimedFromTheDisplaysStampOnIt) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    const std::uint32_t nowMs = std::uint32_t(now / 1000);
    const std::vector<std::string> inputs = inputsLogged("frame-log-stamp", [&](platform::ScreenFrameLog& log) {
        log.inputArrived(nowMs - 25);  // stamped 25 ms before the window took it
        log.redrawRequested();
        log.drew(100, 1);
        log.framePainted();
    });
    ASSERT_EQ(inputs.size(), 1u);
    ASSERT_NE(inputs[0], "-");
    EXPECT_GE(std::stoll(inputs[0]), 24000) << "timed from the stamp, not from its arrival";
    EXPECT_LT(std::stoll(inputs[0]), 1000000);

    // The stamp's time on the clock, given the time now (microseconds).
    const std::int64_t at = 5'000'000'123'456;  // 5e9 ms: past one wrap of the stamps
    const std::uint32_t atMs = std::uint32_t(at / 1000);
    const struct {
        const char* what;
        std::int64_t now;
        std::uint32_t stamp;
        std::int64_t time;
    } cases[] = {
        {"25 ms before: the middle of that millisecond", at, atMs - 25, (at / 1000 - 25) * 1000 + 500},
        {"in the millisecond now, before its middle", at, atMs, at},
        {"in the millisecond now, after its middle", at + 300, atMs, at / 1000 * 1000 + 500},
        {"just after a wrap of the stamps", 4'294'967'296'000 + 3'000, 4294967290u, 4'294'967'290'500},
        {"two seconds before", at, atMs - 2000, (at / 1000 - 2000) * 1000 + 500},
        {"older: another clock", at, atMs - 2001, at},
        {"later than now: another clock", at, atMs + 5, at},
        {"no stamp", at, 0, at},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ScreenFrameLog::inputTime(c.now, c.stamp), c.time) << c.what;
}

// The input's result drawn in a later turn (a graph's new range pictured
// after the release's frame) is timed from the input, while no other input
// came and not past half a second.
TEST(ScreenFrameLog, ARedrawAfterTheInputsFrameIsTimedFromThatInput) {
    const std::vector<std::string> inputs = inputsLogged("frame-log-result", [](platform::ScreenFrameLog& log) {
        log.inputArrived();
        log.redrawRequested();
        log.drew(100, 1);
        log.framePainted();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log.redrawRequested();
        log.drew(200, 1);
        log.framePainted();
        // (An input between them makes the later redraw no one's: the
        // first test's lapsing inputs.)
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        log.redrawRequested();
        log.drew(300, 1);
        log.framePainted();
    });
    ASSERT_EQ(inputs.size(), 3u);
    ASSERT_NE(inputs[0], "-");
    ASSERT_NE(inputs[1], "-") << "the result's frame";
    EXPECT_GE(std::stoll(inputs[1]), std::stoll(inputs[0]) + 20000) << "from the same input";
    EXPECT_EQ(inputs[2], "-") << "past half a second";
}

// A frame that shows only work finished in the background (a thumbnail's
// picture) answers no input: it is logged with input_us=- and how long after
// the input it came; a later redraw of the input's result in the same frame
// still times it from the input.
TEST(ScreenFrameLog, ABackgroundFrameIsNoInputsFrame) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("frame-log-background-" + std::to_string(getpid()) + ".txt");
    {
        platform::ScreenFrameLog log(path.string());
        log.backgroundRedrawRequested();  // before any input: no time after one
        log.drew(50, 1);
        log.framePainted();
        log.inputArrived();
        log.redrawRequested();
        log.drew(100, 1);
        log.framePainted();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log.backgroundRedrawRequested();
        log.drew(200, 1);
        log.framePainted();
        log.backgroundRedrawRequested();
        log.redrawRequested();
        log.drew(300, 2);
        log.framePainted();
    }
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "draw_us=50 input_us=- rects=1");
    EXPECT_EQ(lines[1].find("input_us=-"), std::string::npos);
    ASSERT_EQ(lines[2].rfind("draw_us=200 input_us=- rects=1 after_input_us=", 0), 0u) << lines[2];
    EXPECT_GE(std::stoll(lines[2].substr(lines[2].find("after_input_us=") + 15)), 20000);
    EXPECT_EQ(lines[3].find("input_us=-"), std::string::npos) << "the input's late result: " << lines[3];
    EXPECT_EQ(lines[3].find("after_input_us"), std::string::npos);
}

// A widget's line, and a control the canvas draws, names its control by its label, its
// blanks written as "_" so that the line stays words of key=value.
TEST(ScreenFrameLog, AWidgetLineEndsWithItsLabel) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("frame-log-widgets-" + std::to_string(getpid()) + ".txt");
    {
        platform::ScreenFrameLog log(path.string());
        log.widgetPlaced("GtkMenuButton", 3, true, {10, 20, 100, 18}, "Point Size Column");
        log.widgetPlaced("GtkEntry", 4, false, {});
        log.controlPlaced(1, true, {10, 42, 100, 18}, "Default X");
        // Named by its window's title once it has one, the title's blanks as "_".
        log.windowTitled("JSON - data.json");
        log.widgetPlaced("GtkButton", 5, true, {1, 2, 3, 4}, "OK");
    }
    std::ifstream in(path);
    std::string first, second, third, fourth;
    std::getline(in, first);
    std::getline(in, second);
    std::getline(in, third);
    std::getline(in, fourth);
    std::filesystem::remove(path);
    EXPECT_EQ(fourth, "widget=GtkButton id=5 shown=1 x=1 y=2 w=3 h=4 label=OK window=JSON_-_data.json");
    EXPECT_EQ(first, "widget=GtkMenuButton id=3 shown=1 x=10 y=20 w=100 h=18 label=Point_Size_Column");
    EXPECT_EQ(second, "widget=GtkEntry id=4 shown=0 x=0 y=0 w=0 h=0");
    EXPECT_EQ(third, "control=canvas id=1 shown=1 x=10 y=42 w=100 h=18 label=Default_X");
}

}  // namespace ScreenFrameLogTest
