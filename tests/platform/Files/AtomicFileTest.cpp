/*
 * Saves files through AtomicFile and checks that the target holds either the whole earlier version
 * or the whole new one. New bytes go to a temporary file in the target's folder, and commit
 * renames it over the target; without a commit the temporary file is removed. The tests therefore
 * look at the target's content and also at the names in its folder, where a leftover would show.
 * Failures are provoked with markFailed, a file-size limit, impossible paths and targets that are
 * not regular files.
 */
#include "platform/Files/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using file_test::contentsOf;
using file_test::namesIn;
using file_test::put;

// The mask keeps the permission, set-id and sticky bits and drops the file type. The struct starts
// zeroed, so a path that does not exist gives 0.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests do not meet each other's files.
    void SetUp() override { dir = ambrel_test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicFileTest, CommitReplacesTheFileKeepingItsPermissions) {
    const fs::path target = dir / "doc.txt";
    put(target, "earlier");
    ::chmod(target.c_str(), 0640);
    platform::AtomicFile file(target.string());
    ASSERT_TRUE(file.isOpen()) << file.error();
    EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), dir);  // same folder: the rename is atomic
    ASSERT_TRUE(file.write("new ", 4));
    // The stream carries on after the bytes given to write, so the two parts join to "new
    // version". It has its own buffer and must be closed before the commit, or its last bytes
    // could be missing. Closing it leaves the AtomicFile open.
    std::FILE* stream = file.openStream();
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(std::fwrite("version", 1, 7, stream), 7u);
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(contentsOf(target), "earlier");  // nothing shows before the commit
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(contentsOf(target), "new version");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.txt"});

    // A brand-new file gets the usual mode for new files.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(platform::AtomicFile::writeWhole((dir / "fresh.txt").string(), "x", 1));
    // The mask can only be read by setting it, which is why it is set and put back above. With a
    // mask of 022 the expected mode is 0644.
    EXPECT_EQ(modeOf(dir / "fresh.txt"), 0666u & ~mask);
}

TEST_F(AtomicFileTest, ALinkKeepsPointingAtTheSavedFile) {
    put(dir / "real.txt", "old");
    // The link's text is relative, so it is resolved from the link's own folder and not from the
    // working directory.
    fs::create_symlink("real.txt", dir / "link.txt");
    ASSERT_TRUE(platform::AtomicFile::writeWhole((dir / "link.txt").string(), "new", 3));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(contentsOf(dir / "real.txt"), "new");
}

TEST_F(AtomicFileTest, AnUncommittedOrFailedVersionLeavesTheEarlierFileWhole) {
    const fs::path target = dir / "keep.bin";
    put(target, "whole earlier version");
    {
        platform::AtomicFile dropped(target.string());
        ASSERT_TRUE(dropped.write("half", 4));
    }  // goes away without commit
    platform::AtomicFile failed(target.string());
    ASSERT_TRUE(failed.write("half", 4));
    failed.markFailed("the data could not be made");
    EXPECT_FALSE(failed.commit());
    // The reason given to markFailed must survive the refused commit, so that the caller can show
    // it.
    EXPECT_NE(failed.error().find("the data could not be made"), std::string::npos);
    platform::AtomicFile discarded(target.string());
    discarded.write("x", 1);
    discarded.discard();
    EXPECT_FALSE(discarded.commit());
    EXPECT_EQ(contentsOf(target), "whole earlier version");
    // The failed and discarded objects still exist here, so their temporary files must already
    // have gone, without waiting for the destructors.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"keep.bin"});
}

// Each saver writes its own version in pieces while a reader keeps opening
// the file: every read must find one whole version, never a mix, never none.
TEST_F(AtomicFileTest, TwoThreadsSavingOnePathLeaveOneWholeVersion) {
    const fs::path target = dir / "shared.dat";
    // The two versions differ in letter and in length, 24 and 40 pieces of 4096 bytes, so a cut
    // version shows by its size and a mixed one by its letters.
    const size_t sizes[2] = {96 * 1024, 160 * 1024};
    // The file exists before the threads start and matches version A, so a reader that finds
    // nothing has found a fault.
    put(target, std::string(sizes[0], 'A'));
    std::atomic<bool> done{false};
    std::atomic<int> failures{0}, badReads{0}, reads{0};
    // Errors are counted in an atomic and judged after the threads have joined. A save counts as
    // failed if opening, a write or the commit fails.
    auto saver = [&](int who) {
        const std::string piece(4096, char('A' + who));
        for (int round = 0; round < 60; ++round) {
            platform::AtomicFile file(target.string());
            bool ok = file.isOpen();
            for (size_t at = 0; ok && at < sizes[who]; at += piece.size()) ok = file.write(piece.data(), piece.size());
            if (!(ok && file.commit())) ++failures;
        }
    };
    std::thread reader([&] {
        while (!done) {
            const std::string got = contentsOf(target);
            ++reads;
            // The order of the tests matters: the text must not be empty before its first letter
            // is read, and the letter must be A or B before it serves as an index into sizes.
            const bool whole = !got.empty() && (got[0] == 'A' || got[0] == 'B') &&
                               got.size() == sizes[got[0] - 'A'] &&
                               got.find_first_not_of(got[0]) == std::string::npos;
            if (!whole) ++badReads;
        }
    });
    std::thread a(saver, 0), b(saver, 1);
    a.join();
    b.join();
    // Set only after both savers have joined, so the reader keeps checking throughout the saves.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(badReads, 0) << "of " << reads << " reads";
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"shared.dat"});
}

