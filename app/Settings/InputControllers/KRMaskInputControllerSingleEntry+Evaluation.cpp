// How a mask line tests its column and combines the result into the mask.
// Text and set tests are incremental: they only compute rows whose outcome
// can still change the mask (under "and" rows still included, under "or"
// rows still excluded) and remember them in the line cache (255: pending).
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMaskOperation.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Caches/KRCacheOnDiskIfNeeded.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"

namespace {
// Compared with ">", so a column of exactly 10,000 rows is still matched on the calling thread and
// 10,001 rows is the first size that is spread.
constexpr int64_t kParallelAbove = 10'000;

// Tags 4 and 10 are the pattern test and its negation. Tag 10 is not computed as "not tag 4" here:
// the tag goes along with the pattern to KRMaskOperation.
bool isTextMatch(int32_t t) { return t == 4 || t == 10; }
// For these tags the line cache starts as pending instead of 0, and rows past the column's end are
// left to the test itself.
bool isTextOrSet(int32_t t) { return isTextMatch(t) || (t >= 12 && t <= 15); }
// Tags that reuse and complete a kept line cache rather than apply it whole.
bool isIncremental(int32_t t) { return isTextMatch(t) || t == 12 || t == 13 || t == 14; }
// Columns whose rows have a text form; a column holding a variable of a data
// file has none.
bool canComputeStringList(const KRColumnLink& c) { return !c.isVariableColumn(); }
}  // namespace

// The working state of one evaluation, handed by reference from step to step. It owns neither
// array: M points into the caller's mask and K into the line cache, which combineWithMask holds
// through its own shared pointer until the last step is done.
struct KRMaskInputControllerSingleEntry::Pass {
    char* M;
    // One byte per row: 0 fails, 1 passes, kPending not computed. Unsigned matters, because 255
    // read through a signed char would be -1 and would not compare equal to kPending.
    uint8_t* K;
    // L is the length of the mask and of K; n is the number of leading rows the column can answer
    // for, with n <= L. Rows from n to L - 1 exist in the mask but have no entry in the column.
    int64_t L, n;
    bool andAction;
    int32_t t;
    KRColumnLink& column;
    // Both views stay empty for tests that work on texts. Call valid() or index numbers only after
    // combineWithMask has filled them, and only for rows below n.
    KRColumnNumbers numbers;
    KRColumnFlags included;

    // Under "and" a row already at 0 cannot come back, and under "or" a row already at 1 cannot be
    // lost, so such rows are skipped and may stay pending in K.
    bool needsWork(int64_t i) const { return andAction ? M[i] != 0 : M[i] == 0; }
    // A pending row gets the result in both; a computed one hands its result to the mask.
    void settle(int64_t i, bool pass) {
        if (K[i] == kPending) K[i] = pass ? 1 : 0;
        M[i] = char(K[i]);
    }
    bool valid(int64_t i) const { return included[i] != 0; }
};

