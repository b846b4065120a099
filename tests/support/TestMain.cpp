#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    // Run under a decimal-comma locale when the machine has one, so that any
    // number parsing or printing that depends on the locale shows up as a failure.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
