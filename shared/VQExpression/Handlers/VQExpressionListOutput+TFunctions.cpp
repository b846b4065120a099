// Student t and incomplete beta functions of list values: the numeric
// functions broadcast entry by entry over numbers and arrays.
#include "shared/VQExpression/Handlers/VQExprListItems.h"
#include "shared/VQExpression/Handlers/VQExpressionListFunctions.h"
#include "shared/VQExpression/Handlers/VQStudentT.h"

using namespace vq_list_items;

// Exactly two elements are required; any other count gives none. Both items go to broadcastTwo in
// list order, so the first element becomes the first parameter of f.
VQExprValue VQListPerformFunctionWithTwoArguments(const VQExpressionListOutput& list, double (*f)(double, double)) {
    std::vector<Item> items;
    if (!readItems(list, 2, 2, items)) return {};
    return broadcastTwo(items[0], items[1], f);
}

VQExprValue VQListPerformFunctionWithThreeArguments(const VQExpressionListOutput& list,
                                                    double (*f)(double, double, double)) {
    std::vector<Item> items;
    if (!readItems(list, 3, 3, items)) return {};
    // The first array found sets the length and shape of the result, and later arrays must match
    // its length, not its shape. A number and two arrays of 4 entries give 4 results; arrays of 4
    // and 3 give none.
    const Item* first = nullptr;
    for (const Item& item : items) {
        if (item.kind == Item::kOther) return {};
        if (item.kind != Item::kArray) continue;
        if (!first) first = &item;
        if (item.length() != first->length()) return {};
    }
    // With numbers alone the result is a plain number, not an array of one entry.
    if (!first) return VQExprValue(f(items[0].number, items[1].number, items[2].number));
    return shapedLike(first->array, [&](int64_t i) { return f(items[0].at(i), items[1].at(i), items[2].at(i)); });
}

// VQ_incbeta receives the elements in list order.
VQExprValue VQListBetaInc(const VQExpressionListOutput& l) { return VQListPerformFunctionWithThreeArguments(l, VQ_incbeta); }
VQExprValue VQListTPDF(const VQExpressionListOutput& l) { return VQListPerformFunctionWithTwoArguments(l, VQ_tpdf); }
VQExprValue VQListTCDF(const VQExpressionListOutput& l) { return VQListPerformFunctionWithTwoArguments(l, VQ_tcdf); }
VQExprValue VQListTInv(const VQExpressionListOutput& l) { return VQListPerformFunctionWithTwoArguments(l, VQ_tinv); }
