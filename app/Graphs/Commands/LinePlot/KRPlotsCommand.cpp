// The settings of the multi-column plot: defaults, how they are attached and
// read back (older keys converted), what a change drops, sliders.
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
std::shared_ptr<KRMenuInputController> menuAt(int32_t tag) { return std::make_shared<KRMenuInputController>(tag); }

// Turns a missing, infinite or not-a-number input into 0, so that offsets and slider ranges are
// computed from finite numbers.
double finiteOrZero(const std::optional<double>& v) { return v && std::isfinite(*v) ? *v : 0; }
}  // namespace

KRPlotsCommand::KRPlotsCommand() = default;

KRPlotsCommand::~KRPlotsCommand() = default;

// Makes the setting controllers with their defaults. finishConnections and the getters below use
// them without a null check, so this has to run before them. The menus start at tag 1, the first
// choice in those whose items are listed in finishConnections.
void KRPlotsCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = menuAt(1);
    locations_ = std::make_shared<KRColumnSelectorController>();
    plotType_ = menuAt(1);
    // Style 2 makes a new command draw lines, as shouldDrawLines asks for a style above 1.
    lineStyle_ = std::make_shared<KRLineStyleInputController>(2);
    xOffset_ = std::make_shared<KRNumberInputController>("0");
    yOffset_ = std::make_shared<KRNumberInputController>("0");
    fill_ = menuAt(1);
    firstColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 1));
    secondColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 0, 0));
    // The default is an expression, not a number: "point" is a name that finishConnections sets to
    // the marker size of the graph's style.
    pointSize_ = std::make_shared<KRNumberInputController>("point");
    pointFillColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0));
    pointType_ = menuAt(1);
    stepType_ = menuAt(1);
    drawingOrder_ = menuAt(1);
    connections_ = menuAt(1);
    splineType_ = menuAt(1);
    mask_ = std::make_shared<KRMaskInputController>();
    includeInLegend_ = std::make_shared<KRButtonInputController>(true);
}

// Gives each controller its name and its menu, then makes the line list and its first row.
// convertOldPropertyList writes "Line Style" and "Point Type" under the names used here, so a
// renamed setting has to be changed in both places.
void KRPlotsCommand::finishConnections() {
    connectWithName(locations_, "Locations");
    // The tags carry meaning elsewhere: yAgainstX treats 2 and 4 as rows along X, and offsetDX and
    // offsetDY answer 0 for 3 and 4. Titles may change freely, but tags may not.
    plotType_->setSharedMenuDescription(KRMenuOf({{"Rows along Y", 1}, {"Rows along X", 2},
                                                                {"Rows along Y, No Offsets", 3},
                                                                {"Rows along X, No Offsets", 4}}));
    connectWithName(plotType_, "Plot Type");
    connectWithName(lineStyle_, "Line Style");
    connectWithName(xOffset_, "X Offset");
    connectWithName(yOffset_, "Y Offset");
    // updateFillColorVisibility and entryChangedAlreadySentFor test these tags by number: 1 means
    // no fill, and 5 is the one choice that uses both colours.
    fill_->setSharedMenuDescription(KRMenuOf(
        {{"No Fill", 1}, {"To the Baseline", 2}, {"Above the Baseline", 3}, {"Below the Baseline", 4},
         {"Above and Below", 5}}));
    connectWithName(fill_, "Fill");
    connectWithName(firstColor_, "First Color");
    connectWithName(secondColor_, "Second Color");
    // The style belongs to the graph, so outside a graph these two names are not set here. When
    // the size then yields no number, thePointSize falls back to 5.
    if (KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr) {
        pointSize_->setParameterUsingInput("pen", style->mainLineWidth());
        pointSize_->setParameterUsingInput("point", style->markerSize());
    }
    pointSize_->setParameters(KRCanvasSettings::knownLengthConstants());
    connectWithName(pointSize_, "Point Size");
    connectWithName(pointFillColor_, "Point Fill Color");
    connectWithName(pointType_, "Point Type");
    stepType_->setSharedMenuDescription(
        KRMenuOf({{"Horizontal, Vertical", 1}, {"Vertical, Horizontal", 2}}));
    connectWithName(stepType_, "Step Type");
    drawingOrder_->setSharedMenuDescription(KRMenuOf({{"First to Last", 1}, {"Last to First", 2}}));
    connectWithName(drawingOrder_, "Drawing Order");
    connectWithName(connections_, "Connections");
    splineType_->setSharedMenuDescription(KRMenuOf({{"Natural", 1}, {"Approximated Ends", 2}}));
    connectWithName(splineType_, "Spline Type");
    connectWithName(mask_, "Mask");
    connectWithName(includeInLegend_, "Include in legend");

    // Row numbers may serve as locations, although addDroppedColumns and setColumnSelection refuse
    // that column for the rows themselves.
    locations_->shouldAllowRowNumberColumn();
    lineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    lineStyle_->setHideInlineFieldForNoLine(false);
    firstColor_->setInitialColorType(20);
    secondColor_->setInitialColorType(19);
    pointFillColor_->setInitialColorType(2);
    pointType_->setSharedMenuDescription(KRCommandMenus::pointStyleMenu());
    connections_->setSharedMenuDescription(KRCommandMenus::connectionsMenu());
    // A list that already exists is left alone with its rows; only a newly made one gets its first
    // row, so the command starts with one row rather than none.
    if (!hasLineList()) {
        makeLineList();
        lineList().setAcceptableDraggedTypes({KRDocumentDragType(document(), "KRPlots-")});
        addFirstLine(false);
    }
    KRDrawingCommand::finishConnections();
    // These come last because they read the selected tags and ask every row, so the controllers
    // and the list must be in place.
    updateFillColorVisibility();
    updatePointStyleVisibility();
}

