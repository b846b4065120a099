// Return addresses of this process named in-process: a function of this
// test is found on the stack by its name, and unknown addresses stay bare.
#include <gtest/gtest.h>

#include "platform/Symbols/Symbols.h"

// Not static and not inlined, so that the stack holds a frame of its own
// with a name in the symbol table.
[[gnu::noinline]] std::vector<std::string> symbolsSeenFromAnAmbrelTestFunction() {
    std::vector<std::string> lines = platform::Symbols::describe(platform::Symbols::currentAddresses());
    asm volatile("" ::: "memory");  // keeps the call from becoming a tail call
    return lines;
}

TEST(Symbols, TheStackNamesTheCallingFunction) {
    const std::vector<std::string> lines = symbolsSeenFromAnAmbrelTestFunction();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("  symbolsSeenFromAnAmbrelTestFunction"), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("test_platform_symbols"), std::string::npos) << "the module: " << lines.front();
    bool sawTest = false;
    for (const std::string& line : lines) sawTest |= line.find("Symbols_TheStackNamesTheCallingFunction_Test") != std::string::npos;
    EXPECT_TRUE(sawTest);
}

TEST(Symbols, UnknownAddressesStayBare) {
    const std::vector<std::string> lines = platform::Symbols::describe({0x10, 0});
    EXPECT_EQ(lines, (std::vector<std::string>{"0x10", "0x0"}));
    EXPECT_TRUE(platform::Symbols::describe({}).empty());
}
