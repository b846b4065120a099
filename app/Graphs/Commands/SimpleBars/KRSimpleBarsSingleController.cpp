/*
 * Runs one bar row of the simple bars command: its column choices, its controls in the list and
 * the values it supplies for drawing. The inputs are registered under fixed names, and the view is
 * made on first demand by building the controls on a scratch row and moving them over by those
 * names. For drawing, updateInformation reuses or reads the column's values and then derives the
 * error sizes from them, an order the error code relies on. The row reaches its command through
 * parent_, which may be null, so the sample, the legend and the button actions each check it
 * first.
 */
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/DragSupport/VQDragViewWithToggle.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Starting points for the running minimum and maximum; a minimum still infinite at the end means
// that no value qualified.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The side of a row's sample.
constexpr double kSampleSide = 18;

// Gives -1 when no column is selected, a value that updateInformation does not look up among the
// previous values.
int64_t serialOf(KRColumnSelectorController& c) {
    KRColumnLink* column = c.selectedColumn();
    return column ? column->serialNumber() : -1;
}

// Error sizes per row for the usable rows (NaN elsewhere) and their extents.
KRSimpleBarsErrorExtents errorsFrom(KRColumnLink& column, const KRSimpleBarsValues& v, bool upward) {
    KRSimpleBarsErrorExtents e;
    // Sized like the values, so both are indexed by the same row.
    e.sizes.assign(v.rawNumbers.size(), kNaN);
    const int64_t rows = static_cast<int64_t>(v.rawNumbers.size());
    const KRColumnNumbers numbers = column.numbersView(rows);
    const KRColumnFlags flags = column.includedView(rows);
    e.startExtents(upward);
    for (int64_t j = v.minIndex; j < v.maxIndex && j < numbers.size(); ++j) {
        const double value = v.rawNumbers[static_cast<size_t>(j)];
        // A row needs a usable value as well as a size, and a row past the end of the flags is
        // left out.
        if (!std::isfinite(value) || (flags && (j >= flags.size() || !flags[j]))) continue;
        const double size = numbers[j];
        if (!std::isfinite(size)) continue;
        // The sign of a size is dropped: a value of 5 with a size of -2 stores 2 and extends the
        // range to 7 upward or to 3 downward.
        e.sizes[static_cast<size_t>(j)] = std::fabs(size);
        e.include(upward ? value + std::fabs(size) : value - std::fabs(size), upward);
    }
    return e;
}

}  // namespace

// Only creates the inputs and sets up their menus and permissions; the names are given later by
// finishConnections.
KRSimpleBarsSingleController::KRSimpleBarsSingleController()
    : column_(std::make_shared<KRColumnSelectorController>()),
      legend_(KRTokenInputController::initWithStringUsedInside("<Label>Values</Label>", this)),
      errorType_(std::make_shared<KRMenuInputController>(1)),
      errorNeg_(std::make_shared<KRColumnSelectorController>()),
      errorPos_(std::make_shared<KRColumnSelectorController>()),
      label_(std::make_shared<KRColumnSelectorController>()) {
    // Tag 1 (and 3, of older documents) reads the positive column both ways.
    errorType_->setSharedMenuDescription(KRCommandMenus::errorTypeMenu());
    labelFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(label_.get());
    label_->shouldAllowRowNumberColumn();
    label_->shouldAllowStringColumns();
}

KRSimpleBarsSingleController::~KRSimpleBarsSingleController() = default;

// The way to make a complete row, since the constructor alone leaves the inputs unnamed. With a
// null command the row gets no document and is connected to nothing, which is what
// containingListView uses for its scratch row.
KRSimpleBarsSingleController::Ptr KRSimpleBarsSingleController::createNewFor(KRSimpleBarsCommand* command) {
    auto row = std::make_shared<KRSimpleBarsSingleController>();
    row->parent_ = command;
    row->setUsedInside(command);
    row->finishConnections();
    if (command) {
        row->setDocument(command->document());
        command->connectAsSupplier(row.get());
    }
    return row;
}

void KRSimpleBarsSingleController::finishConnections() {
    // An input already registered as "Column" shows that the names are set, so a repeated call
    // changes nothing.
    if (objectWithName("Column")) return;
    connectWithName(column_, "Column");
    connectWithName(legend_, "Legend");
    connectWithName(errorType_, "Error Type");
    connectWithName(errorNeg_, "Negative Error");
    connectWithName(errorPos_, "Positive Error");
    connectWithName(label_, "Label");
    connectWithName(labelFormatter_, "Label Formatter");
}

