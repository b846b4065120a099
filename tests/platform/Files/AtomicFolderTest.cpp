/*
 * Replaces whole folders through replaceFolderAtomically and checks the result code, the target
 * and what is left beside it. The function makes a fresh folder next to the target, hands it to
 * the caller's fill together with the earlier version, if there is one, and swaps it in when fill
 * returns true. A refusal, a failed fill or an exception must leave the earlier version untouched
 * and no fresh folder behind. An optional recogniser decides whether an existing folder may be
 * replaced, and an optional integer receives the system's error number.
 */
#include "platform/Files/AtomicFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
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
    // The prefix keeps these folders apart from those of tests that use the bare test name. The
    // target itself is not created, so a test that needs an earlier version calls makeEarlier.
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
    // Starts as true, so the false checked later proves both that fill ran and that it was given
    // no earlier version.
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
    // The old file is gone: the folder is replaced as a whole and not merged with the new content.
    EXPECT_EQ(namesIn(target), std::vector<std::string>{"new.txt"});
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.pkg"});  // the earlier version went with the fresh folder
}

// Whatever stops a replacement, the earlier version stays as it was and no
// fresh folder is left beside it.
TEST_F(AtomicFolderTest, AFailedReplacementLeavesTheEarlierVersionWhole) {
    // Pairs a fill with the result it must cause. A fill returning false ends in FillFailed. One
    // that removes its folder but returns true gets as far as the swap, which has nothing to put
    // in place and ends in NotPutInPlace.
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
        // The cases need only the fresh folder, so this lambda drops the second argument.
        const auto result = platform::replaceFolderAtomically(
            target.string(), [&](const fs::path& folder, const std::optional<fs::path>&) { return c.fill(folder); });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(namesIn(target), std::vector<std::string>{"old.txt"});
        EXPECT_EQ(contentsOf(target / "old.txt"), "earlier");
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.pkg"});
        // The target is cleared so that the next case starts from a newly made earlier version.
        fs::remove_all(target);
    }
}

TEST_F(AtomicFolderTest, AFillThatThrowsLeavesNothingBehind) {
    makeEarlier();
    // The exception must reach the caller with its type unchanged, after the half-filled folder
    // has been removed. The fill names its return type because it has no return statement to
    // deduce bool from.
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
    // The assignment is also the return value: a call would be recorded and would report success.
    // One flag serves the three attempts below and is checked once at the end.
    auto fill = [&](const fs::path&, const std::optional<fs::path>&) { return filled = true; };

    put(target, "a file");
    EXPECT_EQ(platform::replaceFolderAtomically(target.string(), fill), platform::FolderReplacement::SomethingElseInTheWay);
    EXPECT_EQ(contentsOf(target), "a file");
    fs::remove(target);

    // The link leads nowhere, so a test that follows links would find nothing at the path. The
    // link itself still counts as something in the way.
    fs::create_symlink(dir / "nowhere", target);  // a dangling link
    EXPECT_EQ(platform::replaceFolderAtomically(target.string(), fill), platform::FolderReplacement::SomethingElseInTheWay);
    // symlink_status looks at the link and not at its target, which does not exist.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
    fs::remove(target);

    const fs::path missingParent = dir / "missing" / "doc.pkg";
    EXPECT_EQ(platform::replaceFolderAtomically(missingParent.string(), fill), platform::FolderReplacement::FolderNotWritable);
    EXPECT_FALSE(fs::exists(dir / "missing"));

    EXPECT_FALSE(filled);
    // The test removed its own file and link, so anything still here would be a leftover of a
    // refused call.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{});
}

// A caller that recognises its own folders replaces only those: any other
// folder at the path, and what it holds, is left as it is and no fill runs.
TEST_F(AtomicFolderTest, AFolderTheCallerDoesNotRecognizeIsNeverReplaced) {
    bool filled = false;
    auto fill = [&](const fs::path& folder, const std::optional<fs::path>&) {
        put(folder / "new.txt", "new");
        return filled = true;
    };
    // Recognises a folder by the old.txt that makeEarlier puts in it. The folder with notes.txt
    // fails this test, and the one made later passes.
    auto holdsOld = [](const fs::path& folder) { return fs::is_regular_file(folder / "old.txt"); };

    // Creates the target and the folder inside it in one call, so the check covers nested content
    // as well as files.
    fs::create_directories(target / "sub");
    put(target / "notes.txt", "precious");
    // Starts at -1, a value that is not success, so the 0 expected after the successful
    // replacement must have been written by a call.
    int why = -1;
    EXPECT_EQ(platform::replaceFolderAtomically(target.string(), fill, holdsOld, &why),
              platform::FolderReplacement::UnrecognisedFolderInTheWay);
    EXPECT_FALSE(filled);
    EXPECT_EQ(namesIn(target), (std::vector<std::string>{"notes.txt", "sub"}));
    EXPECT_EQ(contentsOf(target / "notes.txt"), "precious");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"doc.pkg"});
    EXPECT_EQ(platform::describeFolderReplacement(platform::FolderReplacement::UnrecognisedFolderInTheWay),
              "a folder of another kind is in the way (it was left as it is)");
    fs::remove_all(target);

    makeEarlier();
    EXPECT_EQ(platform::replaceFolderAtomically(target.string(), fill, holdsOld, &why),
              platform::FolderReplacement::Replaced);
    EXPECT_EQ(why, 0);
    EXPECT_EQ(namesIn(target), std::vector<std::string>{"new.txt"});
}

// A folder that cannot be written names the system's reason.
TEST_F(AtomicFolderTest, AFolderThatCannotBeWrittenSaysWhy) {
    // The two branches reach the same result with different system errors: ENOENT for a missing
    // parent, and EACCES for a folder without write permission.
    if (::geteuid() == 0) {
        // Permissions do not stop the superuser: a missing folder stands in.
        int why = 0;
        EXPECT_EQ(platform::replaceFolderAtomically((dir / "missing" / "doc.pkg").string(),
                                                    [](const fs::path&, const std::optional<fs::path>&) { return true; },
                                                    {}, &why),
                  platform::FolderReplacement::FolderNotWritable);
        EXPECT_EQ(why, ENOENT);
        EXPECT_EQ(platform::describeFolderReplacement(platform::FolderReplacement::FolderNotWritable, why),
                  "the folder cannot be written to (No such file or directory)");
        return;
    }
    // Without write permission nothing can be created in the folder, while reading and entering it
    // still work.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    int why = 0;
    // The empty braces stand for no recogniser; they are there so that the error number can be
    // passed after them.
    EXPECT_EQ(platform::replaceFolderAtomically(target.string(),
                                                [](const fs::path&, const std::optional<fs::path>&) { return true; }, {},
                                                &why),
              platform::FolderReplacement::FolderNotWritable);
    // Permissions come back before the results are checked, so that TearDown can delete the folder
    // whatever the checks say.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(why, EACCES);
    EXPECT_EQ(platform::describeFolderReplacement(platform::FolderReplacement::FolderNotWritable, why),
              "the folder cannot be written to (Permission denied)");
}

}  // namespace
