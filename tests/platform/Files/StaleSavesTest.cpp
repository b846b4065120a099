// Hidden temporaries that a save killed part-way leaves behind are removed by
// the next save to the same name; those of saves still running, of other
// names, and links of the same form are left alone.
#include "platform/Files/StaleSaves.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files/AtomicFile.h"
#include "platform/Files/AtomicFolder.h"
#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using file_test::contentsOf;
using file_test::namesIn;
using file_test::put;

class StaleSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ambrel_test::freshDir(std::string("stale-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(dir); }

    // A save of `name` killed part-way: a child process starts it, writes half
    // of it and ends without any clean-up, as a killed one would.
    void killedSaveOf(const std::string& name, bool folder) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (folder) {
                platform::replaceFolderAtomically((dir / name).string(), [](const fs::path& fresh, const auto&) {
                    put(fresh / "half.bin", std::string(1000, 'x'));
                    ::_exit(0);
                    return true;
                });
            } else {
                platform::AtomicFile file((dir / name).string());
                file.write("half", 4);
                ::_exit(0);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }

    std::vector<std::string> hiddenNames() const {
        std::vector<std::string> hidden;
        for (const std::string& n : namesIn(dir))
            if (n[0] == '.') hidden.push_back(n);
        return hidden;
    }

    fs::path dir;
};

}  // namespace

TEST_F(StaleSavesTest, KilledSavesAreCleanedUpByTheNextSaveOfTheSameName) {
    killedSaveOf("out.png", false);
    ASSERT_EQ(hiddenNames().size(), 1u);
    // The second save of the name already takes the first one's leftover away.
    killedSaveOf("out.png", false);
    ASSERT_EQ(hiddenNames().size(), 1u);
    killedSaveOf("doc.pkg", true);
    ASSERT_EQ(hiddenNames().size(), 2u);
    // A different name's leftover stays until a save of that name.
    killedSaveOf("other.png", false);

    ASSERT_TRUE(platform::AtomicFile::writeWhole((dir / "out.png").string(), "whole", 5));
    EXPECT_EQ(contentsOf(dir / "out.png"), "whole");
    auto hidden = hiddenNames();
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0].rfind(".doc.pkg.saving-", 0), 0u) << hidden[0];
    EXPECT_EQ(hidden[1].rfind(".other.png.saving-", 0), 0u) << hidden[1];

    ASSERT_EQ(platform::replaceFolderAtomically((dir / "doc.pkg").string(),
                                                [](const fs::path& fresh, const auto&) {
                                                    put(fresh / "whole.txt", "whole");
                                                    return true;
                                                }),
              platform::FolderReplacement::Replaced);
    EXPECT_EQ(contentsOf(dir / "doc.pkg" / "whole.txt"), "whole");
    hidden = hiddenNames();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].rfind(".other.png.saving-", 0), 0u) << hidden[0];
}

// A temporary held by a save in progress (here, held by this process on a
// descriptor of its own) is no leftover; a link of the same form is never
// removed, nor is what it points at; names of another length are others'.
TEST_F(StaleSavesTest, SavesInProgressLinksAndOtherNamesAreLeftAlone) {
    const fs::path held = dir / ".out.png.saving-held01";
    put(held, "in progress");
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    put(dir / "outside.txt", "outside");
    fs::create_symlink(dir / "outside.txt", dir / ".out.png.saving-link01");
    put(dir / ".out.png.saving-toolong", "not of the form");
    put(dir / ".out.png.saving-stale1", "left over");

    platform::StaleSaves::removeLeftovers(dir.string(), "out.png");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{".out.png.saving-held01", ".out.png.saving-link01",
                                                      ".out.png.saving-toolong", "outside.txt"}));
    EXPECT_EQ(contentsOf(dir / "outside.txt"), "outside");
    ::close(fd);
    // Let go, it is a leftover like any other.
    platform::StaleSaves::removeLeftovers(dir.string(), "out.png");
    EXPECT_FALSE(fs::exists(held));
}

TEST_F(StaleSavesTest, AVeryLongNameKeepsItsTemporaryWithinANameLength) {
    const std::string name(250, 'n');
    killedSaveOf(name, false);
    ASSERT_EQ(hiddenNames().size(), 1u);
    EXPECT_LE(hiddenNames()[0].size(), 255u);
    ASSERT_TRUE(platform::AtomicFile::writeWhole((dir / name).string(), "x", 1));
    EXPECT_TRUE(hiddenNames().empty());
}
