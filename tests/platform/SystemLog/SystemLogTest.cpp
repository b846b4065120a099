#include "platform/SystemLog/SystemLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


TEST(SystemLog, KeepsTheNewestLines) {
    platform::SystemLog::clearForTesting();
    for (size_t i = 0; i < platform::SystemLog::kKeptLines + 5; ++i) platform::SystemLog::write("line " + std::to_string(i));
    auto lines = platform::SystemLog::recentLines();
    ASSERT_EQ(lines.size(), platform::SystemLog::kKeptLines);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(platform::SystemLog::kKeptLines + 4));
}

// Standard error is the user's: a note is kept for readers of the log and
// not written there; a written line is both.
TEST(SystemLog, NotesStayOffStandardError) {
    platform::SystemLog::clearForTesting();
    testing::internal::CaptureStderr();
    platform::SystemLog::note("a timing");
    platform::SystemLog::write("a failure");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "a failure\n");
    EXPECT_EQ(platform::SystemLog::recentLines(), (std::vector<std::string>{"a timing", "a failure"}));
}
