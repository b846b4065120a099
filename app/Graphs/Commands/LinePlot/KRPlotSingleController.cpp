// A line row of the multi-column plot: its six settings, their defaults and
// stored form, the effective colours and marker, and its legend text.
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/CommandBase/KRCardList.h"
#include "app/Model/CommandBase/KRCardView.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

// Holds one row's settings in six input controllers and resolves them against the command that
// owns the row. finishConnections registers the controllers by name, and setListOwner supplies
// parent_, which the colour, marker, legend and button code consults. A setting left at
// pass-through, or a marker tag of 1, takes the command's value. The legend sample is drawn on
// demand and kept in image_ until markImageOutdated is called.
KRPlotSingleController::KRPlotSingleController()
    : column_(std::make_shared<KRColumnSelectorController>()),
      legend_(KRTokenInputController::initWithStringUsedInside("<Label>Values</Label>", this)),
      color_(std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0))),
      pointColor_(std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1))),
      pointType_(std::make_shared<KRMenuInputController>(1)),
      mask_(std::make_shared<KRMaskInputController>()) {}

KRPlotSingleController::~KRPlotSingleController() = default;

KRPlotSingleController::Ptr KRPlotSingleController::createNewFor(KRPlotsCommand* command) {
    return makeListLineFor<KRPlotSingleController>(command, false);
}

KRPlotSingleController::Ptr KRPlotSingleController::createNewCommandLineFor(KRPlotsCommand* command) {
    return makeListLineFor<KRPlotSingleController>(command, true);
}

void KRPlotSingleController::finishConnections() {
    // The "Column" entry doubles as the sign that the connections exist, so a second call changes
    // nothing. It has to stay among the names connected below for this test to work.
    if (objectWithName("Column")) return;
    connectWithName(column_, std::string("Column"));
    connectWithName(legend_, std::string("Legend"));
    connectWithName(color_, std::string("Color"));
    connectWithName(pointColor_, std::string("Point Color"));
    connectWithName(pointType_, std::string("Point Type"));
    connectWithName(mask_, std::string("Mask"));
    for (KRColorSelectorController* c : {color_.get(), pointColor_.get()}) {
        c->shouldAllowPassThroughColor();
        // Starting at pass-through makes a new row follow the command's colours, which
        // passthroughColorFor hands out, until a colour of its own is chosen.
        c->setInitialColorType(KRColorSelectorController::kPassThrough);
    }
    pointType_->setSharedMenuDescription(KRCommandMenus::pointStyleMenu());
}

void KRPlotSingleController::setDocument(KRDocumentLink* document) {
    legend_->setDocument(document);
    KRInputController::setDocument(document);
    // A null document is still passed to the legend and the base class above; only this connection
    // needs a real one.
    if (document) connectAsSupplier(legend_.get());
}

void KRPlotSingleController::setListOwner(KRLineListOwner* owner) {
    KRListLine::setListOwner(owner);
    // Keeps a typed pointer beside the base class's owner, since laying out the card, drawing the
    // legend and adding or removing rows are calls on KRPlotsCommand itself.
    if (auto* command = dynamic_cast<KRPlotsCommand*>(owner)) {
        parent_ = command;
        setUsedInside(command);
    }
}

bool KRPlotSingleController::answersEntryOperation(VQEntryOperation operation) const {
    // Open and shut as a group is: the row list's Right and Left arrows reach it.
    return operation == VQEntryOperation::Image || operation == VQEntryOperation::IsOpen ||
           operation == VQEntryOperation::SetOpen || KRListLineAnswersEntryOperation(operation);
}

std::shared_ptr<platform::BitmapImage> KRPlotSingleController::entryImage() {
    // The row's legend sample, as its card's heading shows it, carried by a drag.
    const std::shared_ptr<VQDrawingGroup> sample = image();
    // There is no sample without a command, and then no drag image either. The size below is that
    // of the rectangle updateImage draws into, so the picture keeps its proportions.
    if (!sample) return nullptr;
    return KRCardList::dragImage(sample->uiImageForSize(kLegendImageRect.width, kLegendImageRect.height, std::nullopt));
}

void KRPlotSingleController::fillFromPropertyList(const VQEntryDescription& description) {
    // Anything but a dictionary leaves the row at its defaults.
    if (description.plist.isDictionary()) setFromPropertyList(description.plist);
    // Runs even when nothing was read, so that no plot computed from earlier settings outlives
    // this call.
    clearCachedPlot();
}

std::shared_ptr<platform::View> KRPlotSingleController::containingListView() {
    // The card is made once and then reused. view_ is assigned before the command lays the card
    // out, so a request for the view during the layout gets this same card instead of starting
    // another.
    if (view_) return view_;
    // A card in the command's row list: pressed on its heading and moved,
    // it is dragged within the list, which reorders the rows; a press in
    // one of its lines' controls is the control's.
    view_ = std::make_shared<KRCardView>();
    // The command lays the card out: the row's heading and its lines.
    if (parent_) parent_->layOutRowCard(*this);
    return view_;
}

void KRPlotSingleController::setOpen(bool open) {
    // Setting the state it already has ends here, so the command hears only of real changes. The
    // flag is stored before the command is told, which lets it read the new state from the row.
    if (toggleIsOpen_ == open) return;
    toggleIsOpen_ = open;
    if (parent_) parent_->rowOpenedOrClosed(*this);
}

std::vector<std::string> KRPlotSingleController::draggingTypes() {
    return {KRDocumentDragType(document(), "KRPlots-")};
}

std::optional<std::string> KRPlotSingleController::nameToDrag() {
    const KRColumnLink* c = column_->heldColumn();
    return c ? std::optional<std::string>(c->name()) : std::nullopt;
}

