/*
 * Checks an input that holds a file path, watches the file for changes and keeps a path control in
 * step with the path. Watching is tested on real files in a fresh folder, with events() reading
 * the pending file events and then moving a test clock so that the delayed report falls due. The
 * other tests drive the path control and the open panel as a user would, or restore a stored form,
 * and look at the path, the owner's change count and the undo steps.
 */
#include "app/Settings/InputControllers/KRFileInputController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/RunLoop/RunLoop.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {
// An existing file is truncated and rewritten in place, so it keeps its file number; the temporary
// stream is closed before the function returns, so the size on disk is final by then.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct FileInput : app_test::Fixture {
    // The main loop outlives a test, so what earlier tests left in it is run off first.
    FileInput() { platform::RunLoop::main().drain(); }
    // File events are read as they come; their report waits a second of the loop's time.
    void events(platform::RunLoop::Clock::duration time) {
        // The order matters: reading an event starts the one-second wait, and advancing the clock
        // first would leave that wait still whole.
        platform::RunLoop::main().drain();
        clock.advance(time);
    }
    platform::RunLoop::TestClock clock;
    fs::path dir = ambrel_test::freshDir("file-input");
    std::shared_ptr<platform::PathControl> control = std::make_shared<platform::PathControl>();
};
}  // namespace

TEST_F(FileInput, TheFileChangingSizeOrBeingReplacedIsReportedOnceANeighbourIsNot) {
    const fs::path file = dir / "data.mat";
    writeFile(file, "abc");
    writeFile(dir / "neighbour.txt", "n");
    auto input = connect(std::make_shared<KRFileInputController>(), "File");
    input->changeThePath(file.string());
    EXPECT_TRUE(input->isWatching());
    EXPECT_EQ(input->fileSize(), 3u);
    EXPECT_NE(input->fileNumber(), 0u);
    EXPECT_EQ(owner->changes, 0) << "setting the path is not a change";

    writeFile(dir / "neighbour.txt", "touched, longer");
    events(2s);
    EXPECT_EQ(owner->changes, 0) << "the watched file kept its number and size";

    writeFile(file, "abcdef");  // rewritten in place with a new size
    // The two calls split the second: 999 ms is too early, one more millisecond completes it.
    events(999ms);
    EXPECT_EQ(owner->changes, 0) << "reported once the second has passed";
    events(1ms);
    EXPECT_EQ(owner->changes, 1);
    EXPECT_EQ(input->fileSize(), 6u) << "renewed after the report";
    writeFile(dir / "neighbour.txt", "again");
    events(2s);
    EXPECT_EQ(owner->changes, 1) << "one change is reported once";

    const uint64_t oldNumber = input->fileNumber();
    // Both files exist at this moment, so they cannot share a number; with six bytes each, the
    // number is the one difference the input can go by.
    writeFile(dir / "replacement", "ABCDEF");  // the same size, a new file
    fs::rename(dir / "replacement", file);
    events(1s);
    EXPECT_EQ(owner->changes, 2);
    EXPECT_NE(input->fileNumber(), oldNumber);
}

TEST_F(FileInput, AMissingFileIsWatchedForAndAnUnwatchableFolderIsReported) {
    auto input = connect(std::make_shared<KRFileInputController>(), "File");
    input->changeThePath((dir / "later.qxbin").string());
    // Zero for number and size stands for no file, so the one-byte file written next differs in
    // both.
    EXPECT_EQ(input->fileNumber(), 0u);
    EXPECT_EQ(input->fileSize(), 0u);
    writeFile(dir / "later.qxbin", "x");
    events(1s);
    EXPECT_EQ(owner->changes, 1) << "its appearance is a change";

    // A path is data: what a shell would run is only a folder name here.
    const std::string hostile = (dir / "$(touch pwned)" / "f.mat").string();
    input->changeThePath(hostile);
    // The folder does not exist, so there is nothing to watch, yet the path is kept as given.
    EXPECT_FALSE(input->isWatching());
    EXPECT_EQ(input->filePath(), hostile);
    EXPECT_TRUE(app_test::received("Changes of a file will not be noticed"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));

    input->changeThePath(std::nullopt);
    EXPECT_FALSE(input->isWatching());
    EXPECT_FALSE(input->hasConnectedUI());
}

