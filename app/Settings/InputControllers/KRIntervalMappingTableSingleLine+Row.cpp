// The row of an interval line as a model: the range and text fields, the
// end-type pop-up, the end slider and the plus and minus buttons. A line
// makes its row from a template line whose controls it takes over, as every
// line of the list does, so that a row always comes whole.
#include <map>

#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRIntervalMappingTableSingleLine.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"

namespace {
// Narrow enough for the column list's panels.
constexpr double kRowWidth = 228;

// The frame centres the button in the row height of 24: 4 above, 16 for the button, 4 below. The
// row takes it as a subview, and the caller gets the same object to keep for its target and
// enabled state.
std::shared_ptr<platform::Button> buttonOf(platform::View& row, double x, const char* label) {
    auto button = std::make_shared<platform::Button>();
    button->setFrame({x, 4, 16, 16});
    button->setAccessibilityLabel(label);
    row.addSubview(button);
    return button;
}

// Like buttonOf, but 20 high from y 2, which again fills the row height of 24 evenly. The field is
// handed back so that an input can take it through setField.
std::shared_ptr<platform::TextField> fieldOf(platform::View& row, double x, double width, const char* label) {
    auto field = std::make_shared<platform::TextField>();
    field->setFrame({x, 2, width, 20});
    field->setAccessibilityLabel(label);
    row.addSubview(field);
    return field;
}
}  // namespace

// Builds a line with default inputs merely as a carrier: it has no table, and its slider and
// buttons have no delegate or target until moveUIFrom takes them over. From left to right the
// controls start at 2, 20, 38, 96, 162 and 204 with gaps of 2, for example the range field from 38
// to 94 and the pop-up from 96. Widening one means moving those to its right.
KRIntervalMappingTableSingleLine::Ptr KRIntervalMappingTableSingleLine::templateLine() {
    auto line = std::make_shared<KRIntervalMappingTableSingleLine>();
    line->view_ = std::make_shared<VQDragView>();
    platform::View& row = *line->view_;
    row.setFrameSize(kRowWidth, KRIntervalMappingTable::kLineHeight);
    line->range_->setField(fieldOf(row, 38, 56, "Interval"));
    auto types = std::make_shared<platform::PopUpButton>();
    // The menu shows the ends as a mathematician writes them.
    static const char* const kEnds[] = {"[a, b]", "[a, b)", "(a, b]", "(a, b)"};
    // The item tags are what typeTag returns and valueLiesIn tests, so titles and tags must stay
    // in step: tag 2 takes kEnds[1], "[a, b)", and case 2 there is a <= v && v < b.
    for (int tag = 1; tag <= 4; ++tag) types->addItemWithTitle(kEnds[tag - 1], tag);
    types->setFrame({96, 2, 64, 20});
    types->setAccessibilityLabel("Ends");
    row.addSubview(types);
    line->type_->setPopUpMenu(types);
    line->mapString_->setField(fieldOf(row, 162, 40, "Text"));
    line->sliderForEnd_ = std::make_shared<KRSliderPopUp>();
    line->sliderForEnd_->setFrame({204, 2, KRSliderPopUp::kWidth, 20});
    line->sliderForEnd_->setAccessibilityLabel("End Slider");
    row.addSubview(line->sliderForEnd_);
    line->minusButton_ = buttonOf(row, 2, "Remove Interval");
    line->minusButton_->setImageName("Minus");
    // The buttons side by side at the row's start, where a narrow list keeps them in sight.
    line->plusButton_ = buttonOf(row, 20, "Add Interval");
    line->plusButton_->setImageName("Plus");
    return line;
}

std::shared_ptr<platform::View> KRIntervalMappingTableSingleLine::containingListView() {
    if (!view_) {
        // The template lives just for this block; once moveUIFrom has emptied it, this line holds
        // the row and its controls.
        Ptr from = templateLine();
        moveUIFrom(from.get());
    }
    return view_;
}

