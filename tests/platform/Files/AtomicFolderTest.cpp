#include "platform/Files/AtomicFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using file_test::contentsOf;
using file_test::namesIn;
using file_test::put;

class AtomicFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ambrel_test::freshDir(std::string("folder-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        target = dir / "doc.pkg";
    }
    void TearDown() override { fs::remove_all(dir); }
    // An earlier version of the package: one file.
    void makeEarlier() {
        fs::create_directory(target);
        put(target / "old.txt", "earlier");
    }
    fs::path dir, target;
};

TEST_F(AtomicFolderTest, ANewFolderIsPutInPlaceWithoutAnEarlierVersion) {
    bool sawEarlier = true;
    const auto result = platform::replaceFolderAtomically(target.string(), [&](const fs::path& folder,
                                                                     const std::optional<fs::path>& earlier) {
        sawEarlier = earlier.has_value();
        EXPECT_EQ(folder.parent_path(), dir);  // beside the target: the rename stays on one file system
        put(folder / "new.txt", "new");
        return true;
    });
    EXPECT_EQ(result, platform::FolderReplacement::Replaced);
    EXPECT_FALSE(sawEarlier);
    EXPECT_EQ(contentsOf(target / "new.txt"), "new");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.pkg"});
}

TEST_F(AtomicFolderTest, ASuccessfulFillReplacesTheEarlierVersionWhole) {
    makeEarlier();
    const auto result = platform::replaceFolderAtomically(target.string(), [&](const fs::path& folder,
                                                                     const std::optional<fs::path>& earlier) {
        // The earlier version is still whole while the new one is written.
        EXPECT_TRUE(earlier && fs::equivalent(*earlier, target));
        EXPECT_EQ(contentsOf(*earlier / "old.txt"), "earlier");
        put(folder / "new.txt", "new");
        return true;
    });
    EXPECT_EQ(result, platform::FolderReplacement::Replaced);
    EXPECT_EQ(namesIn(target), std::vector<std::string>{"new.txt"});
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.pkg"});  // the earlier version went with the fresh folder
}

// Whatever stops a replacement, the earlier version stays as it was and no
// fresh folder is left beside it.
TEST_F(AtomicFolderTest, AFailedReplacementLeavesTheEarlierVersionWhole) {
    struct Case {
        const char* name;
        platform::FolderReplacement expected;
        std::function<bool(const fs::path&)> fill;
    };
    const std::vector<Case> cases{
        {"fill fails", platform::FolderReplacement::FillFailed,
         [](const fs::path& folder) {
             put(folder / "half.txt", "half");
             return false;
         }},
        {"fresh folder gone before the swap", platform::FolderReplacement::NotPutInPlace,
         [](const fs::path& folder) {
             fs::remove_all(folder);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEarlier();
        const auto result = platform::replaceFolderAtomically(
            target.string(), [&](const fs::path& folder, const std::optional<fs::path>&) { return c.fill(folder); });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(namesIn(target), std::vector<std::string>{"old.txt"});
        EXPECT_EQ(contentsOf(target / "old.txt"), "earlier");
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.pkg"});
        fs::remove_all(target);
    }
}

TEST_F(AtomicFolderTest, AFillThatThrowsLeavesNothingBehind) {
    makeEarlier();
    EXPECT_THROW(platform::replaceFolderAtomically(target.string(),
                                         [](const fs::path& folder, const std::optional<fs::path>&) -> bool {
                                             put(folder / "half.txt", "half");
                                             throw std::runtime_error("disk on fire");
                                         }),
                 std::runtime_error);
    EXPECT_EQ(namesIn(target), std::vector<std::string>{"old.txt"});
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.pkg"});
}

TEST_F(AtomicFolderTest, WhatIsNotAFolderIsNeverReplaced) {
    bool filled = false;
    auto fill = [&](const fs::path&, const std::optional<fs::path>&) { return filled = true; };

    put(target, "a file");
    EXPECT_EQ(platform::replaceFolderAtomically(target.string(), fill), platform::FolderReplacement::SomethingElseInTheWay);
    EXPECT_EQ(contentsOf(target), "a file");
    fs::remove(target);

    fs::create_symlink(dir / "nowhere", target);  // a dangling link
    EXPECT_EQ(platform::replaceFolderAtomically(target.string(), fill), platform::FolderReplacement::SomethingElseInTheWay);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
    fs::remove(target);

    const fs::path missingParent = dir / "missing" / "doc.pkg";
    EXPECT_EQ(platform::replaceFolderAtomically(missingParent.string(), fill), platform::FolderReplacement::FolderNotWritable);
    EXPECT_FALSE(fs::exists(dir / "missing"));

    EXPECT_FALSE(filled);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{});
}

}  // namespace
