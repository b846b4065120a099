#pragma once
// The row mask of a drawing command: which rows of the table the command
// uses. This form holds one mask column ("Column"): a row is used when the
// column's value there is a finite number other than 0. The other keys of a
// stored mask ("Value", "Range", "Type", "Match", "List", ...) are kept and
// written back unchanged, so a richer mask saved elsewhere is not lost.
//
// Owners ask for the result each time they recompute; the change number
// (serialNumber) tells them whether the result may have changed. The last
// result is kept for the next request of the same length while the change
// number stays, in a holder that may spill it to disk when memory runs high.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputController.h"

class KRCacheOnDiskIfNeeded;
class KRColumnSelectorController;
class VQCharacterArrayContainer;

class KRMaskInputController : public KRInputController {
public:
    KRMaskInputController();
    ~KRMaskInputController() override;
    std::string className() const override { return "KRMaskInputController"; }

    KRColumnSelectorController& maskColumn() const { return *column_; }
    // YES when a mask column is chosen.
    bool maskIsDefined();
    // The mask column's row count; -1 without one.
    int64_t maximumRowCount();
    // n include bytes (1: used); none without a mask column. Not to be changed by the caller.
    std::shared_ptr<VQCharacterArrayContainer> computeMaskWithLength(int64_t n);
    // -1 without a mask; a new number whenever the result may have changed.
    int64_t serialNumber();
    int64_t modifyNumberOfRows(int64_t n) const { return n; }
    std::string maskColumnName();
    // "(1) : name" for the mask line with a column, so equal masks give equal texts.
    std::string structureString();
    // The mask lines in order. This form is one line, the mask itself, whose
    // setting "Column" is the line's column.
    std::vector<KRInputController*> maskEntries() { return {this}; }

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void entryChanged(KRDependencyBase* supplier) override;

private:
    std::shared_ptr<KRColumnSelectorController> column_;
    platform::PropertyList kept_;
    std::shared_ptr<KRCacheOnDiskIfNeeded> cachedMask_;
    int64_t cachedSerial_ = -1;
    // The state the change number was handed out for.
    int64_t changes_ = 0, seenChanges_ = -1, seenColumnSerial_ = -1, seenIdentity_ = -1, serial_ = -1;
};
