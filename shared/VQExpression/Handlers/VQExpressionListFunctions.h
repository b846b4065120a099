#pragma once
// The messages of the list value that are not statistics or rounding: the
// Student t and incomplete beta functions (VQExpressionListOutput+TFunctions)
// and the sign switch and "if" (VQExpressionListOutput+SignSwitch). Each
// takes the list of evaluated arguments and gives a new value or none.
#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

VQExprValue VQListBetaInc(const VQExpressionListOutput& list);
VQExprValue VQListTPDF(const VQExpressionListOutput& list);
VQExprValue VQListTCDF(const VQExpressionListOutput& list);
VQExprValue VQListTInv(const VQExpressionListOutput& list);
VQExprValue VQListSignSwitch(const VQExpressionListOutput& list);
VQExprValue VQListIf(const VQExpressionListOutput& list);

// The broadcasting steps of the t functions: f applied entry by entry over
// two (or three) numbers and arrays; none for a list of another size, an
// item of another kind or arrays of unequal length.
VQExprValue VQListPerformFunctionWithTwoArguments(const VQExpressionListOutput& list, double (*f)(double, double));
VQExprValue VQListPerformFunctionWithThreeArguments(const VQExpressionListOutput& list,
                                                    double (*f)(double, double, double));
