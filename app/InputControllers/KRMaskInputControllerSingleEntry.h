#pragma once
// One line of a row mask: a column, a test type and the value inputs the
// test reads. Given the mask built so far (one byte per row), a line narrows
// it under "and" (rows that fail are excluded) or widens it under "or" (rows
// that pass are included).
//
// Test types (the "Type" tag); rows without a valid number never pass a
// number test, not even a negated one:
//    1 in "Range" (ends included)     2 outside "Range" (NaN passes)
//    3 = "Value" (NaN: is NaN)        9 != "Value" (NaN: is not NaN)
//    5 <, 6 <=, 7 >, 8 >= "Value"     11 "Logical" in v is not zero
//    4 text matches "Match"           10 text does not match "Match"
//   12 value in "Inside Column"      13 value not in "Inside Column"
//   14 text equals "Text Variable"   15 text in the "Set Variable" set
//
// The line keeps its own result per row (1 passes, 0 fails, 255 not yet
// computed: the text and set tests only compute rows that can still change
// the mask), valid while the column's change number and the settings the
// test reads stay as they were.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputController.h"

class KRCacheOnDiskIfNeeded;
class KRColumnLink;
class KRColumnSelectorController;
class KRFunctionInputController;
class KRMaskInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRTextInputController;
class KRVariableSelectorController;
class VQCharacterArrayContainer;

class KRMaskInputControllerSingleEntry : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRMaskInputControllerSingleEntry>;
    static constexpr uint8_t kPending = 255;

    // A line that knows its mask and has no sub-inputs yet; they are made
    // when the mask connects it.
    static Ptr initEmptyFor(KRMaskInputController* mask);
    // A line with all nine sub-inputs made at once with their defaults.
    static Ptr initForCommandLineFor(KRMaskInputController* mask);
    explicit KRMaskInputControllerSingleEntry(KRMaskInputController* mask) : controller_(mask) {}
    ~KRMaskInputControllerSingleEntry() override;
    std::string className() const override { return "KRMaskInputControllerSingleEntry"; }

    // Makes the "Column" selector when there is none.
    void setUpAsExtraLine();
    void finishConnections() override;

    KRColumnSelectorController& maskColumn() const { return *column_; }
    KRMenuInputController& maskType() const { return *type_; }
    KRRangeInputController& maskRange() const { return *range_; }
    KRTextInputController& maskMatch() const { return *match_; }
    KRNumberInputController& maskValue() const { return *value_; }
    KRFunctionInputController& maskLogical() const { return *logical_; }
    KRColumnSelectorController& maskFoundInColumn() const { return *foundIn_; }
    KRVariableSelectorController& textVariable() const { return *textVariable_; }
    KRVariableSelectorController& setVariable() const { return *setVariable_; }
    int32_t tag() const;

    // Evaluates the line and combines it into the mask (and: narrows, or: widens).
    void combineWithMask(VQCharacterArrayContainer& mask, bool andAction);
    bool cacheIsValid();
    bool isStringBased() const;
    std::string structureString();
    const std::string& andOrString() const { return andOrString_; }
    void setEndOrFieldString(const std::string& text) { andOrString_ = text; }
    bool answers(KROwnerQuestion question) const override;
    KRCommandLink* usedInsideCommand() override;
    int64_t memoryUsed() const;
    // The line's own result per row; none while not computed.
    std::shared_ptr<VQCharacterArrayContainer> cachedResult() const;

    void setFromPropertyList(const platform::PropertyList& value) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // The set column is never re-pointed.
    void changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) override;

private:
    void makeValueInputs();
    // Whether a change of the sender reaches the mask under the current test.
    bool passesChangeFrom(const KRDependencyBase* sender);
    void dropCache();

    // ---- evaluation (see +Evaluation) ----
    struct Pass;
    void evaluateNumbers(Pass& pass);
    void evaluateLogical(Pass& pass);
    void evaluateTextMatch(Pass& pass);
    void evaluateSetColumn(Pass& pass);
    void evaluateTextVariable(Pass& pass);
    void evaluateTextSet(Pass& pass);
    void failEverything(Pass& pass);
    void applyToMask(Pass& pass);

    KRMaskInputController* controller_;
    std::string andOrString_ = "and:";
    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRRangeInputController> range_;
    std::shared_ptr<KRTextInputController> match_;
    std::shared_ptr<KRNumberInputController> value_;
    std::shared_ptr<KRFunctionInputController> logical_;
    std::shared_ptr<KRColumnSelectorController> foundIn_;
    std::shared_ptr<KRVariableSelectorController> textVariable_;
    std::shared_ptr<KRVariableSelectorController> setVariable_;

    std::shared_ptr<KRCacheOnDiskIfNeeded> cachedResultForColumnObject_;
    int64_t serialNumberForCache_ = 0;
    bool settingsHaveChanged_ = false;
    int64_t serialNumberForColumnCache_ = 0;
    std::optional<std::set<std::string>> cachedStringColumnContent_;
    std::optional<std::vector<double>> cachedNumericalColumnContent_;
};
