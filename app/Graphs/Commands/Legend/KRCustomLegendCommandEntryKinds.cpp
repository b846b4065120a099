/*
 * Turns an entry's own inputs into the text and icon of its single legend row. A constructor
 * creates the inputs with their defaults, finishConnections attaches them under the names that
 * storage, the settings line and the slider rules go by, and the drawing methods read the current
 * values whenever they are called. The text comes from one input that the kinds share through
 * their base class. Each kind also makes a scratch copy of itself, whose controls the settings
 * view passes on to the real entry's inputs.
 */
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntryKinds.h"

#include <cmath>

#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMarkerMenus.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPattern.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Quartz/VQMarkerTypes.h"

using PL = platform::PropertyList;

// ---- with a text ----

KRCustomLegendCommandEntryWithText::KRCustomLegendCommandEntryWithText()
    : legend_(KRTokenInputController::initWithStringUsedInside("", this)) {}
KRCustomLegendCommandEntryWithText::~KRCustomLegendCommandEntryWithText() = default;

// The row index is ignored because these kinds keep the base class's count of one row. The caller
// gets a plain pointer to an input that the entry still owns, so it must not outlast the entry.
std::string KRCustomLegendCommandEntryWithText::nameForLegend(int64_t, KRInputController** responsible) {
    if (responsible) *responsible = legend_.get();
    return legend_->stringValue();
}

// ---- marker ----

KRCustomLegendCommandEntryMarker::KRCustomLegendCommandEntryMarker()
    : pointStyle_(std::make_shared<KRMenuInputController>(2)),
      pointSize_(std::make_shared<KRNumberInputController>("point")),
      lineWidth_(std::make_shared<KRNumberInputController>("pen")),
      pointColor_(std::make_shared<KRColorSelectorController>(VQColor::grey(0))),
      fillColor_(std::make_shared<KRColorSelectorController>(VQColor::grey(1))) {
    pointColor_->setInitialColorType(KRColorSelectorController::kPen);
    fillColor_->setInitialColorType(KRColorSelectorController::kPoint);
    // Allows the "no colour" choice, which markerFromInputs draws as a marker without fill.
    fillColor_->shouldAllowNoColor();
}
KRCustomLegendCommandEntryMarker::~KRCustomLegendCommandEntryMarker() = default;

KRMenuDescription KRCustomLegendCommandEntryMarker::pointStyleMenu() { return KRMarkerMenu(vqmarkers::kLegendMenu); }

void KRCustomLegendCommandEntryMarker::finishConnections() {
    pointStyle_->setMenuDescription(pointStyleMenu());
    // The defaults "point" and "pen" are names, not numbers. This binding ties them to the style's
    // marker size and main line width.
    bindLengthNames(*pointSize_);
    bindLengthNames(*lineWidth_);
    // shownSettings, markerSliderRange and markerSliderValue compare these names literally, so
    // renaming one here means changing it there too. The order of the calls is the order in the
    // settings line.
    connectWithName(pointStyle_, std::string("Point Style"));
    connectWithName(pointSize_, std::string("Point Size"));
    connectWithName(pointColor_, std::string("Point Color"));
    connectWithName(lineWidth_, std::string("Line Width"));
    connectWithName(fillColor_, std::string("Fill Color"));
    connectWithName(legend_, std::string("Legend"));
}

// The marker has no double-click target of its own, so the vector of regions is left untouched.
std::shared_ptr<VQDrawingBasic> KRCustomLegendCommandEntryMarker::imageForLegend(int64_t, const VQRect& r, double scale,
                                                                                 std::vector<KRClickRegion>*) {
    return markerFromInputs(pointStyle_->whichTagSelected(), r, *pointColor_, *lineWidth_, *fillColor_, *pointSize_,
                            scale);
}

bool KRCustomLegendCommandEntryMarker::hidesFillColor(int32_t tag) { return vqmarkers::takesNoFillColor(tag); }

bool KRCustomLegendCommandEntryMarker::hidesLineWidth(int32_t tag) {
    return vqmarkers::borderlessType(tag);
}

