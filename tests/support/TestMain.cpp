#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <set>
#include <string>

// The variables this program's tests run with under ctest ("VAR=value"
// texts, the last empty), written by the build for each test program
// (cmake/AmbrelModule.cmake): the source tree, the test data, the settings
// folder, the fonts, the program under test.
extern const char* const ambrelTestEnvironment[];

namespace {

// Sets each variable of the table the caller has not set, so that the
// program run by hand, from any folder, finds what ctest would give it; a
// variable set by the caller is kept, and a later row of the table wins
// over an earlier one, as in ctest.
void takeTestEnvironment() {
    auto nameOf = [](const std::string& row) { return row.substr(0, row.find('=')); };
    std::set<std::string> callers;
    for (const char* const* row = ambrelTestEnvironment; *row; ++row)
        if (std::getenv(nameOf(*row).c_str())) callers.insert(nameOf(*row));
    for (const char* const* row = ambrelTestEnvironment; *row; ++row) {
        const std::string text = *row, name = nameOf(text);
        if (name.size() < text.size() && !callers.count(name)) setenv(name.c_str(), text.c_str() + name.size() + 1, 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    takeTestEnvironment();
    // The formatters' default locale comes from the environment: pin it, so
    // that a runner with another language set gets the same texts. Tests of
    // other locales name theirs.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    setenv("LANG", "C.UTF-8", 1);
    // Run under a decimal-comma locale when the machine has one, so that any
    // number parsing or printing that depends on the locale shows up as a failure.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
