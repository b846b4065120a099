// The settings of the region command, its stored form (older keys
// converted), the ranges it offers the axes, its named values and its mask rows.
#include "app/Graphs/Commands/Region/KRRegionCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Shared/KRRangeIntervals.h"
#include "app/Graphs/Commands/Region/KRRegionCommand_SingleMask.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Wraps a value as {"Number": value}, the form numericalValueFor gives for a name it knows. NaN
// goes in like any other value.
platform::PropertyList numberAnswer(double value) {
    platform::PropertyList answer = platform::PropertyList::dictionary();
    answer.set("Number", platform::PropertyList::real(value));
    return answer;
}
}  // namespace

// Each pair is a title and its tag, and the tags follow no order of position. Tag 5 has no entry:
// convertOldPropertyList turns a "Fill" of that type into 7, the first gradient here. The
// description is built at the first call and handed out again afterwards.
KRMenuDescription KRRegionCommand::fillMenu() {
    static const KRMenuDescription m = KRMenuOf({
        {"Nothing", 1}, KRMenuEntry::separator(), {"Solid color", 2}, {"Pattern", 3}, {"Gradient \u21D5", 7},
        {"Gradient \u21D4", 8}, {"Noise", 6}});
    return m;
}

// The tags are the kRegion constants that regionTypeTag() is compared with, so an entry can be
// moved or retitled without changing which shape it selects.
KRMenuDescription KRRegionCommand::regionTypeMenu() {
    static const KRMenuDescription m = KRMenuOf({
        {"Ellipse", kRegionEllipse}, {"Rectangle", kRegionRectangle}, {"Rounded rectangle", kRegionRounded},
        {"Tilted ellipse", kRegionTilted}});
    return m;
}

KRMenuDescription KRRegionCommand::labelAlignmentMenu() {
    static const KRMenuDescription m = KRMenuOf({{"Above", 1}, {"Left", 2}, {"Right", 3}, {"Below", 4}, {"Centered", 5}});
    return m;
}

KRRegionCommand::KRRegionCommand() = default;
KRRegionCommand::~KRRegionCommand() = default;

// An empty label, or a command whose controls are not made yet, falls back to "Region", so the row
// never has a blank title.
std::string KRRegionCommand::rowTitle() const {
    const std::string text = label_ ? label_->stringValue() : std::string();
    return text.empty() ? std::string("Region") : text;
}

// Makes the controls with their starting values. It has to run before finishConnections, which
// uses several of them without a null check, as do the reference accessors such as xRange(). The
// base goes first, so the values assigned here are the ones that remain.
void KRRegionCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    cropWithCommand_ = std::make_shared<KRDrawingCommandSelector>();
    xRange_ = std::make_shared<KRRangeInputController>("0,1");
    yRange_ = std::make_shared<KRRangeInputController>("0,1");
    roundingRadius_ = std::make_shared<KRNumberInputController>("10");
    ellipseRotation_ = std::make_shared<KRNumberInputController>("0.5");
    labelAlignment_ = std::make_shared<KRMenuInputController>(1);
    includeInRange_ = std::make_shared<KRButtonInputController>(true);
    clipWithAxis_ = std::make_shared<KRButtonInputController>(true);
    label_ = KRTokenInputController::initWithStringUsedInside("", this);
    labelOffset_ = std::make_shared<KRPointInputController>("0,0");
    regionType_ = std::make_shared<KRMenuInputController>(kRegionEllipse);
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    fill_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing,
                                                         VQColor::rgb(152.0 / 255, 169.0 / 255, 234.0 / 255, 0.5));
    font_ = std::make_shared<KRFontInputController>(4);
}

// Gives each control the name it is connected under; "Fill" is also the key convertOldPropertyList
// looks up in stored lists, so renaming one here parts it from its stored key. Menu controls get
// their descriptions before they are connected.
void KRRegionCommand::finishConnections() {
    connectWithName(xRange_, "X Range");
    connectWithName(yRange_, "Y Range");
    connectWithName(roundingRadius_, "Rounding Radius");
    connectWithName(ellipseRotation_, "Ellipse Rotation");
    labelAlignment_->setSharedMenuDescription(labelAlignmentMenu());
    connectWithName(labelAlignment_, "Label Alignment");
    connectWithName(includeInRange_, "Include in Range");
    connectWithName(clipWithAxis_, "Clip With Axis");
    connectWithName(label_, "Label");
    connectWithName(labelOffset_, "Label Offset");
    regionType_->setSharedMenuDescription(regionTypeMenu());
    connectWithName(regionType_, "Region Type");
    connectWithName(lineStyle_, "Line Style");
    // Tag 4 is the same tag the font control is created with in createForCommandLine; the two have
    // to agree for the starting choice to get this menu.
    font_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    connectWithName(font_, "Font");
    fill_->setSharedMenuDescription(fillMenu());
    connectWithName(fill_, "Fill");
    makeRowList();
    KRDrawingCommand::finishConnections();
}

