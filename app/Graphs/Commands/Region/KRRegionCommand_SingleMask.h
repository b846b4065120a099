#pragma once
// One mask row of a region command: a name and a plot or points command.
// Its derived column marks, for every point of that command, whether the
// point lies inside the region ("Values" 1 or 0, "Mask" 1 where the row has
// a point). The last result is kept with the inputs it was computed from and
// handed out again while none of them changed.
//
// The row is an entry of the region's row list (dragged between the lists
// of one document's regions as "KRRegionMask-<document serial>") and a
// supplier of the region; its plus, minus and add-column buttons are models.
//
// Saved as {"Mask Points Command": the selector's form, "Mask Name": the name}.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/CommandBase/KRDerivedColumn.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRInputListLine.h"
#include "shared/Classes/VQBoundingRange.h"

namespace platform {
class Button;
class View;
}  // namespace platform
class KRDrawingCommandSelector;
class KRRegionCommand;
class KRTextInputController;

class KRRegionCommand_SingleMask : public KRInputListLine {
public:
    using Ptr = std::shared_ptr<KRRegionCommand_SingleMask>;
    static constexpr const char* kEmptyName = "Name can not be empty";
    static constexpr const char* kNameTaken = "Names have to be unique";
    static constexpr const char* kDragTypePrefix = "KRRegionMask-";

    // initForCommandLine: no command chosen, the name "Mask".
    KRRegionCommand_SingleMask();
    ~KRRegionCommand_SingleMask() override;
    std::string className() const override { return "KRRegionCommand_SingleMask"; }
    // A row of the region with its document, connected, then a supplier of it.
    static Ptr createNewFor(KRRegionCommand* region);
    // The same, made a supplier before it is connected (rows read from a list).
    static Ptr createNewCommandLineFor(KRRegionCommand* region);
    void finishConnections() override;

    KRRegionCommand* parent() const { return parent_; }
    void setParent(KRRegionCommand* region) { parent_ = region; }
    KRDrawingCommandSelector& maskPointsCommand() const { return *maskPointsCommand_; }
    KRTextInputController& maskName() const { return *maskName_; }
    std::string columnName() const;
    void setColumnNameDuringCreation(const std::string& name);
    bool somethingSelected() const;
    // Empty names and names of other rows are refused with their reason.
    bool allowName(const std::string& text, std::string* reason) const;
    // The name typed in the row's field is held to the same rule.
    bool inputTextAllowStringReason(KRInputController& input, const std::string& text, std::string& reason) override;

    void setDocument(KRDocumentLink* document) override;
    bool answers(KROwnerQuestion question) const override;
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    // A command chosen while the region is a rounded rectangle brings the
    // warning that the mask ignores the corners; otherwise a shown alert goes.
    void newCommandSelectedPreviousSelection(KRDrawingCommandSelector& selector, KRCommandLink* previous) override;

    // ---- as a row of the region's list ----
    void setListOwner(KRLineListOwner* owner) override;
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void fillFromPropertyList(const VQEntryDescription& description) override;
    // {"KRRegionMask-<serial>"}: rows move only between the regions of one document.
    std::vector<std::string> draggingTypes() override;
    std::optional<std::string> nameToDrag() override { return columnName(); }
    static std::string dragTypeFor(KRDocumentLink* document);

    // ---- the buttons (their model) ----
    // Plus: nothing in a read-only document; else one undo stream around a
    // new row after this one.
    void addLine();
    // Minus: asks the region to remove this row, unless the document is read-only.
    void removeLine();
    // A "From Command" column of the table that reads this mask, with undo,
    // after the definitions panel is opened; a floating arrow points at it
    // (or at the nearest group shown) for a few seconds.
    void addMaskColumn();
    static constexpr double kArrowSeconds = 3;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the row view (its model): the three buttons aimed at the row, the
    // name field and the command pop-up ----
    std::shared_ptr<platform::View> containingListView() override;
    static constexpr double kRowWidth = 320, kRowHeight = 28;
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::Button>& plusButton() const { return plusButton_; }
    const std::shared_ptr<platform::Button>& minusButton() const { return minusButton_; }
    const std::shared_ptr<platform::Button>& addMaskColumnButton() const { return addMaskColumnButton_; }
    // The minus button shows whether the row may be removed (off while it is
    // the only row); changed only when it differs.
    void showMinusButtonState();
    // The row's view and its controls answer by its place among the rows
    // (from 1): "Mask Row 2", "Mask Name 2", "Add Mask Column 2", ...
    void setPlace(size_t place);

    // The column; empty (no cells) for missing inputs, circular while the row computes.
    KRDerivedColumn derivedColumn();

private:
    struct Cache {
        int64_t serial;
        bool xLog, yLog;
        double xmin, xmax, ymin, ymax, f;
        int32_t type;
        KRDerivedColumn returned;
    };
    KRDerivedColumn compute();

    KRRegionCommand* parent_ = nullptr;
    std::shared_ptr<KRDrawingCommandSelector> maskPointsCommand_;
    std::shared_ptr<KRTextInputController> maskName_;
    KRDerivedDataGuard lockForDerivedData_;
    std::optional<Cache> cachedMask_;
    std::shared_ptr<platform::View> view_;
    std::shared_ptr<platform::Button> plusButton_, minusButton_, addMaskColumnButton_;
};
