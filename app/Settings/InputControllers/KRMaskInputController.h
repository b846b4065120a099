#pragma once
// The row mask of a drawing command: which rows of the table the command
// uses. It is a list of lines (KRMaskInputControllerSingleEntry), each
// testing one column, joined by one operator ("And Or": tag 1 and, any other
// tag or). A mask may have a parent, the mask of the command group that
// encloses its owner: the rows the parent leaves out are left out here too,
// whatever this mask's operator, and the parent is a supplier of this mask.
//
// Owners ask maskIsDefined, then computeMaskWithLength with the row count
// they use, and keep the change number (serialNumber) they computed with.
// The last result is kept (in a holder that may spill it to disk) and
// reused while no line is stale; a shorter length is served by a crop.
//
// Stored form: {"And Or": tag, "List": [line, ...]} plus the first line's
// keys at the top level, so that a reader of the older single-line form
// finds the first line there; a dictionary without "List" is that form.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"

namespace platform {
class PopUpButton;
class View;
}  // namespace platform
class KRCacheOnDiskIfNeeded;
class KRColumnSelectorController;
class KRMaskInputControllerSingleEntry;
class KRMenuInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRTextInputController;
class VQCharacterArrayContainer;
struct VQBoundingRange;

class KRMaskInputController : public KRInputController {
public:
    using Line = KRMaskInputControllerSingleEntry;
    using LinePtr = std::shared_ptr<KRMaskInputControllerSingleEntry>;
    static constexpr int64_t kLineHeight = 24;

    KRMaskInputController();
    ~KRMaskInputController() override;
    std::string className() const override { return "KRMaskInputController"; }
    void finishConnections() override;

    // ---- for owners ----
    // Some line has a column, or the parent is defined.
    bool maskIsDefined();
    // Exactly n bytes (1: used); with allowLonger a kept longer result may
    // come whole. Not to be changed by the caller. None for a negative n.
    std::shared_ptr<VQCharacterArrayContainer> computeMaskWithLength(int64_t n, bool allowLonger = false);
    // The n bytes when a mask is defined, with the message "Mask could not
    // be computed." when they cannot be had; none without a mask.
    std::shared_ptr<VQCharacterArrayContainer> definedMaskWithLength(int64_t n);
    // -1 while no mask is defined; grows whenever the result may have changed.
    int64_t serialNumber();
    int64_t modifyNumberOfRows(int64_t n) const { return n; }
    // The row count the lines' columns allow; -1 without a line column
    // other than the row numbers.
    int64_t maximumRowCount();
    std::string maskColumnName();
    // Changes whenever the tests do, so the legend keeps apart commands
    // whose masks differ.
    std::string structureString();
    void setParentMask(KRMaskInputController* parent);
    KRMaskInputController* parentMask() const { return parent_.lock().get(); }
    std::vector<KRInputController*> maskEntries() const;
    const std::vector<LinePtr>& lines() const { return listOfLines_; }
    KRMenuInputController& andOrSelector() const { return *andOrSelector_; }
    bool isAnd() const;
    KRColumnSelectorController& firstMaskColumn() const;
    KRColumnSelectorController& maskColumn() const { return firstMaskColumn(); }
    KRMenuInputController& firstMaskType() const;
    KRRangeInputController& firstMaskRange() const;
    KRTextInputController& firstMaskMatch() const;
    KRNumberInputController& firstMaskValue() const;
    int64_t memoryUsed() const;
    void changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) override;

    // A one-off test of one column without cache, read-only.
    static std::shared_ptr<VQCharacterArrayContainer> computeMaskFromColumn(KRColumnLink* column, int64_t count,
                                                                            int32_t maskType, const VQBoundingRange& range,
                                                                            std::optional<double> maskNumber,
                                                                            const std::string& match);

    // ---- lines, with undo ----
    void addLineAfter(const Line* line);
    void removeLine(const Line* line);
    void removeLineNumber(int64_t number);
    void addLineInfo(const platform::PropertyList& info);
    std::string nameForTarget(const KRDependencyBase& object) const override;
    KRInputController* targetForName(const std::optional<std::string>& name) const override;

    // ---- stored form ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // Older command lists kept the mask column's number under "Mask" and its
    // settings under "Mask Value", "Mask Range", "Mask Type" and "Mask
    // Match": gathered into the setting's dictionary.
    static void convertOlderEntry(platform::PropertyList& list);
    void setFromPropertyList(const platform::PropertyList& value) override;
    // Pasting and undo: the whole mask replaced, with undo, and broadcast.
    void setPropertyRecordUndo(const platform::PropertyList& value);
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void setDocument(KRDocumentLink* document) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- the user interface (see +Views) ----
    // What a panel template brings: the view the first line's detail view goes
    // into, the view that grows with the lines, the mask's own view and the
    // first line's column pop-up.
    void setInlineView(std::shared_ptr<platform::View> view) { inlineView_ = std::move(view); }
    void setViewToResizeForMaskEntry(std::shared_ptr<platform::View> view) { viewToResize_ = std::move(view); }
    void setViewForDetail(std::shared_ptr<platform::View> view) { viewForDetail_ = std::move(view); }
    void setPopUpMenu(std::shared_ptr<platform::PopUpButton> popUp) { popUpMenu_ = std::move(popUp); }
    const std::shared_ptr<platform::View>& inlineView() const { return inlineView_; }
    const std::shared_ptr<platform::View>& viewForDetail() const { return viewForDetail_; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return inlineView_ != nullptr; }
    // Each extra line is a row kLineHeight points high below the first line's view.
    void insertLinesIntoView(const std::vector<LinePtr>& lines, int64_t position);
    void changeSuperViewBy(double change, double dividingLine);

private:
    void takeOutRowView(Line& line);
    LinePtr makeLine();
    void insertLine(const LinePtr& line, int64_t position);
    void updateAndOrStrings();
    void dropResult();
    bool allLinesCurrent() const;
    // Keeps the stored keys this version does not read, to write them back.
    void keepUnknownKeys(const platform::PropertyList& value);
    // The lines from the position on go; the first line always stays.
    void removeLinesFrom(size_t position);
    int64_t positionOf(const Line* line) const;

    // Not owned: the group that encloses the owner keeps its mask.
    std::weak_ptr<KRMaskInputController> parent_;
    int64_t serialNumberFromParent_ = 0;
    std::shared_ptr<KRMenuInputController> andOrSelector_;
    std::string andOrString_ = "and:";
    int64_t serialNumber_ = 1;
    bool needToChangeSerialNumber_ = false;
    // A number was handed out while the lines were stale: the owner that asked
    // is about to compute with the current lines, so computing gives no newer one.
    bool numberGivenWhileStale_ = false;
    std::vector<LinePtr> listOfLines_;
    std::shared_ptr<platform::View> inlineView_, viewToResize_, viewForDetail_;
    std::shared_ptr<platform::PopUpButton> popUpMenu_;
    std::shared_ptr<KRCacheOnDiskIfNeeded> cachedResultObject_;
    platform::PropertyList unknownKeys_;
    // The parent's change number the kept result was narrowed with.
    int64_t parentSerialOfResult_ = -1;
};
