/*
 * Saves points to memory storage, reads them back, and checks what a reader leaves in a point when
 * the array is missing or has the wrong length. The two kinds differ for a missing name: the 3D
 * point becomes NaN silently, the 2D point becomes zero with an error.
 */
#include <cmath>

#include "core/Variables/2D/QXPoint2D.h"
#include "core/Variables/3D/QXPoint3D.h"
#include "tests/core/Arrays/QXErrorsFixture.h"
#include "tests/core/DataFile/QXMemoryStorage.h"

using QXPointTest = QXErrorsTest;
using Strings = std::vector<std::string>;

TEST_F(QXPointTest, PointsRoundTripAndRecordTheirKind) {
    QXMemoryStorage s;
    WriteOne(s, "p", QXPoint2D{1.5, -2});
    WriteOne(s, "q", QXPoint3D{1, 2, 3});
    QXPoint2D p;
    Read(s, "p", p);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2);
    QXPoint3D q;
    Read(s, "q", q);
    EXPECT_EQ(q.z, 3);
    EXPECT_EQ(s.ReadString("Seq_p"), "2D Point");
    EXPECT_EQ(s.ReadString("Seq_q"), "3D Point");
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXPointTest, WrongLengths) {
    QXMemoryStorage s;
    s.Store(QXDoubleArray{1, 2}, "two");
    // Nonzero start values show that a failed read overwrites the point.
    QXPoint3D q{5, 5, 5};
    Read(s, "missing", q);
    EXPECT_TRUE(std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z));
    EXPECT_EQ(TakeErrors(), None());
    Read(s, "two", q);
    EXPECT_EQ(q.x, 0);
    QXPoint2D p{5, 5};
    Read(s, "missing", p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(TakeErrors(), (Strings{"ReadFromArray(QXPoint3D): Invalid length of array.",
                                     "ReadFromArray(QXPoint2D): Invalid length of array."}));
}

TEST_F(QXPointTest, Prints) {
    // Numbers print with six significant digits, so 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(StderrOf([] { QXPoint2D{0.5, 1234567}.pinfo(); }), "(0.5, 1.23457e+06)\n");
    EXPECT_EQ(StderrOf([] { QXPoint3D{1, 2, 3}.pinfo(); }), "(1, 2, 3)\n");
}
