/*
 * Takes array containers through an expression and back: a container is wrapped as an argument,
 * evaluated, and the result is read out as a container of the same element type, first for doubles
 * and then for floats with one parsed expression.
 */
#include <gtest/gtest.h>

#include "ExpressionTestSupport.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"

using namespace expr_test;

TEST(VQExprContainers, ReadArgumentsInPlaceAndGiveNewContainers) {
    auto column = VQDoubleArrayContainer::createArrayOfLength(3);
    // The value comes first and the index second, so the column holds 1, 2, 3.
    for (int i = 0; i < 3; ++i) column->setValueAtIndex(i + 1, static_cast<uint64_t>(i));
    auto e = VQExpression::createFromString("sqrt(x)*2");
    VQExprValue argument = VQExprValueFromContainer(column);
    ASSERT_TRUE(argument.isDoubleArray());
    EXPECT_FALSE(argument.doubleArray()->isMutable());  // a caller's data is never overwritten
    VQExprValue r = e->evaluateWithArguments({{"x", argument}});
    auto out = VQExprValueDoubleContainer(r);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->length(), 3);
    EXPECT_DOUBLE_EQ(out->constDoublePointer()[2], 2 * std::sqrt(3.0));
    // The input still holds 3 after evaluation, so the result was written elsewhere.
    EXPECT_EQ(column->constDoublePointer()[2], 3);
    // A double result is not converted; asking for floats gives null.
    EXPECT_FALSE(VQExprValueFloatContainer(r));

    auto floatsIn = VQFloatArrayContainer::createArrayOfSizeMNO(2, 2, 1);
    for (int i = 0; i < 4; ++i) floatsIn->mutableFloatPointer()[i] = float(i);
    VQExprValue fr = e->evaluateWithArguments({{"x", VQExprValueFromContainer(floatsIn)}});
    auto fout = VQExprValueFloatContainer(fr);
    ASSERT_TRUE(fout);
    // The 2 by 2 shape survives evaluation.
    EXPECT_EQ(fout->m(), 2);
    EXPECT_EQ(fout->n(), 2);
    EXPECT_FLOAT_EQ(fout->constPointer()[3], 2 * std::sqrt(3.0f));
}