void KRSimpleBarsSingleController::setListOwner(KRLineListOwner* owner) {
    KRListLine::setListOwner(owner);
    // Moves parent_ along with the list, but only for an owner that is a simple bars command.
    if (auto* command = dynamic_cast<KRSimpleBarsCommand*>(owner)) {
        parent_ = command;
        setUsedInside(command);
    }
}

bool KRSimpleBarsSingleController::answersEntryOperation(VQEntryOperation operation) const {
    switch (operation) {
        case VQEntryOperation::ContainingView:
        case VQEntryOperation::ViewExists:
        case VQEntryOperation::ClearView:
        case VQEntryOperation::PropertyList:
        case VQEntryOperation::FillFromPropertyList:
        case VQEntryOperation::RemoveAllConnections:
        case VQEntryOperation::DraggingTypes: return true;
        default: return false;
    }
}

std::vector<std::string> KRSimpleBarsSingleController::draggingTypes() {
    return {KRDocumentDragType(document(), "KRBar-")};
}

// ---- the row view ----

std::shared_ptr<platform::View> KRSimpleBarsSingleController::containingListView() {
    // Built once and kept until disconnectUI drops it.
    if (view_) return view_;
    // A scratch row outside any command holds the controls first.
    const Ptr scratch = createNewFor(nullptr);
    scratch->view_ = std::make_shared<VQDragViewWithToggle>();
    scratch->image_ = std::make_shared<MBGraphicView>(kSampleSide, kSampleSide);
    scratch->minus_ = std::make_shared<platform::Button>();
    scratch->plus_ = std::make_shared<platform::Button>();
    // Column selectors need a pop-up menu of their own kind; the other inputs get their views from
    // the shared helper.
    for (const KRInputController::Ptr& input : scratch->allObjects()) {
        if (auto* column = dynamic_cast<KRColumnSelectorController*>(input.get()))
            column->connectPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
        else
            KRGiveInputViews(*input);
    }
    view_ = std::move(scratch->view_);
    view_->setOpen(false);
    view_->setDrawsLeftBorder(true);
    image_ = std::move(scratch->image_);
    // The delegate and the button targets must be this row, because the scratch row is gone when
    // the method returns.
    image_->setDelegate(this);
    minus_ = std::move(scratch->minus_);
    plus_ = std::move(scratch->plus_);
    minus_->setTarget(this);
    minus_->setAction("removeBar:");
    plus_->setTarget(this);
    plus_->setAction("addBar:");
    // Both rows were named by finishConnections, so each input finds its counterpart by name and
    // takes over its controls.
    for (const KRInputController::Ptr& input : allObjects())
        if (KRInputController* theirs = scratch->objectWithName(nameForObject(*input))) input->moveUIFrom(theirs);
    // The open state may have been set while there was no view, so it is applied now that the
    // controls are in place.
    view_->setOpen(toggleIsOpen_);
    updateImage();
    return view_;
}

// The links back to this row are cut before the pointers are released, since a control held
// elsewhere could otherwise still call it. A link that meanwhile points to another object is left
// alone.
void KRSimpleBarsSingleController::disconnectUI() {
    for (const KRInputController::Ptr& input : allObjects()) input->disconnectUI();
    if (image_ && image_->delegate() == this) image_->setDelegate(nullptr);
    for (const auto& button : {minus_, plus_})
        if (button && button->target() == this) button->setTarget(nullptr);
    image_.reset();
    minus_.reset();
    plus_.reset();
    view_.reset();
}

// Once there is a view, its state is the answer, even where it differs from the remembered flag; a
// difference is also reported as a message.
bool KRSimpleBarsSingleController::isOpen() const {
    if (!view_) return toggleIsOpen_;
    if (view_->isOpen() != toggleIsOpen_) VQMessageCenter::addMessage(std::nullopt);
    return view_->isOpen();
}

void KRSimpleBarsSingleController::setOpen(bool flag) {
    // Remembered even without a view, so that containingListView can apply it later.
    toggleIsOpen_ = flag;
    if (view_ && view_->isOpen() != flag) view_->setOpen(flag);
}