// The document goes to three places: the notices that lead to linearOrLogarithmicChanged, the
// base, and the mask rows. The row list may not exist yet, hence the test before its drag types
// are set.
void KRRegionCommand::setDocument(KRDocumentLink* document) {
    documentNotices_.follow(document);
    KRDrawingCommand::setDocument(document);
    setLinesDocument(document);
    // Rows are dragged only between the regions of one document.
    if (hasLineList()) lineList().setAcceptableDraggedTypes({KRRegionCommand_SingleMask::dragTypeFor(document)});
}

// Axes are compared by identity with the two this region is drawn against; a change of another
// axis in the graph is ignored, as is any change while the region is not inside a Cartesian graph.
void KRRegionCommand::linearOrLogarithmicChanged(KRCommandLink& axis) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!graph) return;
    // The masks test in ln of a logarithmic axis: their columns change with it.
    if (&axis == static_cast<KRCommandLink*>(graph->xAxisController(whichXAxis())) ||
        &axis == static_cast<KRCommandLink*>(graph->yAxisController(whichYAxis())))
        thisControllerChanged();
}

int32_t KRRegionCommand::regionTypeTag() const { return regionType_ ? regionType_->whichTagSelected() : 1; }

// The sign is dropped, so -12 gives a radius of 12. A missing, infinite or NaN number gives 0,
// which spares the drawing code a check.
double KRRegionCommand::getRoundingRadius() const {
    const std::optional<double> v = roundingRadius_ ? roundingRadius_->number() : std::nullopt;
    return v && std::isfinite(*v) ? std::fabs(*v) : 0;
}

// 1.7 gives 1 and -3 gives -1. Finiteness is tested before the clamp because std::clamp would let
// NaN through.
double KRRegionCommand::getEllipticity() const {
    const std::optional<double> v = ellipseRotation_ ? ellipseRotation_->number() : std::nullopt;
    return v && std::isfinite(*v) ? std::clamp(*v, -1.0, 1.0) : 0;
}

// ---- stored form ----

platform::PropertyList KRRegionCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRDrawingCommand::propertyList(saveInformation);
    if (!list.isDictionary()) return list;
    list.set("Mask Columns", linesPropertyList(saveInformation));
    return list;
}

// Works on a copy and leaves the stored list alone. A list with neither old form comes back
// unchanged, and converting twice gives the same result as once, so it can run on every load.
platform::PropertyList KRRegionCommand::convertOldPropertyList(const platform::PropertyList& stored) {
    platform::PropertyList list = stored;
    if (platform::PropertyList* fill = list.get("Fill"); fill && fill->isDictionary()) {
        // `fill` points into the copy, so setting the type here changes the list that is returned.
        const platform::PropertyList* type = fill->get("Type");
        if (type && type->isNumber() && type->asInteger() == 5) fill->set("Type", platform::PropertyList::integer(7));
    }
    // Read from `stored`, not from the copy, so the pointer stays good while the copy is changed.
    // The single row built here replaces any "Mask Columns" already in the list.
    if (const platform::PropertyList* old = stored.get("Mask Points Command")) {
        platform::PropertyList row = platform::PropertyList::dictionary();
        row.set("Mask Name", platform::PropertyList::string("Mask"));
        row.set("Mask Points Command", *old);
        platform::PropertyList rows = platform::PropertyList::array();
        rows.push(std::move(row));
        list.set("Mask Columns", std::move(rows));
    }
    return list;
}

// Conversion comes before the base reads the list, so the controls only see current keys and tags.
// Mask rows are restored last, from the converted list.
void KRRegionCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) return;
    const platform::PropertyList list = convertOldPropertyList(stored);
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    const platform::PropertyList* rows = list.get("Mask Columns");
    // Unusable entries are dropped one by one: of three entries with a string in the middle, two
    // rows are read and one message is added.
    platform::PropertyList read = platform::PropertyList::array();
    if (rows && rows->isArray()) {
        for (const platform::PropertyList& entry : rows->asArray()) {
            if (entry.isDictionary())
                read.push(entry);
            else
                VQMessageCenter::addMessage("A mask row of a region was not a dictionary and was left out.");
        }
    }
    // The list keeps at least one row.
    if (read.asArray().empty()) return;
    restoreLines(&read);
    iconChangedFlag_ = true;
}

