/*
 * Computes one mask column of a region: for each point of a chosen plot or points command, whether
 * it lies inside. derivedColumn runs compute under a guard that turns a request arriving during
 * the computation into a circular answer. compute gathers the region's ranges, axis scales and
 * type and the command's points, and returns the kept result if all of them match the last run.
 * Otherwise it builds a KRRegionMaskTest and has KRRegionMaskColumnFor apply it to the points.
 */
#include "app/DrawCenters/Graph/Commands/KRRegionCommand_SingleMask.h"

#include "app/DrawCenters/Graph/Commands/KRPlotCommand.h"
#include "app/DrawCenters/Graph/Commands/KRPointsCommand.h"
#include "app/DrawCenters/Graph/Commands/KRRegionCommand.h"
#include "app/InputControllers/KRDrawingCommandSelector.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

KRRegionCommand_SingleMask::Ptr KRRegionCommand_SingleMask::createNewFor(KRRegionCommand* region) {
    return std::make_shared<KRRegionCommand_SingleMask>(region);
}

// The region may be null: the row then has no document and compute gives an empty column. Both
// inputs must exist before setDocument runs at the end, since it passes the document on to them.
KRRegionCommand_SingleMask::KRRegionCommand_SingleMask(KRRegionCommand* region)
    : parent_(region),
      maskPointsCommand_(std::make_shared<KRDrawingCommandSelector>()),
      maskName_(std::make_shared<KRTextInputController>("Mask")) {
    setUsedInside(region);
    connectWithName(maskPointsCommand_, std::string("Mask Points Command"));
    connectWithName(maskName_, std::string("Mask Name"));
    if (region) setDocument(region->document());
}

KRRegionCommand_SingleMask::~KRRegionCommand_SingleMask() = default;

std::string KRRegionCommand_SingleMask::columnName() const { return maskName_->stringValue(); }

void KRRegionCommand_SingleMask::setColumnNameDuringCreation(const std::string& name) {
    maskName_->setStringValueNoNotification(name);
}

bool KRRegionCommand_SingleMask::somethingSelected() const { return maskPointsCommand_->commandIsSelected(); }

// `this` goes along so that a row can keep its own name. `reason` may be null and is left
// untouched when the name is allowed.
bool KRRegionCommand_SingleMask::allowName(const std::string& text, std::string* reason) const {
    const char* refusal = nullptr;
    if (text.empty())
        refusal = kEmptyName;
    else if (parent_ && parent_->maskNameTaken(text, this))
        refusal = kNameTaken;
    if (refusal && reason) *reason = refusal;
    return refusal == nullptr;
}

// The selector and the name field get the document before the row itself does. The selector is
// connected as a supplier only when there is a document.
void KRRegionCommand_SingleMask::setDocument(KRDocumentLink* document) {
    maskPointsCommand_->setDocument(document);
    maskName_->setDocument(document);
    KRInputController::setDocument(document);
    if (document) connectAsSupplier(maskPointsCommand_.get());
}

// Claims the one question that commandSelectorShouldAllow below answers, and leaves the others to
// the base class.
bool KRRegionCommand_SingleMask::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::CommandSelectorShouldAllow || KRInputController::answers(question);
}

// These are the two kinds compute can take a point list from. A further kind has to be added in
// both places, or it could be chosen and would still give an empty column.
bool KRRegionCommand_SingleMask::commandSelectorShouldAllow(KRDrawingCommandSelector&, KRCommandLink& command) {
    return dynamic_cast<KRPlotCommand*>(&command) || dynamic_cast<KRPointsCommand*>(&command);
}

KRDerivedColumn KRRegionCommand_SingleMask::derivedColumn() {
    // Only tried: a request that comes back while this row computes is circular.
    std::optional<KRDerivedColumn> answer = lockForDerivedData_.tryRun([this] { return compute(); });
    return answer ? std::move(*answer) : KRDerivedColumn::circularAnswer();
}

KRDerivedColumn KRRegionCommand_SingleMask::compute() {
    if (!parent_) return {};
    const VQBoundingRange x = parent_->xRange().range(), y = parent_->yRange().range();
    const bool xLog = !parent_->axisIsLinear(true), yLog = !parent_->axisIsLinear(false);
    if (!x.couldBeFound || x.isEmpty || !y.couldBeFound || y.isEmpty) return {};
    // Declared outside the branches so that the list stays held while `collection` points into it.
    std::shared_ptr<VQContainerPointCollection2D> list;
    KRCommandLink* chosen = maskPointsCommand_->selectedCommand();
    if (auto* points = dynamic_cast<KRPointsCommand*>(chosen))
        list = points->pointList();
    else if (auto* plot = dynamic_cast<KRPlotCommand*>(chosen))
        list = plot->pointList();
    const PointCollection2D* collection = list ? list->pointCollectionPointer() : nullptr;
    if (!collection) return {};

    const int32_t type = parent_->regionTypeTag();
    // Zero for the other types, so that a change of ellipticity does not discard a kept result
    // that never depended on it.
    const double f = type == kRegionTilted ? parent_->getEllipticity() : 0;
    const int64_t serial = collection->SerialNumber();
    // The serial number stands in for the points, which are not compared themselves. Bounds are
    // compared exactly, so the smallest move of the region computes anew.
    if (const Cache* c = cachedMask_ ? &*cachedMask_ : nullptr;
        c && c->serial == serial && c->xLog == xLog && c->yLog == yLog && c->xmin == x.minR && c->xmax == x.maxR &&
        c->ymin == y.minR && c->ymax == y.maxR && c->f == f && c->type == type)
        return c->returned;

    const std::optional<KRRegionMaskTest> test = KRRegionMaskTest::create(type, f, x, y, xLog, yLog);
    if (!test) return {};
    const KRRegionMaskColumn column = KRRegionMaskColumnFor(*collection, *test);
    KRDerivedColumn result;
    result.values = column.values;
    result.mask = column.mask;
    // Only a finished column gets here. Early returns leave the earlier entry in place, and it is
    // used again if its inputs come back.
    cachedMask_ = Cache{serial, xLog, yLog, x.minR, x.maxR, y.minR, y.maxR, f, type, result};
    return result;
}
