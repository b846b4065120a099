/*
 * Exercises a value that stands for a folder and unpacks archives into it, from normal use to
 * hostile or oversized archives. Unpacking is asynchronous: uncompressFileDelegate starts it, and
 * the delegate hears of the end only while the main run loop is being run, so each test pumps the
 * loop before it looks at results. The folder is deleted with the last reference to its value if
 * the value owns it, and the recorder holds such a reference after the callback. Real archives are
 * built with command line tools from a small source tree that the fixture creates anew for each
 * test.
 */
#include "shared/Variables/0D/FileName/VQContainerFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Archive/Archive.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

namespace fs = std::filesystem;
using namespace container_test;

namespace {

struct Recorder : VQUncompressDelegate {
    int calls = 0;
    std::shared_ptr<VQContainerFolder> folder;
    // Keeping the folder lets a test compare it with the one it started from, but it also keeps
    // the value alive. Tests that expect the folder to vanish must reset this member as well as
    // their own pointer.
    void finishedCompressingFileInside(std::shared_ptr<VQContainerFolder> f) override {
        ++calls;
        folder = std::move(f);
    }
};

// Runs the main loop until the recorder was told, or a few seconds passed.
void waitFor(const Recorder& recorder) {
    // The deadline keeps a callback that does not come from hanging the run; the caller's check of
    // calls then fails instead. A steady clock is used so that a change of the system time cannot
    // shorten or stretch the wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (recorder.calls == 0 && std::chrono::steady_clock::now() < until)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
}

// The command goes through the shell, so callers can chain steps with "&&", and a step that fails
// makes the whole result false.
bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

class VQContainerFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearMessages();
        VQTemporaryArea::initializeTemporary();
        source_ = ambrel_test::freshDir("unpack-source");
        // The subfolder makes every archive of this tree carry a nested path, so unpacking has to
        // create folders and not only files.
        fs::create_directories(source_ / "sub");
        std::ofstream(source_ / "a.txt") << "alpha";
        std::ofstream(source_ / "sub" / "b.txt") << "beta";
    }
    fs::path source_;
};

}  // namespace

TEST_F(VQContainerFolderTest, UnpacksZipAndTarArchivesMadeByTheTools) {
    struct Case {
        const char* archive;
        std::string command;
    } cases[] = {
        {"made.zip", "cd '" + source_.string() + "' && zip -qr ../made.zip a.txt sub"},
        {"made.tar", "cd '" + source_.string() + "' && tar -cf ../made.tar a.txt sub"},
        {"made.tar.gz", "cd '" + source_.string() + "' && tar -czf ../made.tar.gz a.txt sub"},
    };
    for (const auto& c : cases) {
        fs::path archive = source_.parent_path() / c.archive;
        // zip adds to an archive that already exists, so one left from an earlier run could bring
        // stale entries into the result.
        fs::remove(archive);
        ASSERT_TRUE(run(c.command)) << c.command;
        auto path = VQContainerFileName::checkOutTemporaryFolder();
        ASSERT_TRUE(path);
        auto folder = VQContainerFolder::createWithTemporaryFolder(*path);
        auto recorder = std::make_shared<Recorder>();
        folder->uncompressFileDelegate(archive.string(), recorder);
        waitFor(*recorder);
        ASSERT_EQ(recorder->calls, 1) << c.archive;
        EXPECT_EQ(recorder->folder, folder);
        // The list holds only the top level: b.txt does not appear and is checked on disk below
        // through its folder.
        EXPECT_EQ(folder->entries(), (std::vector<std::string>{"a.txt", "sub"})) << c.archive;
        std::ifstream in(fs::path(*path) / "sub" / "b.txt");
        std::string text;
        in >> text;
        EXPECT_EQ(text, "beta") << c.archive;
        EXPECT_EQ(folder->pendingTaskCount(), 0u);
        // Two references are left, one in the recorder and one here. The folder on disk goes only
        // when both are released.
        recorder->folder.reset();
        folder.reset();
        EXPECT_FALSE(fs::exists(*path)) << "a temporary folder goes with its value";
    }
    EXPECT_TRUE(messages().empty());
}

