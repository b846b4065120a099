// The shared folder save: a fill that throws or fails leaves the earlier
// folder whole and says what happened; something else in the way is named.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "platform/Files/SafeFolderSave.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, so a comparison with "one" also fails when
// the file is gone.
std::string text(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SafeFolderSave, FailuresKeepTheEarlierFolder) {
    const fs::path dir = ambrel_test::freshDir("safe-folder-save");
    const fs::path target = dir / "pkg";
    // Makes a fill that writes `what` into `f` and reports success. Only the pointer is captured,
    // so the text must outlive the fill; string literals do.
    const auto write = [](const char* what) {
        return [what](const fs::path& folder, const std::optional<fs::path>&) {
            std::ofstream(folder / "f") << what;
            return true;
        };
    };
    ASSERT_TRUE(platform::replaceFolderSafely(target.string(), write("one")).saved);

    const platform::SafeFolderSave threw =
        platform::replaceFolderSafely(target.string(), [](const fs::path& folder, const std::optional<fs::path>& earlier) -> bool {
            // Half the content is written before the throw, so finding "one" in the target
            // afterwards shows that the unfinished folder did not take its place.
            std::ofstream(folder / "f") << "half";
            EXPECT_TRUE(earlier);
            throw std::runtime_error("disk on fire");
        });
    EXPECT_FALSE(threw.saved);
    // Asserted, not expected, because rethrowing a null exception_ptr is undefined.
    ASSERT_TRUE(threw.exception);
    EXPECT_THROW(std::rethrow_exception(threw.exception), std::runtime_error);
    // The reason travels in the exception alone; the message stays empty.
    EXPECT_TRUE(threw.message.empty());
    EXPECT_EQ(text(target / "f"), "one");

    // A fill that returns false is a failure too, but leaves no exception to rethrow.
    const platform::SafeFolderSave failed = platform::replaceFolderSafely(
        target.string(), [](const fs::path&, const std::optional<fs::path>&) { return false; });
    EXPECT_FALSE(failed.saved);
    EXPECT_FALSE(failed.exception);
    EXPECT_EQ(text(target / "f"), "one");

    // A regular file now holds the target's name, and it must survive with its "x".
    std::ofstream(dir / "file") << "x";
    const platform::SafeFolderSave blocked = platform::replaceFolderSafely((dir / "file").string(), write("two"));
    EXPECT_FALSE(blocked.saved);
    EXPECT_TRUE(blocked.nothingWritten);
    EXPECT_NE(blocked.message.find("Could not save"), std::string::npos);
    EXPECT_EQ(text(dir / "file"), "x");

    // The failed attempts do not stand in the way of a later save to the same target.
    ASSERT_TRUE(platform::replaceFolderSafely(target.string(), write("two")).saved);
    EXPECT_EQ(text(target / "f"), "two");
}

}  // namespace
