/*
 * Exercises VQTemporaryArea on the real file system: the directory each process gets, the pools
 * that hand out file and folder names, and the removal of directories left behind by other
 * processes. The pool tests share a fixture that resets the static state and makes a new directory
 * first, so expected names count from F0 and D0. The orphan tests build their own folder tree
 * around one live foreign process and one that has ended; one passes the tree to findOrphans, the
 * other points XDG_DATA_HOME at it. The replaced operator new and delete feed a counter that the
 * heap test compares between rounds.
 */
#include "shared/Support/Errors/VQTemporaryArea.h"

#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Threads/Thread.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

extern char** environ;

// Every operator new and delete of the program counted, to see what a piece
// of work leaves on the heap (libFuzzer counts allocations the same way).
namespace {
// Goes up by one for a successful new and down by one for a delete of a non-null pointer. Only
// differences between two readings mean anything, because the test framework's own blocks are
// counted too.
std::atomic<long> tLiveAllocations{0};
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// The library's default array forms forward to this operator, so they are counted as well. A
// request for zero bytes asks malloc for one, because malloc(0) may return null and that would be
// taken for running out of memory.
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    tLiveAllocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}
// Forwards to the throwing form, so the block is counted once there and a failure becomes null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    // Deleting null has no matching new; counting it would pull the balance down.
    if (!p) return;
    tLiveAllocations.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

namespace {

namespace fs = std::filesystem;

// Replaces what the file held before. The stream closes on return, so the text can be read back at
// once.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that cannot be opened reads as an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Marks a file immutable (not even its owner can delete it); false where the
// file system or the process's rights do not allow it.
bool setImmutable(const std::string& path, bool on) {
    // Read-only is enough for the ioctl calls, and an immutable file could not be opened for
    // writing when the flag has to be cleared again.
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Changes one bit of the flags just read, so the file's other attributes survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Gives field 22 of /proc/<pid>/stat, the start time, which tells two processes apart that had the
// same id one after the other.
std::string processStartTime(pid_t pid) {
    std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    // The second field is the program name in parentheses and may itself contain spaces or
    // parentheses, so splitting starts after the last one. With no text at all, npos + 1 wraps to
    // 0 and the result is empty.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    // The first word after the name is field 3, so twenty reads end on field 22, which stays in
    // the variable.
    for (int k = 3; k <= 22; ++k) fields >> field;
    return field;
}

// Each test works in a fresh temporary directory with fresh pools.
class VQTemporaryAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().drain();
        VQMessageCenter::resetForTesting();
        // The reset has to precede initializeTemporary, so that a new directory is made and
        // numbering starts again at 0.
        VQTemporaryArea::resetForTesting();
        VQTemporaryArea::initializeTemporary();
        dir = VQTemporaryArea::nameOfGlobalTemporaryDirectory();
    }
    void TearDown() override {
        VQTemporaryArea::removeTemporaryDirectory();
        // Leftover directories are removed on a detached thread; waiting here keeps that work from
        // running into the next test.
        platform::Thread::waitForDetached();
    }
    std::vector<std::string> messageTexts() {
        std::vector<std::string> texts;
        for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            texts.push_back(e.shortDescription());
        return texts;
    }
    std::string dir;
};

TEST_F(VQTemporaryAreaTest, ProcessDirectoryLayout) {
    EXPECT_TRUE(VQTemporaryArea::hasBeenInitialized());
    EXPECT_EQ(fs::path(dir).parent_path(), fs::path(VQTemporaryArea::filesAndFoldersFolder()));
    EXPECT_EQ(fs::path(dir).parent_path().parent_path().filename(), "org.ambrel.ambrel");
    for (const char* sub : {"", "/TF", "/TD"}) {
        struct stat st;
        ASSERT_EQ(::stat((dir + sub).c_str(), &st), 0) << sub;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask keeps the permission bits with setuid, setgid and sticky and drops the file
        // type, so any access for group or others fails the check.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << sub;
    }
    // The file holds the bare decimal id, without a newline.
    EXPECT_EQ(readText(dir + "/pid"), std::to_string(::getpid()));
    EXPECT_EQ(VQTemporaryArea::nameOfGlobalTemporaryDirectory(), dir);  // made once
}