// The long text of the message with this short text; none when there is none.
std::optional<std::string> longTextOf(const std::string& text) {
    // The first match wins. A message without a long text gives an empty string, so it can be told
    // apart from no message at all.
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return e.longDescription().value_or(std::string());
    return std::nullopt;
}

TEST_F(VQContainerFolderTest, RefusedEntriesAreReportedByWhatTheyAre) {
    ASSERT_TRUE(havePython()) << "/usr/bin/python3 is missing: run scripts/install-deps";
    fs::path outside = source_.parent_path() / "escaped.txt";
    fs::remove(outside);
    auto dir = ambrel_test::freshDir("unpack-evil");
    // The archive lies in the folder it is unpacked into, and names itself.
    fs::path archive = dir / "evil.tar";
    // Python writes the tar because ordinary tools refuse or rewrite some of these names. The
    // entries are a parent path, an absolute path, a symbolic link pointing upwards, a FIFO, a
    // character device, the archive's own name and one harmless file. Standing last, fine.txt
    // shows that a refused entry does not stop those after it.
    std::string script =
        "import io,sys,tarfile\n"
        "t=tarfile.open(sys.argv[1],'w')\n"
        "def add(name,data=b'',kind=tarfile.REGTYPE):\n"
        "  i=tarfile.TarInfo(name); i.type=kind; i.size=len(data); t.addfile(i,io.BytesIO(data))\n"
        "add('../escaped.txt',b'out')\n"
        "add('/tmp/ambrel-absolute-escape.txt',b'abs')\n"
        "l=tarfile.TarInfo('link'); l.type=tarfile.SYMTYPE; l.linkname='../../..'; t.addfile(l)\n"
        "add('pipe',kind=tarfile.FIFOTYPE)\n"
        "add('tty',kind=tarfile.CHRTYPE)\n"
        "add('evil.tar',b'replaced')\n"
        "add('fine.txt',b'ok')\n"
        "t.close()\n";
    std::ofstream(source_ / "evil.py") << script;
    ASSERT_TRUE(run("/usr/bin/python3 '" + (source_ / "evil.py").string() + "' '" + archive.string() + "'"));
    // Taken before unpacking: the entry named evil.tar carries only 8 bytes, so writing it over
    // the archive would change this size.
    auto size = fs::file_size(archive);
    auto folder = VQContainerFolder::createWithFolderDeleteWhenReleased(dir.string(), true);
    auto recorder = std::make_shared<Recorder>();
    folder->uncompressFileDelegate(archive.string(), recorder);
    waitFor(*recorder);
    ASSERT_EQ(recorder->calls, 1);
    // The evil.tar listed here is the archive that already lay in the folder, not the entry of the
    // same name.
    EXPECT_EQ(folder->entries(), (std::vector<std::string>{"evil.tar", "fine.txt"}));
    EXPECT_EQ(fs::file_size(archive), size) << "the archive was not replaced";
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists("/tmp/ambrel-absolute-escape.txt"));
    const std::string prefix = "Archive " + archive.string() + ": ";
    EXPECT_EQ(longTextOf("Refused to unpack entries that would land outside the folder."),
              prefix + "../escaped.txt, /tmp/ambrel-absolute-escape.txt, link");
    EXPECT_EQ(longTextOf("Refused to unpack FIFO entries."), prefix + "pipe");
    EXPECT_EQ(longTextOf("Refused to unpack device entries."), prefix + "tty");
    EXPECT_EQ(longTextOf("Refused to unpack entries that would replace the archive itself."), prefix + "evil.tar");
    // Six entries are refused but four messages appear, because refusals are grouped by reason:
    // the two escaping paths and the link share one text.
    EXPECT_EQ(messages().size(), 4u) << "nothing else is reported";
    recorder->folder.reset();
    folder.reset();
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(VQContainerFolderTest, ArchivePastTheLimitsIsRefusedAndLeavesNothing) {
    ASSERT_TRUE(run("cd '" + source_.string() + "' && rm -f ../limited.zip && zip -qr ../limited.zip a.txt sub"));
    fs::path archive = source_.parent_path() / "limited.zip";
    platform::Settings::setNumber(platform::Archive::kMaxEntriesSetting, 2);  // the zip has a.txt, sub/ and sub/b.txt
    auto dir = ambrel_test::freshDir("unpack-limited");
    auto folder = VQContainerFolder::createWithFolderDeleteWhenReleased(dir.string(), false);
    auto recorder = std::make_shared<Recorder>();
    folder->uncompressFileDelegate(archive.string(), recorder);
    waitFor(*recorder);
    // The limit outlives this test unless it is reset. That happens after the wait, since the
    // unpack needs the limit, and before the next ASSERT, which could leave the test early.
    platform::Settings::resetForTesting();
    ASSERT_EQ(recorder->calls, 1);
    EXPECT_TRUE(folder->entries().empty());
    // The first two entries would fit the limit of 2, yet nothing of them may remain: the archive
    // is refused as a whole.
    EXPECT_TRUE(fs::is_empty(dir));
    auto text = longTextOf("Refused to unpack an archive that is larger than the unpacking limits allow.");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(archive.string() + ": The archive has more than the allowed 2 entries"), std::string::npos)
        << *text;
    EXPECT_NE(text->find(platform::Archive::kMaxEntriesSetting), std::string::npos) << *text;
}

