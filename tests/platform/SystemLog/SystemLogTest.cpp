#include "platform/SystemLog/SystemLog.h"

#include <gtest/gtest.h>

#include <string>

using platform::SystemLog;

TEST(SystemLog, KeepsTheNewestLines) {
    SystemLog::clearForTesting();
    for (size_t i = 0; i < SystemLog::kKeptLines + 5; ++i) SystemLog::write("line " + std::to_string(i));
    auto lines = SystemLog::recentLines();
    ASSERT_EQ(lines.size(), SystemLog::kKeptLines);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(SystemLog::kKeptLines + 4));
}