// A full disk, made with a file-size limit in a child process: the write
// fails, the commit refuses, and the earlier file and folder are as before.
TEST_F(AtomicFileTest, AFullDiskLeavesTheEarlierFileWhole) {
    const fs::path target = dir / "big.bin";
    put(target, "earlier");
    // The size limit is set in the child only, so the parent can go on writing files normally.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal would kill the child at the limit. Ignored, it lets the write
        // return an error, which is what a full disk does.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        platform::AtomicFile file(target.string());
        // One megabyte is sixteen times the 64 KB limit, so the write cannot succeed.
        std::vector<char> block(1 << 20, 'x');
        const bool wrote = file.isOpen() && file.write(block.data(), block.size());
        const bool committed = file.commit();
        // Expectations failing in the child would not reach the parent's results, so the child
        // sums up its findings in its exit code, 0 when they are as expected.
        const bool told = file.error().find("Could not write") != std::string::npos;
        ::_exit(!file.isOpen() && !wrote && !committed && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // This separates a child killed by a signal from one that ended with a verdict.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contentsOf(target), "earlier");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"big.bin"});
}

// Places no save can go, also for root (which ignores permission bits).
TEST_F(AtomicFileTest, DestinationsThatCannotBeWrittenAreRefused) {
    put(dir / "plain", "a file, not a folder");
    fs::create_directory(dir / "folder");
    struct Case {
        std::string path;
        std::string says;
    } cases[] = {
        {(dir / "plain" / "inside.txt").string(), "Could not create a file in the folder"},
        {(dir / "missing" / "inside.txt").string(), "Could not create a file in the folder"},
        {(dir / "folder").string(), "There is a folder at"},
        {(dir / "folder").string() + "/", "There is no file name in"},
        // The kernel's own folders answer "no such file": the reason is theirs.
        {"/proc/ambrel-test.png", "it is in the kernel's process information (/proc)"},
        {"/proc/self/ambrel-test.png", "it is in the kernel's process information (/proc)"},
    };
    for (const auto& c : cases) {
        // An object that failed to open must still take calls: write and commit return false and
        // the first reason stays readable.
        platform::AtomicFile file(c.path);
        EXPECT_FALSE(file.isOpen()) << c.path;
        EXPECT_FALSE(file.write("x", 1)) << c.path;
        EXPECT_FALSE(file.commit()) << c.path;
        // Only part of the message is compared, since the full text can hold more, such as the
        // path.
        EXPECT_NE(file.error().find(c.says), std::string::npos) << c.path << ": " << file.error();
        std::string error;
        EXPECT_FALSE(platform::AtomicFile::writeWhole(c.path, "x", 1, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(contentsOf(dir / "plain"), "a file, not a folder");
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    // A missing parent folder is not created on the way to the refusal.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Only a regular file is replaced: a pipe, a socket or a device stays what it
// is, whether named directly or through a link (as root, a link to /dev/null
// would otherwise cost the system its /dev/null).
TEST_F(AtomicFileTest, PipesSocketsAndDevicesAreNeverReplacedAlsoThroughLinks) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0666), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "sock").string();
    // sun_path is a fixed array, so the length is checked before the copy. The strict comparison
    // leaves room for the terminating zero, which the zeroed struct supplies.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // Binding is what creates the socket file in the folder.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(dir / "pipe", dir / "to-pipe.png");
    fs::create_symlink(dir / "sock", dir / "to-sock.png");
    // A device of the test's own where it may make one (root), so that a
    // fault would never reach the system's; else the system's /dev/zero.
    const fs::path device = ::mknod((dir / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0 ? dir / "zero"
                                                                                              : fs::path("/dev/zero");
    fs::create_symlink(device, dir / "to-device.png");
    for (const char* name : {"pipe", "sock", "to-pipe.png", "to-sock.png", "to-device.png"}) {
        std::string error;
        EXPECT_FALSE(platform::AtomicFile::writeWhole((dir / name).string(), "new", 3, &error)) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << name << ": " << error;
    }
    ::close(sock);
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_socket(dir / "sock"));
    EXPECT_TRUE(fs::is_character_file(device));
    for (const char* link : {"to-pipe.png", "to-sock.png", "to-device.png"}) EXPECT_TRUE(fs::is_symlink(dir / link));
    std::vector<std::string> names = {"pipe", "sock", "to-device.png", "to-pipe.png", "to-sock.png"};
    // The extra name is there only when the test could make its own device. It sorts after the
    // others, so appending it keeps the list in order.
    if (device.parent_path() == dir) names.push_back("zero");
    EXPECT_EQ(namesIn(dir), names);
}

}  // namespace