// Settles first whether the kept line cache may be used, then which rows and views the test needs,
// then runs the test for the tag. Most tests write just K and leave the mask to applyToMask; the
// pattern tests update both themselves. A line without a column leaves the mask as it is.
void KRMaskInputControllerSingleEntry::combineWithMask(VQCharacterArrayContainer& mask, bool andAction) {
    KRColumnLink* column = column_->selectedColumn();
    if (!column) {
        dropCache();
        serialNumberForCache_ = 0;
        settingsHaveChanged_ = false;
        return;
    }
    const int64_t L = mask.length();
    const int32_t t = tag();
    const int64_t serial = column->serialNumber();
    // A kept result counts only if the column still has the same serial number and no setting was
    // changed since. Otherwise K is null and a new array is made below.
    std::shared_ptr<VQCharacterArrayContainer> K =
        serial == serialNumberForCache_ && !settingsHaveChanged_ ? cachedResult() : nullptr;
    // A result for another number of rows cannot be lined up with this mask, even when the column
    // and the settings are the same.
    if (K && K->length() != L) K.reset();
    // Letting go of the stored wrapper does not lose the result, since K holds its own reference.
    // The flag and serial are updated now, so the early returns below also leave the line marked
    // as evaluated.
    dropCache();
    settingsHaveChanged_ = false;
    serialNumberForCache_ = serial;

    Pass pass{mask.mutableCharPointer(), nullptr, L, 0, andAction, t, *column, {}, {}};
    const bool reuse = K != nullptr;
    // Numeric tests start from 0, "fails", so a row they do not reach is a failing row. Text and
    // set tests start from pending, so a row they skip is recognised as not yet computed.
    if (!K) {
        K = VQCharacterArrayContainer::createArrayOfLength(L);
        std::fill_n(K->mutableCharPointer(), L, isTextOrSet(t) ? char(kPending) : char(0));
    }
    pass.K = reinterpret_cast<uint8_t*>(K->mutableCharPointer());
    // Kept whatever the test does below; a test that keeps none drops it.
    cachedResultForColumnObject_ = KRCacheOnDiskIfNeeded::createWithObject(K);
    // For the other tags a kept cache is complete, with no row left pending that matters, so it is
    // applied without reading the column.
    if (reuse && !isIncremental(t)) return applyToMask(pass);

    // A row number column has a value for every mask row. Any other column is cut to the mask:
    // with 100 mask rows and 80 entries n is 80, with 120 entries it is 100.
    pass.n = column->isRowNumberColumn() ? L : std::min(L, column->howManyEntries());
    if (!column->isRowNumberColumn() && pass.n < L && !isTextOrSet(t)) std::fill(pass.K + pass.n, pass.K + L, 0);

    // Tags 12 and 13 compare texts as soon as either of the two columns is a text column, so the
    // kind of the set column has to be known before the checks below.
    const bool setIsText = foundIn_->selectedColumn() && foundIn_->selectedColumn()->isStringColumn();
    // Every test that would need the tested column's texts is refused here, before a row is asked
    // for one. Tags 12 and 13 are refused only if the set holds texts.
    if (!canComputeStringList(*column) && (t == 4 || t == 10 || t == 14 || t == 15 || ((t == 12 || t == 13) && setIsText)))
        return failEverything(pass);
    if (!column->isNumberColumn() && !isTextOrSet(t)) return failEverything(pass);
    // The number views are fetched for tags 1 to 3, 5 to 9 and 11, and for 12 and 13 when both
    // columns hold numbers.
    const bool readsNumbers = !isTextMatch(t) && t != 14 && t != 15 && !((t == 12 || t == 13) && (column->isStringColumn() || setIsText));
    if (readsNumbers) {
        // The views may come back shorter than the entry count promised. Lowering n to the
        // shortest one keeps the loops from reading past either view; the rows cut off then count
        // as lying beyond the column's end.
        pass.numbers = column->numbersView(L);
        pass.included = column->includedView(L);
        const int64_t shortest = std::min({pass.numbers.size(), pass.included.size(), L});
        if (pass.n > shortest) {
            VQMessageCenter::seriousErrorMessage("Out of bounds");
            pass.n = shortest;
        }
    }
    // The pattern tests return directly because they have already written the mask. The cases that
    // break go on to applyToMask, which is harmless for rows a test has already combined: it
    // writes the same value again.
    switch (t) {
        case 4:
        case 10: return evaluateTextMatch(pass);
        case 11: evaluateLogical(pass); break;
        case 12:
        case 13: evaluateSetColumn(pass); break;
        case 14: evaluateTextVariable(pass); break;
        case 15: evaluateTextSet(pass); break;
        default:
            // A test this version does not know (a document of another
            // version) leaves the mask as it is.
            if (t < 1 || t > 15) return dropCache();
            evaluateNumbers(pass);
    }
    applyToMask(pass);
}

// Records the failure in K as well, so a later evaluation with the same cache gives the same
// answer. Under "or" the mask needs no change, because a failing row adds nothing.
void KRMaskInputControllerSingleEntry::failEverything(Pass& pass) {
    std::fill(pass.K, pass.K + pass.L, 0);
    if (pass.andAction) std::fill(pass.M, pass.M + pass.L, 0);
}

// Only 0 matters under "and" and only 1 under "or". A pending row is neither, so it leaves the
// mask alone: M = 1 with K = 255 stays 1 under "and".
void KRMaskInputControllerSingleEntry::applyToMask(Pass& pass) {
    for (int64_t i = 0; i < pass.L; ++i) {
        if (pass.andAction && pass.K[i] == 0) pass.M[i] = 0;
        if (!pass.andAction && pass.K[i] == 1) pass.M[i] = 1;
    }
}

void KRMaskInputControllerSingleEntry::evaluateNumbers(Pass& pass) {
    const int32_t t = pass.t;
    const VQBoundingRange range = range_->range();
    const std::optional<double> value = t == 1 || t == 2 ? std::optional<double>(0) : value_->number();
    if (!value) return std::fill(pass.K, pass.K + pass.L, 0);
    for (int64_t i = 0; i < pass.n; ++i)
        pass.K[i] = pass.valid(i) && KRMaskOperation::numberTest(t, pass.numbers[i], range.minR, range.maxR, *value) ? 1 : 0;
}

