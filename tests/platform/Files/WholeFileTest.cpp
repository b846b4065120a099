/*
 * Runs one table of files and size limits through both the text reader and the byte reader, which
 * must agree on the fault, on whether there is a result, and on the content.
 */
#include "platform/Files/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/Files/FileTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A file is read whole up to the limit, its bytes as they are (NULs among
// them); past it, missing, or a folder, it is refused with the reason.
TEST(WholeFile, ReadUpToTheLimitOrRefusedWithTheReason) {
    const fs::path dir = ambrel_test::freshDir("whole-file");
    // The explicit length keeps the NUL and what follows; built from the literal alone, the string
    // would end after "ab".
    const std::string bytes("ab\0cd\xff", 6);
    file_test::put(dir / "six", bytes);
    file_test::put(dir / "empty", "");
    fs::create_directories(dir / "folder");
    using platform::WholeFileFault;
    // The limit is inclusive: six bytes pass at 6 and are too large at 5, and an empty file passes
    // even at 0.
    const struct {
        const char* name;
        uintmax_t most;
        WholeFileFault fault;
    } cases[] = {{"six", 6, WholeFileFault::kNone},     {"six", 100, WholeFileFault::kNone},
                 {"six", 5, WholeFileFault::kTooLarge}, {"empty", 0, WholeFileFault::kNone},
                 {"missing", 100, WholeFileFault::kUnreadable}, {"folder", 1 << 20, WholeFileFault::kUnreadable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at most " + std::to_string(c.most));
        WholeFileFault fault = WholeFileFault::kNone;
        const auto text = platform::readWholeFileAtMost(dir / c.name, c.most, fault);
        EXPECT_EQ(fault, c.fault);
        WholeFileFault byteFault = WholeFileFault::kNone;
        const auto raw = platform::readWholeFileBytesAtMost(dir / c.name, c.most, byteFault);
        EXPECT_EQ(byteFault, c.fault);
        // Both results are tied to the same expected fault, so the check of `text` below also
        // covers dereferencing `raw`.
        ASSERT_EQ(text.has_value(), c.fault == WholeFileFault::kNone);
        ASSERT_EQ(raw.has_value(), c.fault == WholeFileFault::kNone);
        if (!text) continue;
        // Comparing with a std::string compares characters; two `const char*` would compare
        // addresses.
        const std::string expected = c.name == std::string("six") ? bytes : std::string();
        EXPECT_EQ(*text, expected);
        EXPECT_EQ(std::string(raw->begin(), raw->end()), expected);
    }
    fs::remove_all(dir);
}

}  // namespace
