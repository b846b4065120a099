/*
 * Checks the intersection of ranges, the short texts of numbers, and the list in which error
 * reports are kept. The list is shared by the process, so the tests that count its entries reset
 * it first.
 */
#include "core/Support/QXError.h"

#include <gtest/gtest.h>

// Ranges are a start and a length. In the first case the overlap runs from 5 to 10, so its length
// is 5. Ranges that touch keep the meeting point with length 0, while ranges apart give {0, 0}.
TEST(QXIntersection, CasesOfOverlapTouchAndApart) {
    struct Case {
        QXRange a, b, expected;
    } cases[] = {
        {{0, 10}, {5, 10}, {5, 5}},
        {{0, 5}, {5, 3}, {5, 0}},
        {{5, 2}, {0, 10}, {5, 2}},
        {{0, 2}, {5, 3}, {0, 0}},
        {{5, 3}, {0, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        QXRange r = Intersection(c.a, c.b);
        EXPECT_EQ(r, c.expected) << c.a.start << "," << c.a.length << " with " << c.b.start << "," << c.b.length;
    }
}

TEST(QXNumberTexts, IntegersAndShortFloats) {
    EXPECT_EQ(QXInt2String(-12), "-12");
    EXPECT_EQ(QXFloat2StringShort(0.5), "0.5");
    // Six significant digits are kept, so 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(QXFloat2StringShort(1234567), "1.23457e+06");
    EXPECT_EQ(QXFloat2StringShort(0.0001), "0.0001");
    EXPECT_EQ(QXFloat2StringShort(0.00001), "1e-05");
}

TEST(QXErrorList, TextsOfTheReports) {
    QXResetErrorListForTesting();
    QXErrorMessage("");
    QXWarningMessage("f", "");
    EXPECT_EQ(QXHowManyErrors(), 0);
    // With an error's name given, an empty text is still recorded, unlike the two calls above.
    QXErrorMessage("Resize", "");
    QXErrorOutOfRange("QXDoubleArray", 7, 5);
    QXErrorOutOfRange("name", 2, 9, 3, 4);
    QXErrorOutOfRange("A", 1, 2, 3, 0, 4, 5);
    auto list = QXErrorList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "Resize: ");
    EXPECT_EQ(list[1], "QXDoubleArray(7) is not valid, needs to be lie in [0,4].");
    EXPECT_EQ(list[2], "name(2,9) is not valid, needs to lie in [0,2]x[0,3].");
    // A size of 0 leaves no valid index, which shows as the range [0,-1].
    EXPECT_EQ(list[3], "A(1,2,3) is not valid, needs to lie in [0,-1]x[0,3]x[0,4].");
}

TEST(QXErrorList, KeepsTheFirst5000AndOneNote) {
    QXResetErrorListForTesting();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5003; ++i) QXErrorMessage("e" + std::to_string(i));
    std::string echoed = testing::internal::GetCapturedStderr();
    // 5,000 texts and the closing note; the last three messages add nothing.
    EXPECT_EQ(QXHowManyErrors(), 5001);
    auto list = QXErrorList();
    EXPECT_EQ(list[4999], "e4999");
    EXPECT_EQ(list[5000], "\nOnly record the first 5,000 error messages\n");
    // The 5,001st text is echoed, later ones are not, and the note never is.
    EXPECT_NE(echoed.find("e5000\n"), std::string::npos);
    EXPECT_EQ(echoed.find("e5001"), std::string::npos);
    EXPECT_EQ(echoed.find("Only record"), std::string::npos);
    // Once the list is full, warnings are not recorded either.
    QXWarningMessage("f", "late");
    EXPECT_EQ(QXHowManyErrors(), 5001);
    QXResetErrorListForTesting();
}