// Runs when the point style changes and once after the settings view has loaded, so the flags fit
// the chosen marker before the menu is first used.
void KRCustomLegendCommandEntryMarker::updatePointStyleVisibility() {
    const int32_t tag = pointStyle_->whichTagSelected();
    fillColorHidden_ = hidesFillColor(tag);
    fillColor_->setHidden(fillColorHidden_);
    lineWidthHidden_ = hidesLineWidth(tag);
}

// Works from the selected tag rather than from the hidden flags, so the answer is right even when
// no settings view was ever loaded. A marker that takes neither fill nor line width keeps "Point
// Style", "Point Size", "Point Color" and "Legend".
std::vector<std::string> KRCustomLegendCommandEntryMarker::shownSettings() const {
    const int32_t tag = pointStyle_->whichTagSelected();
    std::vector<std::string> keys = KRCustomLegendCommandEntry::shownSettings();
    std::erase_if(keys, [tag](const std::string& key) {
        return (key == "Fill Color" && hidesFillColor(tag)) || (key == "Line Width" && hidesLineWidth(tag));
    });
    return keys;
}

void KRCustomLegendCommandEntryMarker::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Done before the base class handles the change, so its handling already meets flags that fit
    // the new style.
    if (supplier == pointStyle_.get()) updatePointStyleVisibility();
    KRCustomLegendCommandEntry::entryChangedAlreadySentFor(supplier, visited);
}

bool KRCustomLegendCommandEntryMarker::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRCustomLegendCommandEntry::answers(question);
}

// Static because the variable entry uses the same limits for its own inputs. The key is the name
// given in finishConnections, and an unknown key gets the wide fallback range.
VQBoundingRange KRCustomLegendCommandEntryMarker::markerSliderRange(const std::string& key) {
    if (key == "Line Width") return VQBoundingRangeCreate(0.25, 10);
    if (key == "Point Size") return VQBoundingRangeCreate(2, 40);
    return VQBoundingRangeCreate(-20, 20);
}

double KRCustomLegendCommandEntryMarker::markerSliderValue(const std::string& key, double v) {
    // Thin lines snap to 0.25 or 0.5 and wider ones to whole numbers: 0.3 gives 0.25, 0.6 gives
    // 0.5, 0.75 gives 1 and 2.5 gives 3. Nothing is clamped here; the limits come from
    // markerSliderRange.
    if (key == "Line Width") return v < 0.35 ? 0.25 : v < 0.75 ? 0.5 : std::round(v);
    if (key == "Point Size") return std::round(v);
    return v;
}

VQBoundingRange KRCustomLegendCommandEntryMarker::rangeOfSliderFor(KRNumberInputController& input) {
    return markerSliderRange(nameForObject(input));
}

double KRCustomLegendCommandEntryMarker::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                             const VQBoundingRange&, double proposed) {
    return markerSliderValue(nameForObject(input), proposed);
}

KRCustomLegendCommandEntry::Ptr KRCustomLegendCommandEntryMarker::makeScratchEntry() const {
    return scratchOf<KRCustomLegendCommandEntryMarker>();
}

void KRCustomLegendCommandEntryMarker::settingsViewLoaded(KRCustomLegendCommandEntry&) {
    updatePointStyleVisibility();
    // The menu belongs to the pop-up control, so there is nothing to substitute while the style
    // input has none.
    if (const auto& popUp = pointStyle_->popUpMenu()) KRPointsMarkers::substituteItemsInPointMenu(popUp->menu().get());
}

// ---- colour ----

KRCustomLegendCommandEntryColor::KRCustomLegendCommandEntryColor()
    : color_(std::make_shared<KRColorSelectorController>(VQColor::grey(0))),
      border_(std::make_shared<KRButtonInputController>(true)) {
    color_->setInitialColorType(KRColorSelectorController::kPen);
}
KRCustomLegendCommandEntryColor::~KRCustomLegendCommandEntryColor() = default;

void KRCustomLegendCommandEntryColor::finishConnections() {
    connectWithName(color_, std::string("Color"));
    connectWithName(legend_, std::string("Legend"));
    connectWithName(border_, std::string("Border"));
}