TEST_F(VQTemporaryAreaTest, FileNamesAreCheckedOutAndReusedFirstInFirstOut) {
    std::string f0 = VQTemporaryArea::checkOutTemporaryName();
    std::string f1 = VQTemporaryArea::checkOutTemporaryName();
    EXPECT_EQ(f0, dir + "/TF/F0");
    EXPECT_EQ(f1, dir + "/TF/F1");
    EXPECT_FALSE(fs::exists(f0));  // the file is not created

    writeText(f1, "data");
    EXPECT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFile(f1));
    EXPECT_FALSE(fs::exists(f1));
    // Already deleted: the name still goes back.
    EXPECT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFile(f0));
    // f1 was handed back before f0 and so comes out first. Once both are taken the pool is empty
    // and the numbering goes on with F2.
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), f1);
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), f0);
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), dir + "/TF/F2");
    EXPECT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFile(std::nullopt));
}

// A file name checked out and handed back again and again, with a few names
// waiting in the pool, leaves as many allocations alive as it found every
// time: the pool keeps its storage, so no round leaves memory for a later
// one to free.
TEST_F(VQTemporaryAreaTest, NamesGoingRoundThePoolLeaveTheHeapAsItWas) {
    platform::Thread::waitForDetached();  // the leftovers' removal allocates too
    std::vector<std::string> waiting;
    for (int i = 0; i < 5; ++i) waiting.push_back(VQTemporaryArea::checkOutTemporaryName());
    for (const auto& name : waiting) ASSERT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFile(name));
    waiting.clear();
    auto round = [] {
        std::string name = VQTemporaryArea::checkOutTemporaryName();
        EXPECT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFile(name));
    };
    // Warm-up rounds, so that storage which grows once and is then kept has its final size before
    // the count is taken.
    for (int i = 0; i < 64; ++i) round();
    const long before = tLiveAllocations.load();
    int changed = 0;
    for (int i = 0; i < 1000; ++i) {
        round();
        // Compared after each round and not just at the end, since a block left by one round and
        // freed by a later one would cancel out.
        if (tLiveAllocations.load() != before) ++changed;
    }
    EXPECT_EQ(changed, 0) << "rounds after which another number of allocations was alive than before them";
    // Still first in, first out: the five names come back in the order they went in.
    std::vector<std::string> order;
    // A round moves the front name to the back. After 64 + 1000 rounds, 1064 mod 5 = 4, the pool
    // starts at F4, followed by F0 to F3; hence the order is recorded here and not written out.
    for (int i = 0; i < 5; ++i) order.push_back(VQTemporaryArea::checkOutTemporaryName());
    for (const auto& name : order) EXPECT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFile(name));
    for (const auto& name : order) EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), name);
}

TEST_F(VQTemporaryAreaTest, ExtensionsAndCompanionFiles) {
    std::string withExtension = VQTemporaryArea::checkOutTemporaryNameWithExtension("tar.gz");
    EXPECT_EQ(withExtension, dir + "/TF/F0.tar.gz");
    writeText(withExtension, "x");
    writeText(dir + "/TF/F0.tar.idx", "companion");
    writeText(dir + "/TF/F0.other", "not a companion");
    // A companion's name swaps the last extension only: F0.tar.gz gives F0.tar.idx. The ending
    // "missing" has no file, which does not turn the result into a failure.
    EXPECT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFileAdditionalEndings(withExtension, {"idx", "missing"}));
    EXPECT_FALSE(fs::exists(withExtension));
    EXPECT_FALSE(fs::exists(dir + "/TF/F0.tar.idx"));
    EXPECT_TRUE(fs::exists(dir + "/TF/F0.other"));
    // The bare name went back to the pool.
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), dir + "/TF/F0");
}