// Evaluates the expression once over the whole column rather than row by row. K is cleared first,
// so each early return below means "no row passes".
void KRMaskInputControllerSingleEntry::evaluateLogical(Pass& pass) {
    std::fill(pass.K, pass.K + pass.n, 0);
    VQExpression::Ptr expression = logical_->expression();
    // One unknown at most, which is bound to the column. An expression without unknowns is
    // accepted too and ends up in the single-number case below.
    if (!expression || expression->numberOfUnknowns() > 1 || expression->hasFunctions()) return;
    // The whole view is copied, which may be longer than n. The result is therefore checked
    // against the view's length, and just its first n entries are used.
    auto v = VQDoubleArrayContainer::createArrayOfLength(uint64_t(pass.numbers.size()));
    std::copy_n(pass.numbers.data(), pass.numbers.size(), v->mutableDoublePointer());
    const VQExprValue result = expression->evaluateAt(VQExprValueFromContainer(v));
    // A constant expression gives one number for all rows: "1" passes every included row and "0"
    // passes none.
    if (result.isNumber()) {
        const bool pass1 = result.doubleValue() != 0;  // NaN counts as not zero
        for (int64_t i = 0; i < pass.n; ++i) pass.K[i] = pass.valid(i) && pass1 ? 1 : 0;
        return;
    }
    if (!result.isDoubleArray() || result.doubleArray()->length() != int64_t(pass.numbers.size())) return;
    const double* r = result.doubleArray()->constPointer();
    for (int64_t i = 0; i < pass.n; ++i) pass.K[i] = pass.valid(i) && r[i] != 0 ? 1 : 0;
}

// Works in three steps: use what the cache already knows, compute the pending rows that matter,
// then settle the rows past the column's end. K and the mask are written together.
void KRMaskInputControllerSingleEntry::evaluateTextMatch(Pass& pass) {
    const std::string& pattern = match_->stringValue();
    const int32_t t = pass.t;
    // The pattern "*" is decided without reading texts: tag 4 passes all rows and tag 10 none,
    // rows without text included. For any other pattern a missing text passes tag 4 only if the
    // pattern is empty, and tag 10 only if it is not, so "abc" under tag 10 lets such a row
    // through.
    const bool everything = pattern == "*";
    // Rows without text, and rows beyond the column's end.
    const bool emptyResult = everything ? t == 4 : (t == 4 ? pattern.empty() : !pattern.empty());
    // Moves p to the first pending row that still matters, copying known results into the mask on
    // the way. If there is none, p reaches n and no text is asked for at all.
    int64_t p = 0;
    for (; p < pass.n; ++p) {
        if (!pass.needsWork(p)) continue;
        if (pass.K[p] == kPending) break;
        pass.M[p] = char(pass.K[p]);
    }
    if (p < pass.n) {
        // Distinct texts are used when the column has them already: making
        // them is a pass over every row, more than matching the pending ones.
        std::optional<KRColumnUniqueTexts> unique =
            everything || !pass.column.uniqueTextsExist() ? std::nullopt : pass.column.uniqueTextsView();
        if (everything) {
            for (int64_t i = p; i < pass.n; ++i)
                if (pass.needsWork(i)) pass.settle(i, t == 4);
        } else if (unique && unique->indices.size() >= pass.n) {
            // One slot per distinct text, with -1 for "not tested yet". With texts "a" and "b" and
            // row indices 0, 1, 0, 0, -1 the pattern is matched twice, not five times.
            std::vector<int8_t> results(unique->texts.size(), -1);
            for (int64_t i = p; i < pass.n; ++i) {
                if (!pass.needsWork(i)) continue;
                const int32_t k = unique->indices[i];
                if (pass.K[i] == kPending && k >= 0 && results[size_t(k)] < 0)
                    results[size_t(k)] = KRMaskOperation::testText(pattern, t, unique->texts[size_t(k)].c_str()) ? 1 : 0;
                // For a row that was not pending the value passed here may come from an untested
                // slot. That does no harm, because settle then ignores it and uses K.
                pass.settle(i, k < 0 ? emptyResult : results[size_t(k)] == 1);
            }
        } else {
            pass.column.makeSureThingsAreUpToDate();
            // Only "and" takes the parallel way; under "or" the rows are matched one by one at any
            // size. The text list is indexed by row, so it is n long and has empty entries for
            // rows that need no matching.
            if (pass.andAction && pass.n > kParallelAbove) {
                // The texts are read here, on the calling thread; only the matching is spread.
                std::vector<std::string> texts(size_t(pass.n));
                for (int64_t i = p; i < pass.n; ++i)
                    if (pass.needsWork(i) && pass.K[i] == kPending) texts[size_t(i)] = pass.column.stringVersionForRow(i).value_or("");
                KRMaskOperation::runInParallel(pattern, t, pass.M, pass.K, texts, pass.n);
            } else {
                for (int64_t i = p; i < pass.n; ++i) {
                    if (!pass.needsWork(i)) continue;
                    // The first half of the condition spares a known row the cost of making its
                    // text. The true it yields is not used, since settle keeps the stored result.
                    const bool ok = pass.K[i] != kPending ||
                                    KRMaskOperation::testText(pattern, t, pass.column.stringVersionForRow(i).value_or("").c_str());
                    pass.settle(i, ok);
                }
            }
        }
    }
    for (int64_t i = pass.n; i < pass.L; ++i)
        if (pass.needsWork(i)) pass.settle(i, emptyResult);
}