// Marks the icon for redrawing only when something it shows has changed. The radius counts just
// for the rounded rectangle and the rotation just for the tilted ellipse; a value edited under
// another type still reaches the icon later, since switching the type marks it too. The base is
// told in every case.
void KRRegionCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    const int32_t type = regionTypeTag();
    if (supplier == lineStyle_.get() || supplier == regionType_.get() || supplier == fill_.get() ||
        (supplier == roundingRadius_.get() && type == kRegionRounded) ||
        (supplier == ellipseRotation_.get() && type == kRegionTilted))
        iconChangedFlag_ = true;
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

// ---- ranges and values ----

VQBoundingRange KRRegionCommand::offeredRange(KRRangeInputController* input,
                                              const std::optional<VQBoundingRange>& dragging, bool linear) const {
    // With "Include in Range" off, an invalid range is returned, so the region has no say in the
    // extent of the axes.
    if (!includeInRange_ || !includeInRange_->selected()) return VQBoundingRangeCreateInvalid();
    if (!input) return VQBoundingRange{0, 0, false, false};
    const VQBoundingRange r = input->range();
    if (!r.couldBeFound) return r;
    // During a drag the range from the press is returned as it was, without KROfferedInterval. For
    // a linear axis it must have two finite ends, otherwise the current range is used.
    if (dragging && (!linear || (std::isfinite(dragging->minR) && std::isfinite(dragging->maxR)))) return *dragging;
    return KROfferedInterval(r, linear);
}

VQBoundingRange KRRegionCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    return offeredRange(xRange_.get(), xRangeAtStartOfDrag_, xLinear);
}

VQBoundingRange KRRegionCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    return offeredRange(yRange_.get(), yRangeAtStartOfDrag_, yLinear);
}

void KRRegionCommand::setDragRanges(const std::optional<VQBoundingRange>& x, const std::optional<VQBoundingRange>& y) {
    xRangeAtStartOfDrag_ = x;
    yRangeAtStartOfDrag_ = y;
}

std::vector<std::string> KRRegionCommand::numericalValueNames() {
    static const std::vector<std::string> names{"X Min", "X Max", "Y Min", "Y Max"};
    return names;
}

// Answers run under the guard because a range may itself depend on a value asked for here. When
// the guard gives no answer, the caller gets {"Circular": "YES"} instead of a number.
std::optional<platform::PropertyList> KRRegionCommand::numericalValueFor(const std::string& name) {
    std::optional<platform::PropertyList> answer = derivedDataGuard_.tryRun([&]() -> platform::PropertyList {
        const bool x = name == "X Min" || name == "X Max", y = name == "Y Min" || name == "Y Max";
        // An unknown name gives an empty dictionary, which callers can tell from a known name
        // whose range is not found: that one gives NaN.
        if (!x && !y) return platform::PropertyList::dictionary();
        const VQBoundingRange r = (x ? xRange_ : yRange_)->range();
        if (!r.couldBeFound) return numberAnswer(std::numeric_limits<double>::quiet_NaN());
        return numberAnswer(name == "X Min" || name == "Y Min" ? r.minR : r.maxR);
    });
    if (answer) return answer;
    platform::PropertyList circular = platform::PropertyList::dictionary();
    circular.set("Circular", platform::PropertyList::string("YES"));
    return circular;
}

// The three questions named here match the overrides rangeOfSliderFor,
// valueForSliderForRangeProposedValue and commandSelectorShouldAllow; the rest are left to the
// base.
bool KRRegionCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           question == KROwnerQuestion::CommandSelectorShouldAllow || KRDrawingCommand::answers(question);
}

VQBoundingRange KRRegionCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == ellipseRotation_.get()) return VQBoundingRangeCreate(-1, 1);
    if (&input != roundingRadius_.get()) return KRDrawingCommand::rangeOfSliderFor(input);
    const std::optional<double> n = input.number();
    const double v = n && std::isfinite(*n) ? *n : 0;
    // The upper end is twice the radius plus 20, held between 20 and 200, so the slider keeps room
    // to grow: a radius of 10 gives 0 to 40, 0 gives 0 to 20, and 90 or more gives 0 to 200.
    return VQBoundingRangeCreate(0, std::min(200.0, std::max(20.0, 2 * v + 20)));
}

// Snaps slider positions to tidy values: the rotation to hundredths (0.237 becomes 0.24), the
// radius to whole numbers (12.6 becomes 13). Numbers typed into the fields do not pass through
// this rounding in the getters above.
double KRRegionCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                                            double proposed) {
    if (&input == ellipseRotation_.get()) return std::round(proposed * 100) / 100;
    if (&input == roundingRadius_.get()) return std::round(proposed);
    return KRDrawingCommand::valueForSliderForRangeProposedValue(input, range, proposed);
}