// ---- colours and markers ----

std::optional<VQColor> KRPlotSingleController::lineColor() { return color_->color(); }
std::optional<VQColor> KRPlotSingleController::pointColor() { return pointColor_->color(); }

// The three questions accepted here match passthroughColorFor, labelForTokenName and labelsFor
// below. Answering a further one takes a case here as well as its method; the rest go to the base
// class.
bool KRPlotSingleController::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::PassthroughColorFor:
        case KROwnerQuestion::LabelForTokenName:
        case KROwnerQuestion::LabelsFor: return true;
        default: return KRInputController::answers(question);
    }
}

// The asking selector is recognised by its address, which decides between the command's line
// colour and its point colour. Any other selector, or a row without a command, gets no colour.
std::optional<VQColor> KRPlotSingleController::passthroughColorFor(KRColorSelectorController& input) {
    if (!parent_) return std::nullopt;
    if (&input == color_.get()) return parent_->lineColor();
    if (&input == pointColor_.get()) return parent_->pointColor();
    return std::nullopt;
}

// Tag 1 stands for the command's marker. A row at 1 under a command set to 4 gives 4, and a row at
// 3 gives 3 whatever the command says. Without a command, the 1 itself is returned.
int32_t KRPlotSingleController::whichPoint() const {
    const int32_t own = pointType_->whichTagSelected();
    if (own != 1 || !parent_) return own;
    return parent_->whichPointType();
}

bool KRPlotSingleController::specifiesPoint() const { return pointType_->whichTagSelected() != 1; }

// True when the row picks its own fillable marker but leaves the fill colour to the command, so
// the command's point colour is in use even if its own marker has no fill. A row at tag 1 gives
// false, as it brings no marker of its own.
bool KRPlotSingleController::pointNeedsFill() const {
    return specifiesPoint() && pointColor_->passthroughSelected() &&
           KRPointsMarkers::typeHasFill(pointType_->whichTagSelected());
}

// Only a row at tag 1 depends on parentNeedsFill. If that is true but the row has its own marker
// without a fill, the result is false and updatePointStyleVisibilityWithParent hides the colour
// selector.
bool KRPlotSingleController::pointColorWanted(bool parentNeedsFill) const {
    const int32_t own = pointType_->whichTagSelected();
    return own == 1 ? parentNeedsFill : KRPointsMarkers::typeHasFill(own);
}

void KRPlotSingleController::updatePointStyleVisibilityWithParent(bool parentNeedsFill) {
    pointColor_->setHidden(!pointColorWanted(parentNeedsFill));
}

// ---- the row's buttons ----

void KRPlotSingleController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != kRemoveLineAction && action != kAddLineAction) {
        KRInputController::performAction(action, sender);
        return;
    }
    // In a read-only document both row buttons do nothing, and the press is not passed to the base
    // class.
    if (!parent_ || (document() && document()->isReadOnly())) return;
    // The command may let this row go: it stays alive until the call is over.
    const std::shared_ptr<KRDependencyBase> keep = shared_from_this();
    // Only the add and remove actions get this far, so anything other than add means remove.
    if (action != kAddLineAction) {
        parent_->removeLine(*this);
        return;
    }
    // The new row's lines come into sight, as its heading's plus was pressed to see them.
    if (const auto added = parent_->addLineAfter(*this)) parent_->scrollRowLinesIntoSight(*added);
}

// ---- legend ----

void KRPlotSingleController::updateImage() {
    // The sample is drawn at scale 1 with no drawing information, as it belongs to no particular
    // plot. A row without a command gets a null image, which counts as current too.
    image_ = parent_ ? parent_->drawLegendIntoForLine(kLegendImageRect, nullptr, 1, *this) : nullptr;
    imageOutdated_ = false;
}

// Nothing is drawn here: the next image() call does it, so several changes in a row cost one
// drawing. The sample view is held weakly and is skipped once it is gone.
void KRPlotSingleController::markImageOutdated() {
    imageOutdated_ = true;
    if (const std::shared_ptr<platform::View> sample = sampleView_.lock()) sample->setNeedsDisplay();
}

std::shared_ptr<VQDrawingGroup> KRPlotSingleController::image() {
    if (imageOutdated_) updateImage();
    return image_;
}

std::string KRPlotSingleController::legendName() const { return legend_->stringValueWithConstants(nullptr); }

KRDependencyBase* KRPlotSingleController::legendDoubleClickController() const { return legend_.get(); }

std::shared_ptr<VQDrawingGroup> KRPlotSingleController::drawLegendInto(const VQRect& rect, const VQDrawingInfo* info,
                                                                       double scale, const platform::PropertyList&) {
    // Drawing information of another kind becomes null in the cast, the same value updateImage
    // passes for the row's own sample.
    return parent_ ? parent_->drawLegendIntoForLine(rect, dynamic_cast<const VQ1DAdezDrawingInfo*>(info), scale, *this)
                   : nullptr;
}

// This name has to agree with the test in labelForTokenName and with the label in the
// constructor's default legend; changed in one place only, the token would resolve to empty text.
std::vector<std::string> KRPlotSingleController::labelsFor(const KRDependencyBase&) { return {"Values"}; }

platform::PropertyList KRPlotSingleController::labelForTokenName(const std::string& label) {
    const KRColumnLink* c = column_->selectedColumn();
    // "Values" with a selected column gives that column's display name. Any other label, or no
    // column, gives an empty string rather than a missing value.
    return platform::PropertyList::string(label == "Values" && c ? c->displayNameForToken() : std::string());
}
