// The streaming engine: what reaches the output, the results it records,
// the commands its executor handles itself (open, append, overwrite, clear
// undo, show), the throttled turns on the main thread and the end of a
// client in the middle of a streamed block.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/Windows/Application/VQDataApp.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Services/Streaming/KRStreamingDebugWindow.h"
#include "platform/PropertyList/PropertyList.h"
#include "tests/app/Services/Streaming/StreamingTestSupport.h"

namespace fs = std::filesystem;
using streaming_test::Fixture;

namespace {

platform::PropertyList request(const std::vector<std::string>& arguments) {
    platform::PropertyList list = platform::PropertyList::array();
    for (const auto& a : arguments) list.push(platform::PropertyList::string(a));
    platform::PropertyList dictionary = platform::PropertyList::dictionary();
    dictionary.set("Arguments", list);
    return dictionary;
}

}  // namespace

TEST_F(Fixture, OnlyEchoReachesTheOutputAndEveryLineIsRecorded) {
    send("echo hello\necho\n#echo comment\n   \t\r\n\n\necho  two words \nDebug\n");
    // "echo hello" gives exactly the five bytes; the second text keeps its blanks.
    EXPECT_EQ(out(), "hello two words");
    EXPECT_EQ(results(), (std::vector<std::string>{"sent to output stream", "error: Undefined command",
                                                   "sent to output stream", "error: Undefined command"}));
    EXPECT_EQ(engine->listOfCommandsAndResults()[1].command, "echo");
    // A failure opened the debug window and is drawn red there.
    ASSERT_NE(engine->debugWindow(), nullptr);
    using Table = KRStreamingDebugWindow::Table;
    EXPECT_EQ(engine->debugWindow()->textColor(Table::CommandList, "Result", 1), KRStreamingDebugWindow::TextColor::Red);
    EXPECT_EQ(engine->debugWindow()->textColor(Table::CommandList, "Result", 0),
              KRStreamingDebugWindow::TextColor::Control);
}

TEST_F(Fixture, TheDebugWindowListsTheLinesAndHidesOnClose) {
    send("echo one\nnonsense here\n");
    KRStreamingDebugWindow* debug = engine->debugWindow();
    ASSERT_NE(debug, nullptr);
    ASSERT_NE(debug->window(), nullptr);
    EXPECT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->window()->title(), engine->nameOfCommunication());
    using Table = KRStreamingDebugWindow::Table;
    const std::vector<KRTextRowsView::Row> rows = debug->shownRows(Table::CommandList);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "echo one");
    EXPECT_EQ(rows[0].detail, "sent to output stream");
    EXPECT_FALSE(rows[0].detailIsError);
    EXPECT_TRUE(rows[1].detailIsError);
    EXPECT_FALSE(debug->shownRows(Table::AvailableCommands).empty());
    // The user's Close hides it and keeps it; the next failure shows the same window again.
    const platform::Window* shownIn = debug->window().get();
    EXPECT_FALSE(KRStreamingDebugWindow::closeShownIn(nullptr));
    EXPECT_TRUE(KRStreamingDebugWindow::closeShownIn(shownIn));
    EXPECT_FALSE(debug->isVisible());
    EXPECT_FALSE(KRStreamingDebugWindow::closeShownIn(shownIn));
    send("nonsense again\n");
    EXPECT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->window().get(), shownIn);
    EXPECT_EQ(debug->shownRows(Table::CommandList).size(), 3u);
}

TEST_F(Fixture, ClearUndoAndShowKeepTheirTextsWithoutADocument) {
    EXPECT_EQ(resultOf("clear undo"), "cleared the undo stack.");
    EXPECT_EQ(resultOf("show definitions"), "showed definitions");
    EXPECT_EQ(resultOf("show variables"), "error: Invalid argument for show");
    EXPECT_EQ(resultOf("stream on"), "Set streaming to on (constant)");
    EXPECT_TRUE(engine->dataIsStreamed());
    // Opened "displayed": the document owns its window's model, yet without
    // graph views it is still driven as a document without a window.
    MBDocumentController::setWindowMaker([](AmbrelDocument& d, bool newWindow) { DataDocument::openFor(d, newWindow); });
    ASSERT_EQ(resultOf("new file"), "Created a new file");
    MBDocumentController::setWindowMaker(nullptr);
    EXPECT_NE(document()->windowModel(), nullptr);
    EXPECT_TRUE(document()->commandLine());
    EXPECT_EQ(resultOf("show definitions"), "showed definitions");
    EXPECT_TRUE(document()->parameterDrawerOpen());
}

