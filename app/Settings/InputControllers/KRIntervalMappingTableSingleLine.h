#pragma once
// One line of an interval mapping table: an interval of numbers (a range
// text such as "0,1"), how its ends count (the "Type" menu: 1 both closed,
// 2 closed start and open end, 3 open start and closed end, anything else
// both open) and the text that the numbers inside it map to.
//
// The line is a setting of its table: the table is its owner and a client
// of it, so a change of any of its three inputs reaches the table. Every line
// but the last has an end slider that moves the boundary between it and the
// next line.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRInputListLine.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "shared/Classes/VQBoundingRange.h"

namespace platform {
class BitmapImage;
class Button;
class View;
}  // namespace platform
class KRIntervalMappingTable;
class KRMenuInputController;
class VQDragView;
class KRRangeInputController;
class KRTextInputController;

class KRIntervalMappingTableSingleLine : public KRInputListLine,
                                         public KRSliderPopUpDelegate {
public:
    using Ptr = std::shared_ptr<KRIntervalMappingTableSingleLine>;
    static constexpr const char* kDragType = "KRIntervalMappingEnty";
    static constexpr const char* kDragImage = "Interval";

    // initForCommandLine: range "0,1", tag 1, text "Label".
    KRIntervalMappingTableSingleLine();
    ~KRIntervalMappingTableSingleLine() override;
    std::string className() const override { return "KRIntervalMappingTableSingleLine"; }

    // A new line with the defaults for the table: parent and document set,
    // its inputs connected.
    static Ptr createNewCommandLineFor(KRIntervalMappingTable* table);
    void finishConnections() override;
    void setParent(KRIntervalMappingTable* table);
    KRIntervalMappingTable* parent() const;
    KRDocumentLink* document() override;
    void setDocument(KRDocumentLink* document) override;

    // ---- the line's value ----
    // Not valid (zeros) without a range input.
    VQBoundingRange valueRange();
    int32_t typeTag() const;
    std::string valueString() const;
    KRRangeInputController& rangeController() const { return *range_; }
    KRMenuInputController& typeController() const { return *type_; }
    KRTextInputController& textController() const { return *mapString_; }
    // Whether the value lies in the interval by the end type (NaN never does).
    // Inline: the mapping of a column tests every row against every line.
    static bool valueLiesIn(double v, double a, double b, int32_t tag) {
        switch (tag) {
            case 1: return a <= v && v <= b;
            case 2: return a <= v && v < b;
            case 3: return a < v && v <= b;
            default: return a < v && v < b;
        }
    }

    // ---- the buttons (their model) ----
    void addLine();
    void removeLine();
    void setSliderHidden(bool hidden);
    bool sliderHidden() const { return sliderHidden_; }
    // The buttons' actions "addLine:" and "removeLine:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the row (its model) ----
    // Made on first use from a template line: the range and text fields, the
    // end-type pop-up, the end slider and the plus and minus buttons.
    std::shared_ptr<platform::View> containingListView() override;
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override;
    // Whether the range or the text shows an interface.
    bool hasConnectedUI() const override;
    // Takes a template line's row and controls (anything else is ignored).
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    const std::shared_ptr<platform::Button>& plusButton() const { return plusButton_; }
    const std::shared_ptr<platform::Button>& minusButton() const { return minusButton_; }
    const std::shared_ptr<KRSliderPopUp>& sliderForEnd() const { return sliderForEnd_; }
    // A dragged line carries its own type only, and shows the "Interval" picture.
    std::vector<std::string> draggingTypes() override { return {kDragType}; }
    std::shared_ptr<platform::BitmapImage> entryImage() override;

    // ---- the end slider: the boundary between this line and the next ----
    VQBoundingRange sliderRange();
    double sliderCurrentValue();
    static double sliderValueForRange(const VQBoundingRange& range, double proposed);
    void sliderNewValue(double value, bool firstTime);
    bool answersSliderQuestion(Question question) const override;
    VQBoundingRange rangeForPopUpSlider(KRSliderPopUp&) override { return sliderRange(); }
    double currentValueForSlider(KRSliderPopUp&) override { return sliderCurrentValue(); }
    double valueForSliderRangeProposedValue(KRSliderPopUp&, const VQBoundingRange& range, double proposed) override {
        return sliderValueForRange(range, proposed);
    }
    void sliderNewValueFirstTime(KRSliderPopUp&, double value, bool firstTime) override {
        sliderNewValue(value, firstTime);
    }

    // ---- the list entry ----
    // The table is the line's owner; the line owns its inputs.
    void setListOwner(KRLineListOwner* owner) override;
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void willRemoveFromController(VQDraggableViewsController&) override {}
    void entryChanged(KRDependencyBase*) override {}
    bool allowChangeToUI() override { return KRInputController::allowChangeToUI(); }

protected:
    void minusButtonChanged() override;

private:
    // A line whose row holds fresh controls, to move into a line.
    static Ptr templateLine();
    // The next line of the table, or none (with a report) for the last line
    // or a line that is not in its table.
    KRIntervalMappingTableSingleLine* nextLine();

    std::shared_ptr<KRRangeInputController> range_;
    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRTextInputController> mapString_;
    bool sliderHidden_ = false;
    bool connected_ = false;
    std::shared_ptr<VQDragView> view_;
    std::shared_ptr<platform::Button> plusButton_;
    std::shared_ptr<platform::Button> minusButton_;
    std::shared_ptr<KRSliderPopUp> sliderForEnd_;
};
