#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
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