TEST_F(FileInput, APathChangeInTheControlIsOneUndoStepThatShowsTheOldPathAgain) {
    writeFile(dir / "a.mat", "1");
    writeFile(dir / "b.mat", "22");
    // The control has a path before it is connected, and the input, still without one, takes it
    // over.
    control->setPath((dir / "a.mat").string());
    auto input = connect(std::make_shared<KRFileInputController>(), "File");
    input->setPathController(control);
    EXPECT_EQ(input->filePath(), (dir / "a.mat").string());

    control->userPicks((dir / "b.mat").string());
    EXPECT_EQ(input->filePath(), (dir / "b.mat").string());
    EXPECT_EQ(input->fileSize(), 2u);
    EXPECT_EQ(owner->changes, 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Change Path");
    // Undo restores both sides, the input's path and the one in the control.
    doc.undo.undo();
    EXPECT_EQ(input->filePath(), (dir / "a.mat").string());
    EXPECT_EQ(control->path(), (dir / "a.mat").string());
    doc.undo.redo();
    EXPECT_EQ(control->path(), (dir / "b.mat").string());

    // Refused: the control shows the path again.
    doc.readOnly = true;
    // userPicks() has already put a.mat into the control, so b.mat must be written back.
    control->userPicks((dir / "a.mat").string());
    EXPECT_EQ(control->path(), (dir / "b.mat").string());
    doc.readOnly = false;
    owner->locked = true;
    control->userPicks((dir / "a.mat").string());
    EXPECT_EQ(input->filePath(), (dir / "b.mat").string());
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
}

TEST_F(FileInput, TheOpenPanelOffersOneDataFileAndIsRefusedOnAReadOnlyDocument) {
    auto input = connect(std::make_shared<KRFileInputController>(), "File");
    input->setPathController(control);
    doc.readOnly = true;
    control->doubleClick();
    EXPECT_EQ(platform::OpenPanel::shownSheet(), nullptr);
    doc.readOnly = false;

    control->doubleClick();
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->allowedFileTypes(), (std::vector<std::string>{"mat", "qxbin"}));
    EXPECT_FALSE(panel->allowsMultipleSelection());
    panel->userCancels();
    EXPECT_EQ(input->filePath(), std::nullopt);
    EXPECT_EQ(doc.undo.undoCount(), 0u);

    control->doubleClick();
    // Two files are handed over although the panel allows one; the first counts. Neither has been
    // written to disk here, so a missing file is no obstacle to choosing it.
    platform::OpenPanel::shownSheet()->userChooses({(dir / "c.qxbin").string(), (dir / "d.qxbin").string()});
    EXPECT_EQ(input->filePath(), (dir / "c.qxbin").string());
    EXPECT_EQ(control->path(), (dir / "c.qxbin").string());
    EXPECT_EQ(owner->changes, 1);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    control->doubleClick();
    platform::OpenPanel::shownSheet()->userChooses({(dir / "c.qxbin").string()});
    EXPECT_EQ(doc.undo.undoCount(), 1u) << "the same path changes nothing";
}

TEST_F(FileInput, RestoringKeepsThePathUnlessATextIsStored) {
    auto input = connect(std::make_shared<KRFileInputController>(), "File");
    input->setPathController(control);
    input->setFromPropertyList(platform::PropertyList::dictionary({{"Path", platform::PropertyList::string("/x/y.mat")}}));
    EXPECT_EQ(input->filePath(), "/x/y.mat");
    EXPECT_EQ(control->path(), "/x/y.mat");
    EXPECT_EQ(input->propertyList({}), platform::PropertyList::dictionary({{"Path", platform::PropertyList::string("/x/y.mat")}}));
    // In turn: no "Path", a number under "Path", a text where a dictionary belongs, and nothing at
    // all.
    for (const auto& kept : {platform::PropertyList::dictionary(),
                             platform::PropertyList::dictionary({{"Path", platform::PropertyList::integer(4)}}),
                             platform::PropertyList::string("/elsewhere"), platform::PropertyList()})
        input->setFromPropertyList(kept);
    EXPECT_EQ(input->filePath(), "/x/y.mat");
    EXPECT_EQ(owner->changes, 0);
    // Without a path the key is left out instead of being stored empty.
    input->changeThePath(std::nullopt);
    EXPECT_FALSE(input->propertyList({}).contains("Path"));
}