void KRIntervalMappingTableSingleLine::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRIntervalMappingTableSingleLine*>(other);
    if (!from || from == this) return;
    view_ = std::move(from->view_);
    range_->moveUIFrom(from->range_.get());
    type_->moveUIFrom(from->type_.get());
    mapString_->moveUIFrom(from->mapString_.get());
    sliderForEnd_ = std::move(from->sliderForEnd_);
    // The moved controls must report to this line from now on; without the new delegate and
    // targets a drag or click would not reach it. The action strings set below are the ones
    // performAction compares.
    if (sliderForEnd_) sliderForEnd_->setDelegate(this);
    plusButton_ = std::move(from->plusButton_);
    minusButton_ = std::move(from->minusButton_);
    if (plusButton_) {
        plusButton_->setTarget(this);
        plusButton_->setAction("addLine:");
    }
    if (minusButton_) {
        minusButton_->setTarget(this);
        minusButton_->setAction("removeLine:");
        minusButton_->setEnabled(minusButtonEnabled());
    }
    KRIntervalMappingTable* table = parent();
    // Done after the slider has moved in, so that the state lands on the new control. A line
    // without a table shows its slider.
    setSliderHidden(table && table->isLastController(this));
}

void KRIntervalMappingTableSingleLine::disconnectUI() {
    range_->disconnectUI();
    type_->disconnectUI();
    mapString_->disconnectUI();
    // A control that by now reports to another object keeps its delegate or target; just the links
    // to this line are cut.
    if (sliderForEnd_ && sliderForEnd_->delegate() == this) sliderForEnd_->setDelegate(nullptr);
    for (platform::Button* button : {plusButton_.get(), minusButton_.get()})
        if (button && button->target() == this) button->setTarget(nullptr);
    sliderForEnd_.reset();
    plusButton_.reset();
    minusButton_.reset();
    // The row leaves the list view before the pointer is dropped, since a superview can hold its
    // own reference to it. With view_ empty, containingListView builds a new row when next asked.
    if (view_) view_->removeFromSuperview();
    view_.reset();
}

void KRIntervalMappingTableSingleLine::clearView() {
    if (view_) disconnectUI();
}

bool KRIntervalMappingTableSingleLine::hasConnectedUI() const {
    return range_->hasConnectedUI() || mapString_->hasConnectedUI();
}

void KRIntervalMappingTableSingleLine::setSliderHidden(bool hidden) {
    // Kept even while there is no slider, so that sliderHidden can answer without a row.
    sliderHidden_ = hidden;
    if (sliderForEnd_ && sliderForEnd_->isHidden() != hidden) sliderForEnd_->setHidden(hidden);
}

void KRIntervalMappingTableSingleLine::minusButtonChanged() {
    if (minusButton_ && minusButton_->isEnabled() != minusButtonEnabled()) minusButton_->setEnabled(minusButtonEnabled());
}

void KRIntervalMappingTableSingleLine::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "addLine:") addLine();
    else if (action == "removeLine:") removeLine();
}

std::shared_ptr<platform::BitmapImage> KRIntervalMappingTableSingleLine::entryImage() {
    // "Interval": a bracketed stretch of the number line, made once.
    static const std::shared_ptr<platform::BitmapImage> image = [] {
        // The bitmap has 40 by 28 pixels for a drawing area of 20 by 14, two pixels to a unit.
        // Without a context the picture is null and stays so, as the static is set once.
        auto context = platform::GraphicsContext::createBitmap(40, 28, 20, 14);
        if (!context) return std::shared_ptr<platform::BitmapImage>();
        context->setStrokeColor({0.2, 0.2, 0.2, 1});
        context->setLineWidth(1);
        // Two points make one segment and the count passed is that of the points: six give the
        // axis from 1 to 19 and the end marks at 5.5 and 14.5. The thick blue segment drawn
        // afterwards covers the stretch between the marks.
        const platform::GraphicsPoint lines[] = {{1, 7}, {19, 7}, {5.5, 3}, {5.5, 11}, {14.5, 3}, {14.5, 11}};
        context->strokeLineSegments(lines, 6);
        context->setStrokeColor({0.2, 0.4, 0.85, 1});
        context->setLineWidth(3);
        const platform::GraphicsPoint inside[] = {{5.5, 7}, {14.5, 7}};
        context->strokeLineSegments(inside, 2);
        return context->bitmapImage();
    }();
    return image;
}