TEST_F(VQTemporaryAreaTest, ReturningANameNeverCheckedOutChangesNothing) {
    // F7 has the right form but was not checked out. The last check shows that it did not enter
    // the pool either, as F0 comes next.
    EXPECT_FALSE(VQTemporaryArea::stoppedUsingTemporaryFile(dir + "/TF/F7"));
    std::string outside = dir + "/elsewhere";
    writeText(outside, "keep");
    EXPECT_FALSE(VQTemporaryArea::stoppedUsingTemporaryFile(outside));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), dir + "/TF/F0");
}

TEST_F(VQTemporaryAreaTest, FoldersAreMadeReturnedAndReused) {
    auto d0 = VQTemporaryArea::checkOutTemporaryFolder();
    ASSERT_TRUE(d0);
    EXPECT_EQ(*d0, dir + "/TD/D0");
    EXPECT_TRUE(fs::is_directory(*d0));
    writeText(*d0 + "/inside", "x");
    fs::create_directories(*d0 + "/deep/er");
    // Handing a folder back deletes it with its contents, nested folders included; the next
    // checkout makes it again, empty.
    VQTemporaryArea::stoppedUsingTemporaryFolder(*d0);
    EXPECT_FALSE(fs::exists(*d0));
    auto again = VQTemporaryArea::checkOutTemporaryFolder();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *d0);
    EXPECT_TRUE(fs::is_empty(*again));

    VQTemporaryArea::stoppedUsingTemporaryFolder(dir + "/TD/D9");
    VQTemporaryArea::stoppedUsingTemporaryFolder(std::nullopt);
    // Exactly one message: the unknown D9 is reported, the absent name is ignored.
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Internal error for conversion: Trying to hand back an invalid folder."}));
}

TEST_F(VQTemporaryAreaTest, AFolderThatCannotBeMadeIsReportedAndItsNameNotReused) {
    // "TD" replaced by a plain file: no folder can be made inside it.
    fs::remove_all(dir + "/TD");
    writeText(dir + "/TD", "in the way");
    EXPECT_FALSE(VQTemporaryArea::checkOutTemporaryFolder());
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{
                  "Internal error: Could not create a temporary folder - " + dir + "/TD/D0",
                  "Could not create a temporary folder, check to make sure that the /var/tmp/ directory is writeable."}));
    fs::remove(dir + "/TD");
    fs::create_directory(dir + "/TD");
    // The failed checkout used up two names, D0 and D1, although its message names just D0.
    // Neither went back to the pool, so D2 follows.
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryFolder(), std::optional<std::string>(dir + "/TD/D2"));
}

TEST_F(VQTemporaryAreaTest, NamesWhoseDeletionFailsAreNotHandedOutAgain) {
    auto folder = *VQTemporaryArea::checkOutTemporaryFolder();
    writeText(folder + "/stuck", "x");
    std::string file = VQTemporaryArea::checkOutTemporaryName();
    writeText(file, "x");
    // Whatever happens below, the files must become deletable again.
    struct Release {
        std::vector<std::string> paths;
        // Runs on the skip and on a failed check as well. Files left immutable would keep TearDown
        // from removing the directory.
        ~Release() {
            for (const auto& p : paths) setImmutable(p, false);
        }
    } release{{folder + "/stuck", file}};
    // Setting the flag needs a special privilege and a file system that supports it. If just the
    // first call succeeds, the release object undoes it.
    if (!setImmutable(folder + "/stuck", true) || !setImmutable(file, true))
        GTEST_SKIP() << "cannot make files undeletable here";

    VQTemporaryArea::stoppedUsingTemporaryFolder(folder);
    // True although the file is still there: the result says that the name was checked out, and
    // the failed deletion is told through a message.
    EXPECT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFile(file));
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Internal Error: Could not remove a temporary folder",
                                                        "Internal: Could not delete the file \"F0\"."}));
    // Index 1 is the file's message, because the folder was handed back first.
    EXPECT_EQ(*VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages()[1].longDescription(),
              "When returning a temporary file, Could not delete the file \"" + file + "\".");
    // D0 and F0 are held back, so the next numbers are handed out.
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryFolder(), std::optional<std::string>(dir + "/TD/D1"));
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), dir + "/TF/F1");
    // The name stays checked out: handing it back again works once the file can go.
    setImmutable(folder + "/stuck", false);
    setImmutable(file, false);
    EXPECT_TRUE(VQTemporaryArea::stoppedUsingTemporaryFile(file));
    // F1 is still checked out, and F0 has just entered the pool, so F0 is the one that comes back.
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), file);
}