// The rows receive the document before the base class handles the change, so they already have it
// when the base does its work.
void KRPlotsCommand::setDocument(KRDocumentLink* document) {
    setLinesDocument(document);
    KRDrawingCommand::setDocument(document);
}

void KRPlotsCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    establishLinesConnections();
}

void KRPlotsCommand::drawingCommandsWereReordered() {
    KRDrawingCommand::drawingCommandsWereReordered();
    for (const RowPtr& row : rows()) row->drawingCommandsWereReordered();
}

// ---- stored form ----

platform::PropertyList KRPlotsCommand::propertyList(const platform::PropertyList& saveInformation) {
    // The rows are saved under "Columns" beside the settings written by the base class, and
    // fillFromPropertyListDataFile reads them back from that key. If the base gives no dictionary,
    // its result is passed on without rows.
    platform::PropertyList list = KRDrawingCommand::propertyList(saveInformation);
    if (list.isDictionary()) list.set("Columns", linesPropertyList(saveInformation));
    return list;
}

platform::PropertyList KRPlotsCommand::convertOldPropertyList(const platform::PropertyList& stored) {
    // Either of the two old keys marks the old form. Anything else, including a value that is not
    // a dictionary, is returned unchanged.
    if (!stored.isDictionary() || !(stored.contains("Line Width") || stored.contains("Point Style"))) return stored;
    platform::PropertyList list = stored;
    const platform::PropertyList* style = stored.get("Line Style");
    const platform::PropertyList* columns = stored.get("Columns");
    // "Line Style" 3 meant one colour per line, six colours used in turn.
    if (style && style->isNumber() && style->asReal() == 3 && columns && columns->isArray()) {
        // A missing colour is replaced by an empty dictionary, so there are always six entries and
        // the index below stays in range.
        std::vector<platform::PropertyList> colors;
        for (int i = 1; i <= 6; ++i) {
            const platform::PropertyList* c = stored.get("Line Color " + std::to_string(i));
            colors.push_back(c ? *c : platform::PropertyList::dictionary());
        }
        platform::PropertyList rows = platform::PropertyList::array();
        // Counts every entry, also one that is not a dictionary and gets no colour, so each row's
        // colour depends on its place alone. The seventh row has index 6, and 6 % 6 = 0 gives it
        // the first colour again.
        size_t i = 0;
        for (const platform::PropertyList& entry : columns->asArray()) {
            platform::PropertyList row = entry;
            if (row.isDictionary()) row.set("Color", colors[i % 6]);
            rows.push(std::move(row));
            ++i;
        }
        list.set("Columns", std::move(rows));
    }
    // The line style dictionary is built only when both width and colour are stored, and it then
    // replaces whatever stood under "Line Style", including the number 3. With just one of them
    // the old entry stays, and fillFromPropertyListDataFile removes it if it is still 3.
    const platform::PropertyList* width = stored.get("Line Width");
    const platform::PropertyList* color = stored.get("Line Color");
    if (width && color) {
        platform::PropertyList line = platform::PropertyList::dictionary();
        line.set("Width", *width);
        line.set("Type", platform::PropertyList::integer(2));
        line.set("Line Number", platform::PropertyList::integer(1));
        line.set("Color", *color);
        list.set("Line Style", std::move(line));
    }
    // Only the value 1 is carried over; for any other value no "Point Type" is written here.
    if (const platform::PropertyList* point = stored.get("Point Style"); point && point->isNumber() && point->asReal() == 1)
        list.set("Point Type", platform::PropertyList::integer(1));
    return list;
}