TEST_F(VQContainerFolderTest, UnsupportedEndingNeverCallsTheDelegate) {
    auto dir = ambrel_test::freshDir("unpack-rar");
    auto folder = VQContainerFolder::createWithFolderDeleteWhenReleased(dir.string(), false);
    auto recorder = std::make_shared<Recorder>();
    folder->uncompressFileDelegate((dir / "archive.rar").string(), recorder);
    // There is no callback to wait for, so the loop runs for a fixed 50 ms to give a wrongly sent
    // one the chance to arrive.
    platform::RunLoop::main().drain(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder->calls, 0);
    EXPECT_TRUE(received("Unsupported ending"));
    folder.reset();
    EXPECT_TRUE(fs::exists(dir)) << "a folder the value does not own stays";
}

TEST_F(VQContainerFolderTest, ReleasingWhileAnUnpackIsPendingReportsDanglingTasks) {
    ASSERT_TRUE(run("cd '" + source_.string() + "' && rm -f ../pending.zip && zip -qr ../pending.zip a.txt"));
    auto dir = ambrel_test::freshDir("unpack-pending");
    auto folder = VQContainerFolder::createWithFolderDeleteWhenReleased(dir.string(), true);
    auto recorder = std::make_shared<Recorder>();
    folder->uncompressFileDelegate((source_.parent_path() / "pending.zip").string(), recorder);
    folder.reset();  // before the main loop saw the end of the task
    EXPECT_TRUE(received("Dangling tasks"));
    // Whatever the unfinished task still posts is delivered now, after its folder value is gone.
    // The recorder is still alive, so a count of 0 shows that the notice was dropped and not
    // merely left without a receiver.
    platform::RunLoop::main().drain(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder->calls, 0);
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(VQContainerFolderTest, ContentListFollowsTheFolder) {
    auto folder = VQContainerFolder::createWithFolderDeleteWhenReleased(source_.string(), false);
    // The source folder holds files, but wrapping it does not read them; the list stays empty
    // until something is added or refreshed.
    EXPECT_TRUE(folder->entries().empty());
    // The name is taken on trust, as no file x exists. The refresh below rebuilds the list from
    // disk, and x disappears from it.
    folder->addedFileName("x");
    EXPECT_EQ(folder->entries(), (std::vector<std::string>{"x"}));
    folder->refreshContent();
    EXPECT_EQ(folder->entries(), (std::vector<std::string>{"a.txt", "sub"}));
    EXPECT_EQ(VQContainerFolder::createWithTemporaryFolder(std::string()), nullptr);
}