// Tests for membership in another column. The set's content is kept between evaluations, sorted
// numbers in one form and texts in the other, so a change of the tested column does not require
// reading the set again.
void KRMaskInputControllerSingleEntry::evaluateSetColumn(Pass& pass) {
    const bool keep = pass.t == 12;
    KRColumnLink* set = foundIn_->selectedColumn();
    // No set column acts like an empty set: tag 12 fails every row and tag 13 passes every row.
    // Only the two combinations that can change the mask are written; in the other two the rows
    // stay as they are.
    if (!set) {
        cachedStringColumnContent_.reset();
        cachedNumericalColumnContent_.reset();
        if (keep && pass.andAction) failEverything(pass);
        if (!keep && !pass.andAction) {
            std::fill(pass.K, pass.K + pass.L, 1);
            std::fill(pass.M, pass.M + pass.L, 1);
        }
        return;
    }
    // The kept content belongs to one state of the set column. A different serial number, from new
    // data or another column, discards both forms; 0 means nothing has been read so far.
    if (serialNumberForColumnCache_ != 0 && serialNumberForColumnCache_ != set->serialNumber()) {
        cachedStringColumnContent_.reset();
        cachedNumericalColumnContent_.reset();
    }
    serialNumberForColumnCache_ = set->serialNumber();
    if (!pass.column.isStringColumn() && !set->isStringColumn()) {
        if (!cachedNumericalColumnContent_) {
            // The set is read to its own full length, not cut to the mask: a value in row 500 of
            // the set counts even when the mask has 100 rows.
            const KRColumnNumbers numbers = set->numbersView(set->howManyEntries());
            const KRColumnFlags included = set->includedView(set->howManyEntries());
            std::vector<double> s;
            // NaN has to stay out, because std::sort needs a consistent order and NaN compares
            // false with everything.
            for (int64_t i = 0; i < std::min(numbers.size(), included.size()); ++i)
                if (included[i] && !std::isnan(numbers[i])) s.push_back(numbers[i]);
            // binary_search below relies on the sorted order. Values 3, 1, 3 become 1, 3.
            std::sort(s.begin(), s.end());
            s.erase(std::unique(s.begin(), s.end()), s.end());
            cachedNumericalColumnContent_ = std::move(s);
        }
        const std::vector<double>& s = *cachedNumericalColumnContent_;
        for (int64_t i = 0; i < pass.n; ++i) {
            if (!pass.needsWork(i)) continue;
            if (pass.K[i] == kPending) {
                const double x = pass.numbers[i];
                const bool found = std::binary_search(s.begin(), s.end(), x);  // a NaN is never found
                pass.K[i] = pass.valid(i) && found == keep ? 1 : 0;
            }
            pass.M[i] = char(pass.K[i]);
        }
        // In this numeric form rows past the column's end fail both tags, while the text form
        // below counts them as not found and so passes them under tag 13.
        std::fill(pass.K + pass.n, pass.K + pass.L, 0);
        return;
    }
    // Reached when at least one column holds texts; a number column then takes part with the text
    // form of its rows. A set row without text is stored as "", which makes the empty text a
    // member.
    if (!cachedStringColumnContent_) {
        std::set<std::string> texts;
        set->makeSureThingsAreUpToDate();
        for (int64_t i = 0; i < set->howManyEntries(); ++i) texts.insert(set->stringVersionForRow(i).value_or(""));
        cachedStringColumnContent_ = std::move(texts);
    }
    const std::set<std::string>& texts = *cachedStringColumnContent_;
    // Gives the outcome of the test, not plain membership: for tag 13 it is true when the text is
    // missing from the set.
    auto in = [&](const std::string& text) { return (texts.count(text) > 0) == keep; };
    std::optional<KRColumnUniqueTexts> unique = pass.column.uniqueTextsView();
    std::vector<int8_t> results(unique ? unique->texts.size() : 0, -1);
    const bool empty = in("");
    if (!unique) pass.column.makeSureThingsAreUpToDate();
    for (int64_t i = 0; i < pass.n; ++i) {
        if (!pass.needsWork(i)) continue;
        if (pass.K[i] == kPending) {
            bool ok;
            if (unique && i < unique->indices.size()) {
                const int32_t k = unique->indices[i];
                if (k >= 0 && results[size_t(k)] < 0) results[size_t(k)] = in(unique->texts[size_t(k)]) ? 1 : 0;
                ok = k < 0 ? empty : results[size_t(k)] == 1;
            } else {
                ok = in(pass.column.stringVersionForRow(i).value_or(""));
            }
            pass.K[i] = ok ? 1 : 0;
        }
        pass.M[i] = char(pass.K[i]);
    }
    for (int64_t i = pass.n; i < pass.L; ++i)
        if (pass.needsWork(i)) pass.settle(i, !keep);
}