// The constructor switches "Border" on, so a stored list without that key would otherwise read as
// bordered. The list is completed before the base class hands the values to the inputs.
void KRCustomLegendCommandEntryColor::setFromPropertyList(const PL& value) {
    KRCustomLegendCommandEntry::setFromPropertyList(withoutBorderWhenMissing(value));
}

std::shared_ptr<VQDrawingBasic> KRCustomLegendCommandEntryColor::imageForLegend(int64_t, const VQRect& r, double,
                                                                                std::vector<KRClickRegion>*) {
    // A selected border can still give a tile without outline, since styleOutline answers none
    // when the style's line width is not above 0.
    return KRLegendTiles::solidColorTile(r, color_->color(), border_->selected() ? styleOutline() : nullptr);
}

KRCustomLegendCommandEntry::Ptr KRCustomLegendCommandEntryColor::makeScratchEntry() const {
    return scratchOf<KRCustomLegendCommandEntryColor>();
}

// ---- pattern ----

KRCustomLegendCommandEntryPattern::KRCustomLegendCommandEntryPattern()
    : pattern_(std::make_shared<KRPatternInputController>()) {}
KRCustomLegendCommandEntryPattern::~KRCustomLegendCommandEntryPattern() = default;

void KRCustomLegendCommandEntryPattern::finishConnections() {
    connectWithName(pattern_, std::string("Pattern"));
    connectWithName(legend_, std::string("Legend"));
}

std::shared_ptr<VQDrawingBasic> KRCustomLegendCommandEntryPattern::imageForLegend(int64_t, const VQRect& r, double,
                                                                                  std::vector<KRClickRegion>*) {
    // The square takes its side from the height and is centred across the width. A rectangle at x
    // 100, 40 wide and 10 high, gives a square from 115 to 125 with corner radius 2. It stays
    // inside only if the rectangle is at least as wide as it is high.
    const VQRect square{r.x + (r.width - r.height) * 0.5, r.y, r.height, r.height};
    const double radius = 0.2 * r.height;
    auto group = VQDrawingGroup::createWithCapacity(2);
    const KRPattern::Ptr pattern = pattern_->pattern();
    if (VQDrawingGroup::Ptr drawn = pattern ? pattern->patternGraphicForRect(square) : nullptr) {
        // The crop uses the same square and radius as the outline below, so the two must change
        // together or the pattern will no longer meet its edge.
        drawn->setCrop(VQDrawingPath::roundedRectangle(square, radius));
        group->addObject(drawn);
    }
    // Added after the pattern so that the stroke lies over the cropped edge. Without a pattern the
    // outline stands alone, and without either the group is returned empty, not null.
    if (auto outline = styleOutline()) {
        auto edge = VQDrawingPath::roundedRectangle(square, radius);
        edge->setCurveStyle(outline);
        group->addObject(edge);
    }
    return group;
}

KRCustomLegendCommandEntry::Ptr KRCustomLegendCommandEntryPattern::makeScratchEntry() const {
    return scratchOf<KRCustomLegendCommandEntryPattern>();
}

// ---- title ----

void KRCustomLegendCommandEntryTitle::finishConnections() { connectWithName(legend_, std::string("Legend")); }

// A title row has no icon, as it keeps the base class's imageForLegend, so the preview draws this
// letter instead of row 0. If no text drawing comes back, the view gets an empty group.
void KRCustomLegendCommandEntryTitle::updateMBGraphicView(MBGraphicView& view) {
    const VQRect bounds{0, 0, view.frameSize().width, view.frameSize().height};
    auto group = VQDrawingGroup::createWithCapacity(1);
    auto style = VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(11));
    if (auto letter = VQDrawingExpressionText::rawStringAtPoint("T", {bounds.width / 2, bounds.height / 2}, style, 2, 1))
        group->addObject(letter);
    view.setGraphicRect(group, bounds);
}

KRCustomLegendCommandEntry::Ptr KRCustomLegendCommandEntryTitle::makeScratchEntry() const {
    return scratchOf<KRCustomLegendCommandEntryTitle>();
}
