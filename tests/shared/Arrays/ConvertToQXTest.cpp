/*
 * Converts arrays to their QX counterparts and back, checking that shape and values survive and
 * that neither direction shares storage with its source. SwapEndian is the contrast: it works in
 * place.
 */
#include <gtest/gtest.h>

#include "shared/Arrays/ConvertToQX.h"

TEST(ConvertToQXTest, ConversionsCopyBothWays) {
    MutableDoubleArray A(2, 3, 2);
    for (long k = 0; k < 12; ++k) A(k) = 0.5 * double(k);
    QXDoubleArray Q = ConvertToQX(A);
    ASSERT_EQ(Q.m(), 2);
    ASSERT_EQ(Q.n(), 3);
    ASSERT_EQ(Q.o(), 2);
    // The last element, 0.5 * 11 = 5.5, shows that both kinds map three subscripts alike.
    EXPECT_EQ(Q(1, 2, 1), A(1, 2, 1));
    A(0) = 99;  // the converted array is a copy
    EXPECT_EQ(Q(0), 0);

    // The way back must copy too: element 3 stays 0.5 * 3 = 1.5 after M changes.
    QXMutableDoubleArray M = Q.Copy();
    DoubleArray back = ConvertToVQ(M);
    M(3) = -1;
    EXPECT_EQ(back(3), 1.5);
    EXPECT_EQ(back.o(), 2);

    MutableIntArray I(3, 1, 1);
    I(0) = -7, I(1) = 0, I(2) = 2147483647;
    QXIntArray QI = ConvertToQX(I);
    EXPECT_EQ(QI(2), 2147483647);
    EXPECT_EQ(ConvertToVQ(QI)(0), -7);

    MutableFloatArray F(1, 2, 1);
    F(0) = 1.25f, F(1) = -3.0f;
    EXPECT_EQ(ConvertToVQ(ConvertToQX(F))(1), -3.0f);

    MutableCharacterArray C(2, 1, 1);
    // A byte above 127 must keep its bits, whether char is signed or not.
    C(0) = 'a', C(1) = char(200);
    QXCharArray QC = ConvertToQX(C);
    EXPECT_EQ(QC(1), char(200));
    EXPECT_EQ(ConvertToVQ(QC)(0), 'a');
}

TEST(ConvertToQXTest, EmptyArraysStayEmpty) {
    QXDoubleArray Q = ConvertToQX(DoubleArray());
    EXPECT_EQ(Q.m() + Q.n() + Q.o(), 0);
    IntArray A = ConvertToVQ(QXIntArray());
    EXPECT_EQ(A.m() + A.n() + A.o(), 0);
    EXPECT_TRUE(ConvertToVQ(QXCharArray()).IsEmpty());
}

TEST(ConvertToQXTest, SwapEndianIsSeenBySharersAndUndoesItself) {
    MutableDoubleArray D(2, 1, 1);
    D(0) = 1.0, D(1) = -2.5;
    // Shares D's storage, so it sees both swaps.
    DoubleArray sharer = D;
    SwapEndian(D);
    EXPECT_NE(sharer(0), 1.0);
    SwapEndian(D);
    EXPECT_EQ(sharer(1), -2.5);

    MutableIntArray I(1, 1, 1);
    // Four different bytes, so a partial swap would show.
    I(0) = 0x01020304;
    SwapEndian(I);
    EXPECT_EQ(I(0), 0x04030201);
    MutableFloatArray F(1, 1, 1);
    F(0) = 2.0f;
    SwapEndian(F);
    SwapEndian(F);
    EXPECT_EQ(F(0), 2.0f);
}
