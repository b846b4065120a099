#pragma once
// The row mask of a drawing command: which rows of the table the command
// uses. This form holds one mask column ("Column"): a row is used when the
// column's value there is a finite number other than 0. The other keys of a
// stored mask ("Value", "Range", "Type", "Match", "List", ...) are kept and
// written back unchanged, so a richer mask saved elsewhere is not lost.
//
// A mask may have a parent, the mask of the command group that encloses
// its owner: the rows the parent leaves out are left out here too, and the
// parent is a supplier of this mask, so its changes reach the owner.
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
    // YES when a mask column is chosen, or the parent is defined.
    bool maskIsDefined();
    // The mask column's row count; -1 without one.
    int64_t maximumRowCount();
    // n include bytes (1: used), narrowed by the parent's; none while the
    // mask is not defined. Not to be changed by the caller.
    std::shared_ptr<VQCharacterArrayContainer> computeMaskWithLength(int64_t n);
    // The enclosing group's mask (none: no parent). A new parent becomes a
    // supplier of this mask; a change of definedness is broadcast unless the
    // document is being read.
    void setParentMask(KRMaskInputController* parent);
    KRMaskInputController* parentMask() const { return parent_.lock().get(); }
    // -1 without a mask; a new number whenever the result may have changed.
    int64_t serialNumber();
    int64_t modifyNumberOfRows(int64_t n) const { return n; }
    std::string maskColumnName();
    // "(1) : name" for the mask line with a column, then " (par) : " and the
    // parent's, so equal masks give equal texts.
    std::string structureString();
    // The mask lines in order. This form is one line, the mask itself, whose
    // setting "Column" is the line's column.
    std::vector<KRInputController*> maskEntries() { return {this}; }

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // Older command lists kept the mask column's number under "Mask" and its
    // settings under "Mask Value", "Mask Range", "Mask Type" and "Mask
    // Match": gathered into the setting's dictionary.
    static void convertOlderEntry(platform::PropertyList& list);
    void setFromPropertyList(const platform::PropertyList& value) override;
    void entryChanged(KRDependencyBase* supplier) override;
    void setDocument(KRDocumentLink* document) override;
    // Undo and pasting: the whole mask replaced by a stored one, with undo, and broadcast.
    void setPropertyRecordUndo(const platform::PropertyList& value);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    std::shared_ptr<KRColumnSelectorController> column_;
    platform::PropertyList kept_;
    std::weak_ptr<KRMaskInputController> parent_;
    int64_t seenParentSerial_ = -1;
    std::shared_ptr<KRCacheOnDiskIfNeeded> cachedMask_;
    int64_t cachedSerial_ = -1;
    // The state the change number was handed out for.
    int64_t changes_ = 0, seenChanges_ = -1, seenColumnSerial_ = -1, seenIdentity_ = -1, serial_ = -1;
};