// Compares each row with the variable's text; a missing variable counts as the empty text. With
// distinct texts the comparison is one of indices, otherwise each row's text is made and compared.
void KRMaskInputControllerSingleEntry::evaluateTextVariable(Pass& pass) {
    KRVariableLink* variable = textVariable_->variable();
    const std::string text = variable ? variable->valueOfString() : std::string();
    std::optional<KRColumnUniqueTexts> unique = pass.column.uniqueTextsView();
    if (unique && unique->indices.size() >= pass.n) {
        // -1 stands for the empty text and pairs with rows that have no text index. Any other text
        // must be found among the column's distinct texts.
        int32_t k = -1;
        if (!text.empty()) {
            auto at = std::find(unique->texts.begin(), unique->texts.end(), text);
            // No row can match a text the column does not contain. Under "and" that fails every
            // row; under "or" nothing changes and the rows are left as they were.
            if (at == unique->texts.end()) {
                if (pass.andAction) failEverything(pass);
                return;
            }
            k = int32_t(at - unique->texts.begin());
        }
        for (int64_t i = 0; i < pass.L; ++i) {
            // Any negative index is brought to -1 before comparing. Rows past the column's end
            // have no text, so they match only the empty text.
            const bool same = i < pass.n ? std::max(unique->indices[i], -1) == k : k == -1;
            if (pass.andAction && !same) pass.M[i] = 0, pass.K[i] = 0;
            if (!pass.andAction && same) pass.M[i] = 1, pass.K[i] = 1;
        }
        return;
    }
    pass.column.makeSureThingsAreUpToDate();
    for (int64_t i = 0; i < pass.L; ++i) {
        if (!pass.needsWork(i)) continue;
        const bool ok = pass.K[i] != kPending ||
                        (i < pass.n ? pass.column.stringVersionForRow(i).value_or("") == text : text.empty());
        pass.settle(i, ok);
    }
}

void KRMaskInputControllerSingleEntry::evaluateTextSet(Pass& pass) {
    std::optional<KRColumnUniqueTexts> unique = pass.column.uniqueTextsView();
    if (!unique || unique->indices.size() < pass.n) {
        // Without distinct texts the test cannot be made: the mask stays as it is.
        std::fill(pass.K, pass.K + pass.L, kPending);
        // The caller still runs applyToMask on this array, which its own pointer keeps alive after
        // the drop. The pending marks make that step change nothing, and the next evaluation
        // starts anew.
        return dropCache();
    }
    KRVariableLink* variable = setVariable_->variable();
    const std::set<std::string> chosen = variable ? variable->includedTextSet().value_or(std::set<std::string>()) : std::set<std::string>();
    // Membership is looked up once per distinct text, so a row costs one index lookup instead of a
    // search in the chosen texts.
    std::vector<char> in(unique->texts.size(), 0);
    bool any = false;
    for (size_t k = 0; k < in.size(); ++k) any |= (in[k] = chosen.count(unique->texts[k]) > 0) != 0;
    // No chosen text occurs in the column, so all rows fail, those past its end included.
    if (!any) {
        std::fill(pass.K, pass.K + pass.L, 0);
        return;
    }
    for (int64_t i = 0; i < pass.n; ++i) {
        const int32_t k = unique->indices[i];
        pass.K[i] = k >= 0 && in[size_t(k)] ? 1 : 0;
    }
    std::fill(pass.K + pass.n, pass.K + pass.L, pass.andAction ? 0 : 1);
}