void KRSimpleBarsSingleController::updateImage() {
    // Counted whether or not there is an image to redraw.
    ++imageUpdates_;
    if (image_) image_->graphicChanged();
}

void KRSimpleBarsSingleController::updateMBGraphicView(MBGraphicView& view) {
    const VQRect frame{0, 0, kSampleSide, kSampleSide};
    std::shared_ptr<VQDrawingGroup> sample =
        parent_ ? parent_->drawLegendIntoForLine(frame, nullptr, 1, platform::PropertyList(), *this) : nullptr;
    if (sample) sample->setGroupFrame(frame);
    view.setGraphicRect(sample, frame);
}

KRSimpleBarsSingleController::Picture KRSimpleBarsSingleController::image() {
    Picture picture;
    if (image_) picture.bitmaps = image_->image();
    // Falls back to the shared picture's name when there is no image view or it yields no bitmaps.
    if (picture.bitmaps.empty()) picture.name = kSharedPicture;
    return picture;
}

void KRSimpleBarsSingleController::mouseDownInGraphicView(int clickCount) {
    if (clickCount == 2 && parent_) parent_->doubleClickForTile(*this);
}

// Does nothing for a row without a command, in a read-only document or no longer in the command's
// list. These checks come before the base class's actions too.
void KRSimpleBarsSingleController::performAction(const std::string& action, platform::ActionSender& sender) {
    KRDocumentLink* doc = document();
    if (!parent_ || (doc && doc->isReadOnly())) return;
    const int64_t at = parent_->indexOfListLine(this);
    if (at < 0) return;
    // The row and its buttons outlive their own removal from the list.
    const Ptr keep = parent_->rows()[static_cast<size_t>(at)];
    const std::shared_ptr<platform::Button> minus = minus_, plus = plus_;
    if (action == "removeBar:") parent_->removeBarNumber(at);
    else if (action == "addBar:") parent_->addBarAtLocation(at + 1);
    else KRInputController::performAction(action, sender);
}

platform::PropertyList KRSimpleBarsSingleController::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = KRInputController::propertyList(context);
    // Saved in addition to the inputs, which the base class writes.
    if (list.isDictionary()) list.set("Open", platform::PropertyList::boolean(isOpen()));
    return list;
}

void KRSimpleBarsSingleController::setFromPropertyList(const platform::PropertyList& value) {
    KRInputController::setFromPropertyList(value);
    if (const platform::PropertyList* open = value.isDictionary() ? value.get("Open") : nullptr;
        open && (open->isNumber() || open->isBoolean()))
        setOpen(open->isBoolean() ? open->asBool() : open->asReal() != 0);
}

bool KRSimpleBarsSingleController::symmetricErrors() const {
    const int32_t t = errorType_->whichTagSelected();
    return t == 1 || t == 3;
}

// With symmetric errors only the positive column counts, so a negative column still selected does
// not make error bars appear by itself.
bool KRSimpleBarsSingleController::drawErrorBars() const {
    if (symmetricErrors()) return errorPos_->somethingSelected();
    return errorPos_->somethingSelected() || errorNeg_->somethingSelected();
}

// Compares the error type and the chosen columns with those the values were made with; it does not
// look at the numbers in the columns.
bool KRSimpleBarsSingleController::errorBarsChanged(const KRSimpleBarsValues& v) const {
    return v.errorType != errorType_->whichTagSelected() || v.posErrorSerial != serialOf(*errorPos_) ||
           v.negErrorSerial != serialOf(*errorNeg_);
}

// Needs rawNumbers and the index range of v filled in already, as errorsFrom adds the sizes to
// those values.
void KRSimpleBarsSingleController::updateErrorBars(KRSimpleBarsValues& v) const {
    v.errorType = errorType_->whichTagSelected();
    v.posErrorSerial = serialOf(*errorPos_);
    v.negErrorSerial = serialOf(*errorNeg_);
    KRColumnLink* up = errorPos_->selectedColumn();
    // Symmetric errors read the positive column for both directions, once for the upper extent and
    // once for the lower.
    KRColumnLink* down = symmetricErrors() ? up : errorNeg_->selectedColumn();
    // Cleared first, because v may be a copy of earlier values and would keep their sizes when a
    // column is no longer selected.
    v.rawPosError.reset();
    v.rawNegError.reset();
    if (up) v.rawPosError = errorsFrom(*up, v, true);
    if (down) v.rawNegError = errorsFrom(*down, v, false);
}

