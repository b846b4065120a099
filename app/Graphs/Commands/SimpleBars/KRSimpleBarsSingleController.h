#pragma once
// One bar row of the simple bars command: the number column drawn as one bar
// per table row, its legend text, its error columns and its label column
// with a label format. An entry of the command's bar-row list and a supplier
// of the command. Stored as {"Column", "Legend", "Error Type",
// "Negative Error", "Positive Error", "Label", "Label Formatter", "Open"}.
//
// Error types 1 and 3 are symmetric: the "Positive Error" column gives the
// error both ways; other types read the two columns apart.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRLegendItem.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsValues.h"
#include "app/Graphs/Commands/Shared/KRSimpleBarsLink.h"
#include "app/Settings/InputControllers/KRInputListLine.h"
#include "app/Foundation/Views/MBGraphicView.h"

namespace platform {
class Button;
class View;
}  // namespace platform
class VQDragViewWithToggle;
class KRColumnSelectorController;
class KRLabelFormatter;
class KRMenuInputController;
class KRSimpleBarsCommand;
class KRTokenInputController;
class VQCharacterArrayContainer;

class KRSimpleBarsSingleController : public KRInputListLine,
                                     public KRLegendItem,
                                     public MBGraphicViewDelegate,
                                     public KRSimpleBarLink {
public:
    using Ptr = std::shared_ptr<KRSimpleBarsSingleController>;
    using Previous = std::map<int64_t, KRSimpleBarsValues>;

    KRSimpleBarsSingleController();
    ~KRSimpleBarsSingleController() override;
    std::string className() const override { return "KRSimpleBarsSingleController"; }
    // A row with the defaults (no column, legend "<Label>Values</Label>",
    // error type 1), with the command's document and a supplier of it.
    static Ptr createNewFor(KRSimpleBarsCommand* command);
    // The same without a row view.
    static Ptr createNewCommandLineFor(KRSimpleBarsCommand* command) { return createNewFor(command); }

    KRColumnSelectorController& column() const override { return *column_; }
    KRTokenInputController& legend() const { return *legend_; }
    KRMenuInputController& errorType() const override { return *errorType_; }
    KRColumnSelectorController& negativeError() const override { return *errorNeg_; }
    KRColumnSelectorController& positiveError() const override { return *errorPos_; }
    KRColumnSelectorController& label() const override { return *label_; }
    KRLabelFormatter& labelFormatter() const { return *labelFormatter_; }
    KRSimpleBarsCommand* parent() const { return parent_; }

    bool symmetricErrors() const;
    // Error bars are drawn: symmetric with an upward column, else with either column.
    bool drawErrorBars() const;
    // The error type or a chosen error column's serial differs from the record.
    bool errorBarsChanged(const KRSimpleBarsValues& values) const;
    // The error entries made again (or removed without error columns).
    void updateErrorBars(KRSimpleBarsValues& values) const;
    // The row's values: the previous entry of its column's serial when it was
    // made with the same mask number (its errors refreshed), else read anew.
    KRSimpleBarsValues updateInformation(const Previous& previous, const VQCharacterArrayContainer* overallMask,
                                         int64_t maskNumber) const;
    // The sample picture of the row changed: the sample view redraws.
    void updateImage();
    int64_t imageUpdates() const { return imageUpdates_; }

    void finishConnections() override;

    // ---- as an entry of the automatic legend (never merged with others) ----
    std::string legendName() const override;
    KRDependencyBase* legendDoubleClickController() const override;
    // The parent's sample of this row.
    std::shared_ptr<VQDrawingGroup> drawLegendInto(const VQRect& rect, const VQDrawingInfo* info, double scale,
                                                   const platform::PropertyList& information) override;
    // The label token "Values": the selected column's name for tokens.
    bool answers(KROwnerQuestion question) const override;
    std::vector<std::string> labelsFor(const KRDependencyBase&) override { return {"Values"}; }
    platform::PropertyList labelForTokenName(const std::string& name) override;

    // ---- as a line of the command's list ----
    void setListOwner(KRLineListOwner* owner) override;
    bool answersEntryOperation(VQEntryOperation operation) const override;
    std::vector<std::string> draggingTypes() override;

    // The inputs and "Open".
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;

    // ---- the row view (its model) ----
    // Made on first use from a scratch row whose controls the row takes
    // over: a closed row view with its left border, the 18 x 18 sample view,
    // the minus and plus buttons; opened or closed as stored.
    std::shared_ptr<platform::View> containingListView() override;
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override {
        if (view_) disconnectUI();
    }
    void disconnectUI() override;
    const std::shared_ptr<VQDragViewWithToggle>& rowView() const { return view_; }
    const std::shared_ptr<MBGraphicView>& sampleView() const { return image_; }
    const std::shared_ptr<platform::Button>& minusButton() const { return minus_; }
    const std::shared_ptr<platform::Button>& plusButton() const { return plus_; }
    // The row view's state when there is one, else the stored flag.
    bool isOpen() const;
    void setOpen(bool flag);
    // The sample: the command's sample of this row in (0, 0, 18, 18).
    bool respondsToUpdate() const override { return true; }
    void updateMBGraphicView(MBGraphicView& view) override;
    // The row's picture: the sample view's (1x and 2x); without one, the
    // shared picture by its name (pictures of the program are named).
    struct Picture {
        std::vector<std::shared_ptr<platform::BitmapImage>> bitmaps;
        std::string name;
    };
    static constexpr const char* kSharedPicture = "Simple Bars16";
    Picture image();
    // A double click on the sample asks the command to show the row's colour.
    void mouseDownInGraphicView(int clickCount);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    void readValues(KRSimpleBarsValues& values, const VQCharacterArrayContainer* mask) const;

    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRTokenInputController> legend_;
    std::shared_ptr<KRMenuInputController> errorType_;
    std::shared_ptr<KRColumnSelectorController> errorNeg_, errorPos_;
    std::shared_ptr<KRColumnSelectorController> label_;
    std::shared_ptr<KRLabelFormatter> labelFormatter_;
    KRSimpleBarsCommand* parent_ = nullptr;
    int64_t imageUpdates_ = 0;
    bool toggleIsOpen_ = false;
    std::shared_ptr<VQDragViewWithToggle> view_;
    std::shared_ptr<MBGraphicView> image_;
    std::shared_ptr<platform::Button> minus_, plus_;
};