TEST_F(VQTemporaryAreaTest, SizeOfDirectory) {
    auto d = *VQTemporaryArea::checkOutTemporaryFolder();
    writeText(d + "/a", std::string(100, 'a'));
    fs::create_directories(d + "/sub/sub");
    writeText(d + "/sub/sub/b", std::string(23, 'b'));
    // 100 + 23 bytes: files are counted at any depth, while the folders themselves add nothing.
    EXPECT_EQ(VQTemporaryArea::sizeOfDirectory(d), 123u);
    EXPECT_EQ(VQTemporaryArea::sizeOfDirectory(d + "/missing"), 0u);
    // Compares addresses: two different paths share one lock object.
    EXPECT_EQ(&VQTemporaryArea::inputLockForPath("/a"), &VQTemporaryArea::inputLockForPath("/b"));
}

TEST_F(VQTemporaryAreaTest, InitializeRemakesAMissingDirectory) {
    VQTemporaryArea::removeTemporaryDirectory();
    EXPECT_FALSE(fs::exists(dir));
    VQTemporaryArea::resetForTesting();
    VQTemporaryArea::initializeTemporary();
    std::string again = VQTemporaryArea::nameOfGlobalTemporaryDirectory();
    EXPECT_TRUE(fs::is_directory(again + "/TF"));
    EXPECT_TRUE(fs::is_directory(again + "/TD"));
    EXPECT_EQ(VQTemporaryArea::checkOutTemporaryName(), again + "/TF/F0");
    dir = again;
}

// Folders of earlier runs: which ones are orphans.
class VQTemporaryOrphanTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = ambrel_test::freshDir("orphans");
        // A live process of another program.
        const char* argv[] = {"sleep", "60", nullptr};
        // Sleeps far longer than a test takes, so its id stays valid until TearDown kills and
        // reaps it.
        ASSERT_EQ(::posix_spawn(&sleeper, "/bin/sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        // A process id that no longer runs.
        dead = ::fork();
        // The child leaves through _exit, which skips exit handlers and the rest of the test run.
        // The parent then reaps it, since an unreaped child would keep its id in existence.
        if (dead == 0) ::_exit(0);
        ::waitpid(dead, nullptr, 0);
    }
    void TearDown() override {
        ::kill(sleeper, SIGKILL);
        ::waitpid(sleeper, nullptr, 0);
        fs::remove_all(base);
    }
    // Builds a directory as a process would leave it: "pid" holds the process id, "process" the
    // start time. An absent value means that the file is not written.
    fs::path folder(const std::string& name, std::optional<std::string> pid,
                    std::optional<std::string> marker = std::nullopt) {
        fs::path path = base / name;
        fs::create_directories(path / "TF");
        if (pid) writeText(path / "pid", *pid);
        if (marker) writeText(path / "process", *marker);
        return path;
    }
    fs::path base;
    pid_t sleeper = 0;
    pid_t dead = 0;
};