// Collects the usable rows, their index range and extents. Numbers NaN, 4, -1 and an excluded 7
// give minIndex 1, maxIndex 3, a minimum of -1, a maximum of 4 and a logarithmic minimum of 4.
void KRSimpleBarsSingleController::readValues(KRSimpleBarsValues& v, const VQCharacterArrayContainer* mask) const {
    KRColumnLink* column = column_->selectedColumn();
    if (!column || column->isRowNumberColumn()) return;
    const int64_t n = column->howManyEntries();
    const KRColumnNumbers numbers = column->numbersView(n);
    const KRColumnFlags flags = column->includedView(n);
    const char* m = mask ? mask->constCharPointer() : nullptr;
    const int64_t maskLength = mask ? mask->length() : 0;
    const int64_t rows = std::min(n, numbers.size());
    // Rows skipped below keep this mark, so the positions still match those in the column.
    v.rawNumbers.assign(static_cast<size_t>(std::max<int64_t>(rows, 0)), KRSimpleBarsValues::kUnusable);
    int64_t first = -1, last = -1;
    double lo = kInf, hi = -kInf, loLog = kInf;
    for (int64_t j = 0; j < rows; ++j) {
        const double x = numbers[j];
        if (!std::isfinite(x) || (flags && (j >= flags.size() || !flags[j]))) continue;
        // With a mask, a row beyond its end is left out like a row masked with 0.
        if (m && (j >= maskLength || !m[j])) continue;
        v.rawNumbers[static_cast<size_t>(j)] = x;
        if (first < 0) first = j;
        last = j;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // Only positive values have a logarithm; without one this stays infinite.
        if (x > 0) loLog = std::min(loLog, x);
    }
    // Cuts off the unusable tail. With no usable row last is -1 and the array becomes empty, and
    // the range and extents keep their defaults.
    v.rawNumbers.resize(static_cast<size_t>(last + 1));
    if (first < 0) return;
    v.minIndex = first;
    v.maxIndex = last + 1;
    v.rawMinValue = lo;
    v.rawMaxValue = hi;
    v.rawMinValueLog = loLog;
}

KRSimpleBarsValues KRSimpleBarsSingleController::updateInformation(const Previous& previous,
                                                                  const VQCharacterArrayContainer* overallMask,
                                                                  int64_t maskNumber) const {
    const int64_t serial = serialOf(*column_);
    // Reuse needs the same column and the same mask number, because the mask decides which rows
    // are usable.
    if (auto it = previous.find(serial); it != previous.end() && serial >= 0 && it->second.maskNumber == maskNumber) {
        KRSimpleBarsValues kept = it->second;
        // The error sizes are made anew even for reused values: the lookup goes by column alone,
        // so the entry may belong to a bar row with other error columns.
        updateErrorBars(kept);
        return kept;
    }
    KRSimpleBarsValues v;
    v.serialNumber = serial;
    v.maskNumber = maskNumber;
    readValues(v, overallMask);
    updateErrorBars(v);
    return v;
}

// ---- as an entry of the automatic legend ----

std::string KRSimpleBarsSingleController::legendName() const { return legend_->stringValueWithConstants(nullptr); }

KRDependencyBase* KRSimpleBarsSingleController::legendDoubleClickController() const { return legend_.get(); }

std::shared_ptr<VQDrawingGroup> KRSimpleBarsSingleController::drawLegendInto(const VQRect& rect,
                                                                            const VQDrawingInfo* info, double scale,
                                                                            const platform::PropertyList& information) {
    return parent_ ? parent_->drawLegendIntoForLine(rect, info, scale, information, *this) : nullptr;
}

// Adds the two label questions to those the base class answers, as labelForTokenName below
// supplies the text.
bool KRSimpleBarsSingleController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::LabelForTokenName || question == KROwnerQuestion::LabelsFor ||
           KRInputController::answers(question);
}

platform::PropertyList KRSimpleBarsSingleController::labelForTokenName(const std::string& name) {
    // "Values" is the label named in the legend's initial string and the only one known here; it
    // stands for the selected column's display name, or for an empty string without a column.
    if (name != "Values") {
        VQMessageCenter::addMessage("");
        return platform::PropertyList::string("");
    }
    KRColumnLink* selected = column_->selectedColumn();
    return platform::PropertyList::string(selected ? selected->displayNameForToken() : std::string());
}
