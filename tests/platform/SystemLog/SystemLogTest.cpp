#include "platform/SystemLog/SystemLog.h"

#include <gtest/gtest.h>

#include <string>


TEST(SystemLog, KeepsTheNewestLines) {
    platform::SystemLog::clearForTesting();
    for (size_t i = 0; i < platform::SystemLog::kKeptLines + 5; ++i) platform::SystemLog::write("line " + std::to_string(i));
    auto lines = platform::SystemLog::recentLines();
    ASSERT_EQ(lines.size(), platform::SystemLog::kKeptLines);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(platform::SystemLog::kKeptLines + 4));
}
