// Which frames the frame log times from an input: the frame that answers
// it, also when a press's tracking loop takes the input only after the
// frame under way; a press a waiting loop took without a frame lapses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <chrono>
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