TEST_F(VQTemporaryOrphanTest, WhichFoldersAreOrphans) {
    std::string self = std::to_string(::getpid());
    // The id is alive but belongs to another program, so the folder counts as an orphan.
    folder("OtherProgram", std::to_string(sleeper));
    folder("DeadProcess", std::to_string(dead));
    folder("NoPidFile", std::nullopt);
    folder("GarbagePid", std::string("not a number"));
    folder("ReusedPid", self, std::string("1"));  // our id, but another process's start time
    folder("StartingUp", self);                    // no marker: the same program counts
    folder("RunningInstance", self, processStartTime(::getpid()));
    // Same contents as RunningInstance; this one is also the name passed to findOrphans as the
    // caller's own.
    folder("Own", self, processStartTime(::getpid()));
    // Has no pid file, just like NoPidFile, yet is not reported; the leading dot makes the
    // difference.
    folder(".NewProcess", std::nullopt);           // being made right now
    writeText(base / "PlainFile", "stays");

    auto orphans = VQTemporaryArea::findOrphans(base.string(), "Own");
    std::vector<std::string> names;
    for (const auto& o : orphans) names.push_back(fs::path(o).filename().string());
    // Directory listings come in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DeadProcess", "GarbagePid", "NoPidFile", "OtherProgram", "ReusedPid"}));
}

TEST_F(VQTemporaryOrphanTest, MakingTheDirectoryRemovesOrphansInTheBackground) {
    auto dataHome = base / "data";
    // The same layout that the area builds below XDG_DATA_HOME, so these folders become neighbours
    // of the directory made later.
    auto filesAndFolders = dataHome / "org.ambrel.ambrel" / "FilesAndFolders";
    fs::create_directories(filesAndFolders);
    auto orphan = filesAndFolders / "Orphan";
    fs::create_directories(orphan / "TD" / "D0");
    writeText(orphan / "pid", std::to_string(sleeper));
    ::chmod((orphan / "TD").c_str(), 0500);  // removal opens it up
    auto keep = filesAndFolders / "Running";
    fs::create_directories(keep);
    writeText(keep / "pid", std::to_string(::getpid()));
    // With our own id and matching start time the folder looks like a running instance and has to
    // survive.
    writeText(keep / "process", processStartTime(::getpid()));
    writeText(filesAndFolders / "note", "plain file");

    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    std::string savedValue = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    VQTemporaryArea::resetForTesting();
    // Whoever asked to hear of it is told once the leftovers are gone.
    std::atomic<int> told{0};
    // Recorded inside the callback, as looking afterwards could not show that the removal came
    // before the call. Atomic, since the callback may run on another thread.
    std::atomic<bool> orphanGoneWhenTold{false};
    VQTemporaryArea::setOrphanCheckCallback([&] {
        orphanGoneWhenTold = !fs::exists(orphan);
        ++told;
    });
    // Asking for the name makes the directory and starts the removal of orphans.
    std::string made = VQTemporaryArea::nameOfGlobalTemporaryDirectory();
    // Has to come before the checks, and before the locals that the callback captures by reference
    // go out of scope.
    EXPECT_TRUE(platform::Thread::waitForDetached());
    EXPECT_EQ(told.load(), 1);
    EXPECT_TRUE(orphanGoneWhenTold.load());
    EXPECT_EQ(fs::path(made).parent_path(), filesAndFolders);
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_TRUE(fs::exists(keep));
    EXPECT_TRUE(fs::exists(filesAndFolders / "note"));
    EXPECT_TRUE(fs::exists(made + "/TF"));

    VQTemporaryArea::removeTemporaryDirectory();
    EXPECT_FALSE(fs::exists(made));
    // A variable that was unset before is removed again and not left behind as an empty one.
    if (saved)
        ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // Drops the state tied to the temporary data home, so that a later test starts from the
    // restored environment.
    VQTemporaryArea::resetForTesting();
}

}  // namespace