// The order matters: the old form is converted first, unreadable values are taken out next, the
// base class then fills the settings, and the rows are restored last. Bad data is reported and
// replaced by defaults instead of stopping the load.
void KRPlotsCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) {
        VQMessageCenter::addMessage(std::string("A stored Plots command is not a dictionary; it keeps its defaults."));
        return;
    }
    platform::PropertyList list = convertOldPropertyList(stored);
    // A number left by the old form under "Line Style" that is not one colour per line is its type.
    if (const platform::PropertyList* style = list.get("Line Style"); style && style->isNumber() && style->asReal() == 3)
        list.remove("Line Style");
    // Works on the converted copy, so the values are judged in their present form. The names it
    // returns are used for the message.
    const std::vector<std::string> damaged = KRRemoveValuesOfTheWrongKind(*this, list);
    if (!damaged.empty())
        VQMessageCenter::addMessage("A stored Plots command has settings that cannot be read (" +
                                    KRQuotedNames(damaged) + "); their defaults are used.");
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    // Points into the local list, which must therefore stay unchanged until restoreLines has run.
    // It is null when no rows were stored.
    const platform::PropertyList* columns = list.get("Columns");
    if (columns && !columns->isArray())
        VQMessageCenter::addMessage(std::string("The rows of a stored Plots command are not a list; one row is kept."));
    restoreLines(columns);
    // Keeps the rule that the command has at least one row, for instance after an empty "Columns"
    // array.
    if (numberOfLines() == 0) addFirstLine(false);
    // The caches may stem from the settings held before the load, so they are dropped, and what is
    // shown is then matched to the new values.
    clearCache();
    markIconChanged();
    updateFillColorVisibility();
    updatePointStyleVisibility();
}

// ---- which settings show ----

void KRPlotsCommand::updateAllLineImages() {
    for (const RowPtr& row : rows()) row->markImageOutdated();
}

void KRPlotsCommand::updateFillColorVisibility() {
    // Tag 1 hides both colours, 2 to 4 show the first alone, and 5 shows both.
    const int32_t tag = fill_->whichTagSelected();
    firstColor_->setHidden(tag == 1);
    secondColor_->setHidden(tag != 5);
}

// Runs over the rows twice: the first pass gathers what they need from the command, the second
// tells them whether the command's own marker takes a fill.
void KRPlotsCommand::updatePointStyleVisibility() {
    bool rowNeedsFill = false, rowChoosesMarker = false;
    for (const RowPtr& row : rows()) {
        rowNeedsFill = rowNeedsFill || row->pointNeedsFill();
        rowChoosesMarker = rowChoosesMarker || row->specifiesPoint();
    }
    const bool commandFill = KRPointsMarkers::typeHasFill(pointType_->whichTagSelected());
    // The command's fill colour stays visible while any row needs it, even when the command's own
    // marker has no fill.
    pointFillColor_->setHidden(!(commandFill || rowNeedsFill));
    for (const RowPtr& row : rows()) row->updatePointStyleVisibilityWithParent(commandFill);
    // The answer is kept in a field because the detail view exists only while there is a panel;
    // without one the state is still recorded.
    pointDetailsShown_ = pointType_->whichTagSelected() != 1 || rowChoosesMarker;
    if (pointDetailView_) pointDetailView_->setHidden(!pointDetailsShown_);
}

// ---- changes ----

void KRPlotsCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The null check comes first, as a change may arrive without a supplier. With "No Fill"
    // chosen, a change of either fill colour ends at the return below, so not even the base class
    // hears of it.
    const bool fillColor = supplier && (supplier == firstColor_.get() || supplier == secondColor_.get());
    // A fill colour that is not used changes nothing.
    if (fillColor && fill_->whichTagSelected() == 1) return;
    if (supplier == fill_.get()) updateFillColorVisibility();
    // Recognises a row by its type rather than by looking it up in the list. The static_cast
    // further down depends on this result.
    const bool row = dynamic_cast<KRPlotSingleController*>(supplier) != nullptr;
    if (row || supplier == plotType_.get() || supplier == lineStyle_.get() || supplier == pointSize_.get() ||
        supplier == pointType_.get() || dynamic_cast<KRColorSelectorController*>(supplier) != nullptr)
        markIconChanged();
    if (row || supplier == pointType_.get()) {
        updatePointStyleVisibility();
        // A row's marker colour line comes and goes with the markers.
        rowLinesChanged();
    }
    // The rows' legend images show the line style, marker and colours.
    if (row) static_cast<KRPlotSingleController*>(supplier)->markImageOutdated();
    // Rows take these settings from the command unless they set their own, so one change here can
    // alter the legend image of every row.
    if (supplier == lineStyle_.get() || supplier == pointSize_.get() || supplier == pointType_.get() ||
        supplier == pointFillColor_.get())
        updateAllLineImages();
    if (supplier == lineStyle_.get())
        for (const RowPtr& row : rows()) {
            // A row without a colour of its own shows the command's, so its colour fields have to
            // be redrawn although their own settings did not change.
            row->lineColorController().redrawPassthroughColor();
            row->pointColorController().redrawPassthroughColor();
        }
    // These settings decide where points and curves lie, so cached row data, ranges and drawing no
    // longer fit. The loop passes over colours, line style and marker size, which leave the
    // geometry as it is.
    for (KRDependencyBase* geometry :
         std::initializer_list<KRDependencyBase*>{plotType_.get(), xOffset_.get(), yOffset_.get(), connections_.get(),
                                                  stepType_.get(), splineType_.get(), drawingOrder_.get(), mask_.get()})
        if (supplier == geometry) {
            clearCache();
            break;
        }
    // Called last, so that whatever the base class sets off finds the caches cleared and the
    // visible settings up to date.
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

// Drops the rows' caches, both ranges and the cached drawing together, as each depends on the same
// data; clearing only some would mix old and new geometry.
void KRPlotsCommand::clearCache() {
    clearRowCaches();
    domainRange_ = valueRange_ = VQBoundingRangeCreateInvalid();
    clearCachedDrawing();
}

// For changes that touch several rows at once, such as a colour scheme. It names no supplier, so
// the cache is cleared here directly instead of through the tests on the supplier above.
void KRPlotsCommand::announceChange() {
    clearCache();
    KRDrawingCommand::entryChanged(nullptr);
}

// Says yes for the two slider questions, which rangeOfSliderFor and
// valueForSliderForRangeProposedValue answer below; the rest is left to the base class.
bool KRPlotsCommand::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::RangeOfSlider:
        case KROwnerQuestion::ValueForSlider: return true;
        default: return KRDrawingCommand::answers(question);
    }
}

// ---- what the rows read ----

int32_t KRPlotsCommand::fillStyle() const { return fill_->whichTagSelected(); }
int32_t KRPlotsCommand::lineType() const { return connections_->whichTagSelected(); }
int32_t KRPlotsCommand::whichPointType() const { return pointType_->whichTagSelected(); }
int32_t KRPlotsCommand::splineTypeTag() const { return splineType_->whichTagSelected(); }
int32_t KRPlotsCommand::stepTypeTag() const { return stepType_->whichTagSelected(); }
std::optional<VQColor> KRPlotsCommand::lineColor() const { return lineStyle_->color(); }
std::optional<VQColor> KRPlotsCommand::pointColor() const { return pointFillColor_->color(); }
double KRPlotsCommand::theLineWidth() const { return lineStyle_->lineWidth(); }
bool KRPlotsCommand::shouldDrawLines() const { return lineStyle_->whichLineStyle() > 1; }