TEST_F(Fixture, AppendAndOverwriteFillNamedColumns) {
    EXPECT_EQ(resultOf("append x\n1\n*end*"), "error: Need to create or open a file before appending data.");
    EXPECT_EQ(resultOf("overwrite x\n1\n*end*"), "error: Need to create or open a file before adding data.");
    send("new file\nnew Data Column Speed\nnew text column Name\n");
    ASSERT_NE(column("Speed"), nullptr);
    EXPECT_EQ(resultOf("append Speed,Name\n1 a\n2 b\n*end*"), "appended Speed,Name with 2 lines");
    EXPECT_EQ(resultOf("append Speed\n3\n*end*"), "appended Speed with 1 lines");
    EXPECT_EQ(cells(*column("Speed")), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(cells(*column("Name")), (std::vector<std::string>{"a", "b"}));
    // Named in any order, the columns take the values in the table's order,
    // and the block replaces what they held.
    EXPECT_EQ(resultOf("overwrite Name,Speed\n7\tq\n8\tr\n*end*"), "overwrote Name,Speed with 2 lines");
    EXPECT_EQ(cells(*column("Speed")), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(cells(*column("Name")), (std::vector<std::string>{"q", "r"}));
    // A missing name changes nothing.
    EXPECT_EQ(resultOf("append Speed,Nope,Gone\n9\n*end*"), "error: The column(s) Nope,Gone can't be found.");
    EXPECT_EQ(cells(*column("Speed")), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(resultOf("append Speed\n*end*"), "<nothing recorded>");
    // Every line of a block is data: one starting with "#" too, and a first
    // row without numbers is no title row; a blank line is a row.
    EXPECT_EQ(resultOf("append Name,Speed\n#c;9\n\nd;10\n*end*"), "appended Name,Speed with 3 lines");
    EXPECT_EQ(cells(*column("Name")), (std::vector<std::string>{"q", "r", "#c", "", "d"}));
    EXPECT_EQ(cells(*column("Speed")), (std::vector<std::string>{"7", "8", "9", "", "10"}));
}

TEST_F(Fixture, OpenTakesOnlyFilesOfTheConnectFolder) {
    writeConnectFile("data.csv", "a,b\n1,2\n3,4\n");
    writeConnectFile(".hidden.csv", "a\n1\n");
    // A link planted in the folder does not lead out of it; one to a file inside does.
    const fs::path connect = dir / "home" / "AmbrelConnect";
    std::ofstream(dir / "outside.csv") << "secret\n1\n";
    fs::create_symlink(dir / "outside.csv", connect / "planted.csv");
    fs::create_symlink("data.csv", connect / "inside.csv");
    for (const char* name : {".hidden.csv", "sub/data.csv", "~/data.csv"})
        EXPECT_EQ(resultOf(std::string("open ") + name), "error: File has to be in ~/AmbrelConnect/") << name;
    // A name of the folder that cannot be opened says why.
    EXPECT_EQ(resultOf("open missing.csv"), "error: There is no file \"missing.csv\" in ~/AmbrelConnect/");
    EXPECT_EQ(resultOf("open planted.csv"),
              "error: \"planted.csv\" in ~/AmbrelConnect/ is a link that leads out of the folder or to nothing; "
              "it was not opened");
    EXPECT_EQ(document(), nullptr);
    EXPECT_EQ(resultOf("open inside.csv"), "Opened the file");
    EXPECT_NE(column("b"), nullptr);
    EXPECT_EQ(resultOf("open data.csv"), "Opened the file");
    ASSERT_NE(document(), nullptr);
    EXPECT_NE(engine->currentGraph(), nullptr);
    EXPECT_NE(column("b"), nullptr);
}

// What the connector tool hands over is a document it linked or copied
// straight into the application's temporary folder: that one is opened, and
// its connector hears the result. Nothing else there may be named.
TEST_F(Fixture, ConnectorOpensTheDocumentItHandedOver) {
    const fs::path area = VQDataApp::nameOfTempDirectory();
    resultOf("new file");
    resultOf("new data column Speed");
    std::string error;
    ASSERT_TRUE(document()->writeToPath((dir / "made.ambrl").string(), &error)) << error;
    fs::copy(dir / "made.ambrl", area / "handed.ambrl", fs::copy_options::recursive);
    fs::create_directories(area / "sub");
    fs::copy(dir / "made.ambrl", area / "sub" / "nested.ambrl", fs::copy_options::recursive);
    fs::copy(dir / "made.ambrl", area / "handed.csv", fs::copy_options::recursive);
    fs::create_symlink(dir / "made.ambrl", area / "pointer.ambrl");
    std::vector<std::string> told;
    auto open = [&](const fs::path& path) {
        engine->sendInfoOver(request({"-file", path.string()}), [&](const std::string& r) { told.push_back(r); });
        platform::RunLoop::main().drain();
        engine->emptyQueNow();
        return lastResult();
    };
    for (const char* name : {"sub/nested.ambrl", "handed.csv", "pointer.ambrl", "../handed.ambrl", "missing.ambrl"})
        EXPECT_EQ(open(area / name), "error: File has to be in ~/AmbrelConnect/") << name;
    EXPECT_EQ(told.size(), 5u);
    AmbrelDocument* made = document();
    EXPECT_EQ(open(area / "handed.ambrl"), "Opened the file");
    EXPECT_NE(document(), made);
    EXPECT_NE(column("Speed"), nullptr);
    EXPECT_EQ(told.back(), "Opened the file");
    // Something there that is no document fails to open, and says so.
    fs::create_directories(area / "empty.ambrl");
    EXPECT_EQ(open(area / "empty.ambrl"), "error: Failed to open the file");
    EXPECT_EQ(told.back(), "error: Failed to open the file");
    fs::remove_all(area / "handed.ambrl");
    fs::remove_all(area / "empty.ambrl");
    fs::remove_all(area / "sub");
    fs::remove_all(area / "handed.csv");
    fs::remove(area / "pointer.ambrl");
}

// The connector sends the full path of its copy: accepted inside the connect
// folder, once every link and ".." is resolved, and nowhere else.
TEST_F(Fixture, ConnectorFileMustResolveInsideTheConnectFolder) {
    const fs::path connect = dir / "home" / "AmbrelConnect";
    writeConnectFile("copy.csv", "v\n5\n");
    std::ofstream(dir / "outside.csv") << "v\n6\n";
    fs::create_symlink(dir / "outside.csv", connect / "link.csv");
    const std::string refused[] = {(dir / "outside.csv").string(), (connect / ".." / "outside.csv").string(),
                                   (connect / "link.csv").string(), connect.string(), "copy.csv/"};
    for (const std::string& path : refused) {
        engine->sendInfoOver(request({"-file", path}));
        platform::RunLoop::main().drain();
        engine->emptyQueNow();
        EXPECT_EQ(lastResult(), "error: File has to be in ~/AmbrelConnect/") << path;
    }
    EXPECT_EQ(document(), nullptr);
    engine->sendInfoOver(request({"-file", (connect / "copy.csv").string()}));
    platform::RunLoop::main().drain();
    engine->emptyQueNow();
    EXPECT_EQ(lastResult(), "Opened the file");
    EXPECT_NE(column("v"), nullptr);
    // Typed in the stream, a full path stays refused.
    EXPECT_EQ(resultOf("open " + (connect / "copy.csv").string()), "error: File has to be in ~/AmbrelConnect/");
}

TEST_F(Fixture, ConnectorRequestQueuesCommandsAndOpensBlocks) {
    engine->sendInfoOver(request({"-append", "\"x\"", "-atomic", "new file", "new data column x"}));
    platform::RunLoop::main().drain();
    engine->emptyQueNow();
    // The append entry ran before the file existed; the block stays open for the data.
    EXPECT_EQ(results(), (std::vector<std::string>{"error: Need to create or open a file before appending data.",
                                                   "Created a new file", "Created a new column"}));
    EXPECT_EQ(engine->listOfCommandsAndResults()[0].command, std::nullopt);
    send("4\n5\n*end*\n");
    EXPECT_EQ(lastResult(), "appended x with 2 lines");
    EXPECT_EQ(cells(*column("x")), (std::vector<std::string>{"4", "5"}));
    // "-append" followed by an option leaves the list unset.
    engine->sendInfoOver(request({"-append", "-stream"}));
    EXPECT_TRUE(engine->dataIsStreamed());
    platform::PropertyList bad = platform::PropertyList::dictionary();
    bad.set("Arguments", platform::PropertyList::string("not a list"));
    VQMessageCenter::resetForTesting();
    engine->sendInfoOver(bad);
    EXPECT_EQ(engine->queueLength(), 0u);
}

// A client that goes in the middle of a streamed block has what it sent
// queued as the block's last part, its unterminated line too.
TEST_F(Fixture, ClientThatGoesMidStreamedBlockHasItsLastLineQueued) {
    send("stream on\nnew file\nnew data column x\nappend x\n1\n2");
    engine->setOutputCallback(nullptr);
    platform::RunLoop::main().drain();
    engine->emptyQueNow();
    EXPECT_EQ(cells(*column("x")), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(engine->currentlyReceivingData());
    // The next lines are commands again.
    EXPECT_EQ(resultOf("clear undo"), "cleared the undo stack.");
}

// Each turn takes what was queued when it began and stops at the first entry
// that ends more than a second after it began; the next turn waits 0.1 s.
TEST_F(Fixture, ExecutionTurnsAreThrottled) {
    platform::RunLoop::TestClock clock;
    double t = 0;
    // Every look at the clock finds 0.4 s more: each entry takes that long.
    engine->setClockForTesting([&t] { return t += 0.4; });
    for (int i = 0; i < 5; ++i) engine->newDataAvailable("echo " + std::to_string(i) + "\n");
    platform::RunLoop::main().drain();
    EXPECT_EQ(out(), "012");
    EXPECT_EQ(engine->queueLength(), 2u);
    clock.advance(std::chrono::milliseconds(50));
    EXPECT_EQ(out(), "012");
    clock.advance(std::chrono::milliseconds(60));
    EXPECT_EQ(out(), "01234");
    EXPECT_EQ(engine->queueLength(), 0u);
}

// What arrives on a descriptor is read on the engine's own thread and runs on
// the main thread; the output descriptor gets exactly the echoed bytes.
TEST(StreamingDescriptors, StandardInputAndOutputCarryExactBytes) {
    int in[2], outPipe[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(outPipe), 0);
    auto engine = KRStreamingCommunication::create(KRStreamingCommunication::kStandardInName);
    engine->start();
    engine->startOutput(outPipe[1]);
    engine->connectToInput(in[0]);
    const std::string stream = "echo a\xC3\xA9\n\xff\xfe bad\n\x01" "bc\xEF\x9C\x82x\x05" "d\r\necho \n";
    ASSERT_EQ(::write(in[1], stream.data(), stream.size()), ssize_t(stream.size()));
    ::close(in[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!engine->inputEnded() || engine->listOfCommandsAndResults().size() < 3) &&
           std::chrono::steady_clock::now() < deadline)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
    engine->flushOutput();
    engine->stop();
    ::close(outPipe[1]);
    std::string written;
    char buffer[256];
    for (ssize_t n; (n = ::read(outPipe[0], buffer, sizeof buffer)) > 0;) written.append(buffer, size_t(n));
    ::close(outPipe[0]);
    ::close(in[0]);
    // The line that is not UTF-8 is dropped; "\x01" moves to the line's start,
    // U+F702 one left, "\x05" to the end: "bxcd" is an undefined command, and
    // so is "echo " once trimmed.
    EXPECT_EQ(written, "a\xC3\xA9");
    ASSERT_EQ(engine->listOfCommandsAndResults().size(), 3u);
    EXPECT_EQ(engine->listOfCommandsAndResults()[1].command, "bxcd");
    EXPECT_TRUE(engine->inputEnded());
}

// The client's callback goes away on the connection's thread while data
// arrive on the engine's: the streamed block is closed under the queue lock,
// so every line ends up either in the column or as a command line.
TEST_F(Fixture, CallbackRemovedWhileDataArriveLosesNoLine) {
    send("stream on\nnew file\nnew data column x\n");
    engine->start();
    constexpr int kLines = 3000;
    engine->engineLoop().perform([this] { engine->newDataAvailable("append x\n"); });
    std::thread feeder([this] {
        for (int i = 1; i <= kLines; ++i) {
            // Now and then the block is ended and opened again, so that there is one to close.
            const std::string bytes = i % 100 == 0 ? "7\n*end*\nappend x\n" : "7\n";
            engine->engineLoop().perform([this, bytes] { engine->newDataAvailable(bytes); });
        }
    });
    for (int i = 0; i < 300; ++i) {
        engine->setOutputCallback([](const std::string&) {});
        engine->setOutputCallback(nullptr);
    }
    feeder.join();
    engine->waitUntilDoneWithInputQue();
    engine->newDataAvailable("*end*\n");
    platform::RunLoop::main().drain();
    engine->emptyQueNow();
    size_t asCommands = 0;
    for (const auto& r : engine->listOfCommandsAndResults()) asCommands += r.command == "7";
    const std::vector<std::string> values = cells(*column("x"));
    EXPECT_EQ(values.size() + asCommands, size_t(kLines));
    EXPECT_EQ(std::count(values.begin(), values.end(), "7"), std::ptrdiff_t(values.size()));
}