// Always gives a finite size above 0 and at most 300. No number gives 5; zero, a negative or a
// non-finite number gives 4; 1000 is cut to 300.
double KRPlotsCommand::thePointSize() const {
    const std::optional<double> v = pointSize_->number();
    if (!v) return 5;
    if (!std::isfinite(*v) || *v <= 0) return 4;
    return std::min(*v, 300.0);
}

// Tests for the two tags along X, so any other tag counts as rows along Y.
bool KRPlotsCommand::yAgainstX() const {
    const int32_t t = plotType_->whichTagSelected();
    return t != 2 && t != 4;
}

double KRPlotsCommand::offsetDX() const {
    const int32_t t = plotType_->whichTagSelected();
    // Types 3 and 4 only ignore the offset. The input keeps its number, which counts again when
    // the type goes back to 1 or 2.
    return t == 3 || t == 4 ? 0 : finiteOrZero(xOffset_->number());
}

double KRPlotsCommand::offsetDY() const {
    const int32_t t = plotType_->whichTagSelected();
    return t == 3 || t == 4 ? 0 : finiteOrZero(yOffset_->number());
}

// Only the axis that carries the locations can show dates: x for rows along Y, y for rows along X.
// This and yUsesDateAxis are therefore never both true, and both are false when no column is held.
bool KRPlotsCommand::xUsesDateAxis() const {
    const KRColumnLink* c = locations_->heldColumn();
    return yAgainstX() && c && c->isDateColumn();
}

bool KRPlotsCommand::yUsesDateAxis() const {
    const KRColumnLink* c = locations_->heldColumn();
    return !yAgainstX() && c && c->isDateColumn();
}

// ---- sliders ----

VQBoundingRange KRPlotsCommand::rangeOfSliderFor(KRNumberInputController& input) {
    // The slider covers the usual sizes only; a typed number may go beyond 40, up to the limit in
    // thePointSize.
    if (&input == pointSize_.get()) return VQBoundingRangeCreate(2, 40);
    const bool x = &input == xOffset_.get(), y = &input == yOffset_.get();
    if (!x && !y) return VQBoundingRangeCreate(-20, 20);
    // The step below is a share of the drawn extent, which suits a linear axis only, so other axes
    // get a fixed range. Before anything has been drawn there is no extent either, and -1 to 1 is
    // used.
    if (!axisIsLinear(x)) return VQBoundingRangeCreate(-5, 5);
    const InfoPtr& info = lastInfo();
    if (!info) return VQBoundingRangeCreate(-1, 1);
    const double v = finiteOrZero(input.number());
    const Box2D& b = info->boundingBox();
    const double extent = x ? b.xmax - b.xmin : b.ymax - b.ymin;
    // One fifth of the extent, shared among the rows: 100 units and four rows give 100 / 20 = 5.
    // An offset of 0 then has the range -5 to 5, an offset of 8 has -5 to 16, and one of -4 has -8
    // to 5. Doubling the value leaves room to drag further out, and max(1, ...) prevents a
    // division by zero.
    const double e = std::fabs(extent) / (5.0 * static_cast<double>(std::max<int64_t>(1, numberOfRows())));
    return VQBoundingRangeCreate(std::min(-e, 2 * v), std::max(e, 2 * v));
}

double KRPlotsCommand::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                           double proposed) {
    // Rounds the dragged value to two significant digits, so 3.14159 becomes 3.1 and the input
    // shows a short number.
    return VQNumberFormatter::createWithSignificantDigits(2)->valueAfterConversion(proposed);
}

// ---- hooks of the base that this kind has no use for ----
// The rows carry their own styles and the drawing is always made whole, so a
// call here is a fault of the caller: reported, and nothing is answered.

std::shared_ptr<VQDrawingStyleCurve> KRPlotsCommand::pointLineDrawingStyleNumber(int64_t) {
    VQMessageCenter::seriousErrorMessage("Should not be called (plots)");
    return nullptr;
}

std::shared_ptr<VQDrawingStyleCurve> KRPlotsCommand::lineDrawingStyleNumber(int64_t) {
    VQMessageCenter::seriousErrorMessage("Should not call linestyle");
    return nullptr;
}

std::shared_ptr<VQDrawingGroup> KRPlotsCommand::computeIncremental(const platform::PropertyList&, const InfoPtr&) {
    VQMessageCenter::seriousErrorMessage("Should not call incremental");
    return nullptr;
}
