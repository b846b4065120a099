/*
 * Builds the inputs of a style sheet with their defaults, links them under the names they are
 * stored by, and turns their values into numbers, patterns and separators for drawing. The
 * constructor creates the inputs, and finishConnections later names them, ties "pen" and "point"
 * to the line width and marker size, and adds the first style set. The inputs always hold the
 * values of the active set, while lines_ holds the list of sets and whichIsSelected_ the active
 * one's index. Loading fills the live settings first and then rebuilds the sets. Value queries
 * read the inputs afresh and replace or limit unusable numbers.
 */
#include "app/Model/CommandBase/KRStyleSettings.h"

#include <cmath>
#include <limits>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "platform/Formatters/PlatformDateFormatter.h"
#include "platform/Formatters/PlatformNumberFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The key the axis line's width is stored under in documents.
constexpr const char* kAxisLineWidthKey = "Axis Line Color";

// The tags matter more than the titles here: decimalSeparator() compares the chosen tag with 1.
KRMenuDescription separatorMenu() {
    static const KRMenuDescription menu = KRMenuOf({{std::string("Period"), 1}, {std::string("Comma"), 2}});
    return menu;
}

// The line types a grid is drawn in: the built-in patterns (as the line
// settings number them) and the sheet's own four dash lines.
KRMenuDescription gridLineMenu() {
    static const KRMenuDescription menu = KRMenuOf({{std::string("No Grid"), 1},
                                                    KRMenuEntry::separator(),
                                                    {std::string("Solid"), 2},
                                                    {std::string("Sparse Dots"), 3},
                                                    {std::string("Dots"), 4},
                                                    {std::string("Long Dashes"), 5},
                                                    {std::string("Dashes"), 6},
                                                    {std::string("Dash Dot, Square Ends"), 7},
                                                    {std::string("Dash Dot"), 8},
                                                    {std::string("Dash Dot Dot"), 9},
                                                    {std::string("Dash Dot Dot Dot"), 10},
                                                    KRMenuEntry::separator(),
                                                    {std::string("Line 1 of the Style"), 11},
                                                    {std::string("Line 2 of the Style"), 12},
                                                    {std::string("Line 3 of the Style"), 13},
                                                    {std::string("Line 4 of the Style"), 14}});
    return menu;
}

KRMenuDescription tickSizeMenu() {
    static const KRMenuDescription menu = KRMenuOf({{std::string("Small"), 1}, {std::string("Medium"), 2}, {std::string("Large"), 3}});
    return menu;
}

// The languages the date labels may be written in; 100, the stored default,
// leaves them in the system's.
KRMenuDescription languageMenu() {
    static const KRMenuDescription menu = KRMenuOf({{std::string("System Language"), 100},
                                                    KRMenuEntry::separator(),
                                                    {std::string("English (US)"), 1},
                                                    {std::string("German"), 2},
                                                    {std::string("French"), 3},
                                                    {std::string("Spanish"), 4},
                                                    {std::string("Italian"), 5},
                                                    {std::string("Swedish"), 6},
                                                    {std::string("Portuguese"), 7},
                                                    {std::string("Dutch"), 8},
                                                    {std::string("Japanese"), 9},
                                                    {std::string("Norwegian"), 10},
                                                    {std::string("Finnish"), 11},
                                                    {std::string("Danish"), 12},
                                                    {std::string("Korean"), 13},
                                                    {std::string("Russian"), 14},
                                                    {std::string("Polish"), 15},
                                                    {std::string("Icelandic"), 16},
                                                    {std::string("Chinese"), 17}});
    return menu;
}

// An entry with a null title becomes a separator line, and its tag is then ignored.
KRMenuDescription fontMenu(std::initializer_list<std::pair<int32_t, const char*>> entries) {
    auto list = std::make_shared<std::vector<KRMenuEntry>>();
    for (const auto& [tag, title] : entries)
        list->push_back(title ? KRMenuEntry{std::string(title), tag} : KRMenuEntry::separator());
    return list;
}

// The main font is a font of its own; the title, axis and label fonts start
// on it; the user font may follow any of the four.
KRMenuDescription mainFontMenu() {
    static const KRMenuDescription menu = fontMenu({{30, "Common Font"}, {20, "LaTeX"}, {0, nullptr}, {10, "Specify..."}});
    return menu;
}

KRMenuDescription roleFontMenu() {
    static const KRMenuDescription menu = fontMenu({{1, "Main"}, {0, nullptr}, {10, "Specify..."}});
    return menu;
}

KRMenuDescription userFontMenu() {
    static const KRMenuDescription menu = fontMenu(
        {{1, "Main"}, {2, "X/Y Title"}, {3, "Axis"}, {4, "Label"}, {0, nullptr}, {10, "Specify..."}});
    return menu;
}

// The fourteen shared colours: six line colours, the error colour, six fill
// colours and the default background.
VQColor numberedColor(int n) {
    // n runs from 1 to 14 and is not checked, so a caller must stay in that range. Components are
    // given as 0 to 255 and scaled to 0 to 1.
    static const int rgb[14][3] = {{228, 28, 28},   {55, 126, 184},  {77, 175, 74},  {152, 78, 163}, {255, 127, 0},
                                   {255, 255, 51},  {255, 0, 0},     {166, 206, 227}, {228, 26, 28}, {55, 126, 184},
                                   {77, 175, 74},   {152, 78, 163},  {152, 169, 234}, {255, 255, 255}};
    const int* c = rgb[n - 1];
    return VQColor::calibratedRGB(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
}

// A colour that starts on the line colour of the sheet, its own colour black.
std::shared_ptr<KRColorSelectorController> followingLineColor() {
    auto input = std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0));
    input->setInitialColorType(KRColorSelectorController::kPen);
    return input;
}

// Gives the fallback for a missing value, for NaN and for an infinity. The check matters ahead of
// std::clamp, which would let a NaN through.
double finiteOr(std::optional<double> value, double fallback) {
    return value && std::isfinite(*value) ? *value : fallback;
}

// Links operation names to methods. The name must match the one passed to recordUndoFor, or a
// recorded step could not be found here when it is replayed.
const KROperationTable<KRStyleSettings>& styleOperations() {
    static const KROperationTable<KRStyleSettings> table{
        {"selectionUndo:", [](KRStyleSettings& s, const platform::PropertyList& a) { s.selectionUndo(a); }},
    };
    return table;
}
}  // namespace

// The inputs exist from construction on, which is why the accessors below use them without a null
// check.
KRStyleSettings::KRStyleSettings() { makeSettings(); }

KRStyleSettings::~KRStyleSettings() {
    // The lines are shared and may outlive the sheet, so they must not keep it as their parent.
    for (const auto& line : lines_) line->setParent(nullptr);
}

// Only creates the inputs with their defaults and menus. Names, parameters and the first style set
// come in finishConnections.
void KRStyleSettings::makeSettings() {
    fonts_[0] = std::make_shared<KRFontInputController>(KRFontInputController::kStandard);
    fonts_[0]->setDefaultTagMenuDescription(KRFontInputController::kUserFont, mainFontMenu());
    // Fonts 1 to 4 start on tag 1, "Main". The last one is the user font, whose menu also offers
    // the title, axis and label fonts.
    for (int i = 1; i < 5; ++i) {
        fonts_[i] = std::make_shared<KRFontInputController>(1);
        fonts_[i]->setDefaultTagMenuDescription(1, i == 4 ? userFontMenu() : roleFontMenu());
    }
    const char* dashes[4] = {"2,4", "8,2,4,2", "5,3", "1,5,2,4"};
    for (int i = 0; i < 4; ++i) dashLines_[i] = std::make_shared<KRNumberListInputController>(dashes[i]);
    lineColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0));
    pointColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1));
    // The axis colour may follow the line colour but never itself.
    axisColor_ = followingLineColor();
    axisColor_->banColorNumber(KRColorSelectorController::kAxis);
    lineWidth_ = std::make_shared<KRNumberInputController>("0.5");
    markerSize_ = std::make_shared<KRNumberInputController>("5");
    // The text "pen" is a parameter name that finishConnections binds to the line width, so by
    // default the axis line is as wide as the sheet's line. The two grid widths work the same way.
    axisLineWidth_ = std::make_shared<KRNumberInputController>("pen");
    gridColor_ = followingLineColor();
    minorGridColor_ = followingLineColor();
    // The line type of a grid: 1 none, 3 and 4 the defaults.
    gridStyle_ = std::make_shared<KRMenuInputController>(3);
    minorGridStyle_ = std::make_shared<KRMenuInputController>(4);
    gridStyle_->setSharedMenuDescription(gridLineMenu());
    minorGridStyle_->setSharedMenuDescription(gridLineMenu());
    gridWidth_ = std::make_shared<KRNumberInputController>("pen");
    minorGridWidth_ = std::make_shared<KRNumberInputController>("pen");
    tickSize_ = std::make_shared<KRMenuInputController>(2);
    tickPlacement_ = std::make_shared<KRMenuInputController>(2);
    drawMinorTicks_ = std::make_shared<KRButtonInputController>(true);
    drawMirroredTicks_ = std::make_shared<KRButtonInputController>(false);
    drawIfNoGrids_ = std::make_shared<KRButtonInputController>(false);
    decimalSeparator_ = std::make_shared<KRMenuInputController>(1);
    thousandSeparator_ = std::make_shared<KRMenuInputController>(1);
    localization_ = std::make_shared<KRMenuInputController>(100);
    decimalSeparator_->setSharedMenuDescription(separatorMenu());
    thousandSeparator_->setSharedMenuDescription(separatorMenu());
    for (int i = 0; i < 14; ++i) colors_[i] = std::make_shared<KRColorSelectorController>(numberedColor(i + 1));
}

// Replaces the fixed separator defaults through setTagNoNotification. A sheet that is read from a
// document gets its separators from the stored list instead.
void KRStyleSettings::createForCommandLine() {
    // New style sheets follow the user's locale for the separators.
    const std::string decimal = platform::localizedDecimal(1.5);
    // A sample number shows the locale's habit: 1.5 written as "1,5" selects tag 2, and a text
    // without a comma selects tag 1.
    decimalSeparator_->setTagNoNotification(decimal.find(',') != std::string::npos ? 2 : 1);
    const std::string grouped = platform::localizedDecimal(static_cast<int64_t>(1000));
    thousandSeparator_->setTagNoNotification(grouped == "1 000" ? 2 : 1);
}

// Only the displayed title differs. The key must stay as it is, since stored values are found by
// it.
std::string KRStyleSettings::settingLineTitle(const std::string& name) const {
    return name == kAxisLineWidthKey ? "Axis Line Width" : DataDrawingCommand::settingLineTitle(name);
}

// The names given here are the keys of the stored settings, so renaming one would cut it off from
// values in existing documents. The array order of fonts_ must match fontKeys.
void KRStyleSettings::finishConnections() {
    static const char* fontKeys[5] = {"Main Font Style", "Title Font Style", "Axis Font Style", "Label Font Style",
                                      "User Font Style"};
    for (int i = 0; i < 5; ++i) connectWithName(fonts_[i], fontKeys[i]);
    for (int i = 0; i < 14; ++i) connectWithName(colors_[i], "Color " + std::to_string(i + 1));
    connectWithName(lineColor_, "Line Color");
    connectWithName(pointColor_, "Point Color");
    // These named length constants may be used in the text of a width, the marker size or a dash
    // list.
    const auto units = KRCanvasSettings::knownLengthConstants();
    for (const auto& width : {lineWidth_, markerSize_, gridWidth_, minorGridWidth_, axisLineWidth_})
        width->setParameters(units);
    connectWithName(lineWidth_, "Line Width");
    connectWithName(markerSize_, "Marker Size");
    // "pen" is given to the grid and axis widths but not to the line width itself, which would
    // then depend on its own value.
    gridWidth_->setParameterUsingInput("pen", lineWidth_.get());
    minorGridWidth_->setParameterUsingInput("pen", lineWidth_.get());
    connectWithName(gridWidth_, "Grid Width");
    connectWithName(gridColor_, "Grid Color");
    connectWithName(gridStyle_, "Grid Style");
    connectWithName(minorGridWidth_, "Minor Grid Width");
    connectWithName(minorGridColor_, "Minor Grid Color");
    connectWithName(minorGridStyle_, "Minor Grid Style");
    // A dash list may refer to the line width as "pen" and to the marker size as "point", so its
    // pattern can change with either. The array counts from 0, the stored names from 1.
    for (int i = 0; i < 4; ++i) {
        dashLines_[i]->setParameters(units);
        dashLines_[i]->setParameterUsingInput("pen", lineWidth_.get());
        dashLines_[i]->setParameterUsingInput("point", markerSize_.get());
        connectWithName(dashLines_[i], "Line " + std::to_string(i + 1));
    }
    tickSize_->setSharedMenuDescription(tickSizeMenu());
    connectWithName(tickSize_, "Tick Size");
    connectWithName(tickPlacement_, "Tick Placement");
    connectWithName(drawMinorTicks_, "Draw Minor Tick Marks");
    connectWithName(drawMirroredTicks_, "Draw Mirrored Tick Marks");
    connectWithName(drawIfNoGrids_, "Draw If No Grid");
    connectWithName(decimalSeparator_, "Decimal Separator");
    connectWithName(thousandSeparator_, "Thousand Separator");
    localization_->setSharedMenuDescription(languageMenu());
    connectWithName(localization_, "Language");
    connectWithName(axisColor_, "Axis Color");
    axisLineWidth_->setParameterUsingInput("pen", lineWidth_.get());
    // Stored under "Axis Line Color", as documents have it; the number is the axis line's width.
    connectWithName(axisLineWidth_, kAxisLineWidthKey);
    // One active style set with an empty name.
    lines_.clear();
    // The first set is put in place directly, without selectStyleLine, so no undo step is
    // recorded. Flag and index are set together and must agree.
    auto first = newLine();
    first->setRadioSelection(true);
    lines_.push_back(first);
    whichIsSelected_ = 0;
    DataDrawingCommand::finishConnections();
}

// The style lines are held in a list of their own, so the document, which may be null, is handed
// on to them here along with the selection and the dash previews.
void KRStyleSettings::setDocument(KRDocumentLink* document) {
    selection_.follow(document);
    dashPreviews_.follow(document);
    for (const auto& line : lines_) line->setDocument(document);
    DataDrawingCommand::setDocument(document);
}

// ---- property list ----

platform::PropertyList KRStyleSettings::propertyList(const platform::PropertyList& saveInformation) {
    // The base list carries the live settings, which are the active set's values. The sets and the
    // active index are added to it.
    platform::PropertyList list = DataDrawingCommand::propertyList(saveInformation);
    // True only when save information is given and it lacks the "For a Dictionary" key. The lines
    // receive this flag when they write their own lists.
    const bool forDocument = !saveInformation.isNone() && !saveInformation.contains("For a Dictionary");
    platform::PropertyList styles = platform::PropertyList::array();
    for (const auto& line : lines_) styles.push(line->propertyList(forDocument));
    list.set("Styles", std::move(styles));
    list.set("Which Style Set", platform::PropertyList::integer(whichIsSelected_));
    return list;
}

// Loads the live settings first and the style sets after them. The stored list itself is not
// altered, as any translation is done on a copy.
void KRStyleSettings::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    platform::PropertyList list = stored;
    if (const platform::PropertyList* box = stored.get("Draw Box"); box && box->isNumber()) {
        // Translates a numeric "Draw Box" into "Box Style": nonzero becomes 1 and zero becomes 2.
        // The stored entries are copied in afterwards, so a "Box Style" already among them wins
        // over the translated one.
        list = platform::PropertyList::dictionary();
        list.set("Box Style", platform::PropertyList::integer(box->asReal() != 0 ? 1 : 2));
        for (const auto& [key, value] : stored.entries()) list.set(key, value);
    }
    DataDrawingCommand::fillFromPropertyListDataFile(list, file);
    readStyleSets(list);
}

// Replaces the sets only if "Styles" is an array; without it the present lines stay. The active
// index is read in either case.
void KRStyleSettings::readStyleSets(const platform::PropertyList& list) {
    const platform::PropertyList* styles = list.get("Styles");
    if (styles && styles->isArray()) {
        // The old lines are taken off the document and lose their views before the list lets go of
        // them, as others may still share them.
        for (const auto& line : lines_) {
            line->setDocument(nullptr);
            line->clearView();
        }
        lines_.clear();
        // This list holds plain pointers into lines_, so it has to be emptied along with it.
        selectedLines_.clear();
        for (const auto& entry : styles->asArray()) {
            auto line = newLine();
            line->fillFromPropertyList(entry);
            lines_.push_back(line);
        }
        // A style sheet always has a set: an empty list gets one default set
        // (the live settings are its values).
        if (lines_.empty()) lines_.push_back(newLine());
    }
    int64_t which = 0;
    if (const platform::PropertyList* w = list.get("Which Style Set"); w && w->isNumber()) which = w->asInteger();
    // A negative index or one past the end falls back to the first set: with three sets, a stored
    // 3 becomes 0.
    if (which < 0 || which >= static_cast<int64_t>(lines_.size())) which = 0;
    whichIsSelected_ = which;
    // Exactly one flag ends up set, the one at the active index. eraseLine relies on this to find
    // the active set again.
    for (size_t i = 0; i < lines_.size(); ++i) lines_[i]->setRadioSelection(static_cast<int64_t>(i) == which);
    styleLinesChanged();
}

// ---- changes ----

void KRStyleSettings::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A sheet that has already been visited in this round stops here, which keeps circular
    // dependencies from running on without end.
    if (visited.contains(this)) return;
    // The separators and the language also matter outside this sheet, so the document is told. It
    // gets the same visited set, which keeps the round as one.
    if (supplier == decimalSeparator_.get() || supplier == thousandSeparator_.get() ||
        supplier == localization_.get()) {
        if (KRDocumentLink* doc = document()) doc->commaSeparatorMightHaveChanged(visited);
    }
    for (const auto& dashes : dashLines_)
        if (supplier == dashes.get()) dashPreviews_.redraw();
    KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
    entryChanged(this);
}

// ---- role queries ----

KRColorSelectorController* KRStyleSettings::colorNumber(int64_t n) const {
    // Numbers run from 1 to 14, one above the array index. Any other number gives null, which
    // callers have to expect.
    return n >= 1 && n <= 14 ? colors_[n - 1].get() : nullptr;
}

KRNumberListInputController* KRStyleSettings::definitionForLineType(int64_t n) const {
    // Takes 1 to 4 for the sheet's own dash lines and gives null for anything else.
    // dashPatternForLine relies on that null to detect a bad number.
    return n >= 1 && n <= 4 ? dashLines_[n - 1].get() : nullptr;
}

// ---- values ----

double KRStyleSettings::gridLineWidth() const {
    // An unusable number counts as 0.5 and the rest is held between 0 and 300: -2 gives 0 and 400
    // gives 300. Zero is allowed here, unlike in boxLineWidth.
    return std::clamp(finiteOr(gridWidth_->number(), 0.5), 0.0, 300.0);
}

double KRStyleSettings::minorGridLineWidth() const {
    return std::clamp(finiteOr(minorGridWidth_->number(), 0.5), 0.0, 300.0);
}

// Tag 1 is "No Grid"; the drawn line types of the menu start at 2.
bool KRStyleSettings::shouldDrawGrid() const { return gridStyle_->whichTagSelected() > 1; }
bool KRStyleSettings::shouldDrawMinorGrid() const { return minorGridStyle_->whichTagSelected() > 1; }

// The result is always above 0 and at most 300. A width of zero or less becomes 0.5 instead of
// being clamped to 0, so tick spacing can build on it.
double KRStyleSettings::boxLineWidth() const {
    double w = finiteOr(axisLineWidth_->number(), 0.5);
    if (w <= 0) w = 0.5;
    return std::min(w, 300.0);
}

// Size tags 1 and 3 are small and large, and any other tag counts as medium. The length is
// unscaled for font sizes from 12 to 20 and follows the font outside them: a medium major tick is
// 8 at size 12 and 6 at size 9.
double KRStyleSettings::tickLength(bool major, int32_t sizeTag, double fontSize, std::optional<double> axisLineWidth,
                                   bool minorTicksOn) {
    if (!major && !minorTicksOn) return 0;
    double base = major ? (sizeTag == 1 ? 5 : sizeTag == 3 ? 12 : 8) : (sizeTag == 1 ? 2 : sizeTag == 3 ? 6 : 4);
    double scaled = base;
    if (fontSize < 12)
        scaled = base * fontSize / 12;
    else if (fontSize > 20)
        scaled = base * fontSize / 20;
    // Keeps ticks visible beside a thick axis line. With base 8, a width of 3 gives at least 12,
    // but a longer length from the font scaling is kept.
    if (axisLineWidth && *axisLineWidth > 2) scaled = std::max(base * *axisLineWidth * 0.5, scaled);
    return scaled;
}

double KRStyleSettings::majorTickLength() const {
    // The last argument has no effect on major ticks, as the switch for minor ticks is only looked
    // at when major is false.
    return tickLength(true, tickSize_->whichTagSelected(), numberFontSize(), boxLineWidth(), true);
}

// Gives 0 when minor ticks are switched off; otherwise it scales by the same font size and axis
// width as the major ticks.
double KRStyleSettings::minorTickLength() const {
    return tickLength(false, tickSize_->whichTagSelected(), numberFontSize(), boxLineWidth(),
                      drawMinorTicks_->selected());
}

bool KRStyleSettings::ticksAreInside() const {
    // Placement tags 1 and 3 count as inside. The two spacing methods below group the tags in the
    // same way.
    const int32_t p = tickPlacement_->whichTagSelected();
    return p == 1 || p == 3;
}

bool KRStyleSettings::mirrorTickMarks() const { return drawMirroredTicks_->selected(); }
bool KRStyleSettings::drawNoTicksIfGridLineIsDrawn() const { return drawIfNoGrids_->selected(); }

// Placement 2 takes the full major tick length, 4 takes half of it, and the inside placements need
// only half the axis line. With length 8 and line width 1, that is 8, 4 and 0.5.
double KRStyleSettings::tickMarkSpaceX() const {
    switch (tickPlacement_->whichTagSelected()) {
        case 2:
            return majorTickLength();
        case 4:
            return majorTickLength() / 2;
        case 1:
        case 3:
            return boxLineWidth() / 2;
        default:
            return 0;
    }
}

// The counterpart of tickMarkSpaceX: inside placements take the full length here and placement 2
// takes none. Placement 4 gives half to each, so the two halves add up to one tick.
double KRStyleSettings::tickMarkSpaceOnLeft() const {
    switch (tickPlacement_->whichTagSelected()) {
        case 1:
        case 3:
            return majorTickLength();
        case 4:
            return majorTickLength() / 2;
        default:
            return 0;
    }
}

// The axis font sets this size, and through it the tick lengths grow or shrink with the axis
// numbers.
double KRStyleSettings::numberFontSize() const { return axisFont()->fontSize(); }

double KRStyleSettings::titleFontSize() const { return titleFont()->fontSize(); }

// Keeps zeros and finite positive values in order, and drops negatives, NaN and infinities: 4, -1,
// 0, 2 becomes 4, 0, 2. The limit of 20 counts the values looked at, not those kept.
std::vector<double> KRStyleSettings::usableDashes(const std::vector<double>& values) {
    std::vector<double> kept;
    for (size_t i = 0; i < values.size() && i < 20; ++i) {
        const double v = values[i];
        if (v == 0 || (std::isfinite(v) && v > 0)) kept.push_back(v);
    }
    return kept;
}

// No pattern is returned for a number outside 1 to 4, for a list that cannot be read, or when no
// usable value is left. Only the first case is reported as an error. A returned pattern is never
// empty.
std::optional<std::vector<double>> KRStyleSettings::dashPatternForLine(int64_t n) const {
    KRNumberListInputController* line = definitionForLineType(n);
    if (!line) {
        VQMessageCenter::seriousErrorMessage("Invalid index");
        return std::nullopt;
    }
    auto numbers = line->numbers();
    if (!numbers) return std::nullopt;
    auto kept = usableDashes(*numbers);
    if (kept.empty()) return std::nullopt;
    return kept;
}

// ---- separators and labels ----

int32_t KRStyleSettings::decimalTag() const { return decimalSeparator_->whichTagSelected(); }
// This setter and the two below go through setTagNoNotification, so a caller that needs dependents
// updated must see to that itself.
void KRStyleSettings::setDecimalTag(int32_t tag) { decimalSeparator_->setTagNoNotification(tag); }
int32_t KRStyleSettings::thousandsTag() const { return thousandSeparator_->whichTagSelected(); }
void KRStyleSettings::setThousandsTag(int32_t tag) { thousandSeparator_->setTagNoNotification(tag); }
int64_t KRStyleSettings::language() const { return localization_->whichTagSelected(); }
void KRStyleSettings::setLanguage(int64_t tag) { localization_->setTagNoNotification(static_cast<int32_t>(tag)); }

// Tag 1 is the period; any other tag gives the comma.
std::string KRStyleSettings::decimalSeparator() const { return decimalTag() == 1 ? "." : ","; }

// With tag 1 the mark is the one the decimal separator does not use, so "." pairs with "," and the
// reverse. Any other tag gives a space. The two separators therefore never coincide.
std::string KRStyleSettings::thousandsSeparator() const {
    if (thousandsTag() != 1) return " ";
    return decimalSeparator() == "." ? "," : ".";
}

// Picks the shortest pattern that still shows the time of t, which is in seconds. Thus 90060, a
// day plus 61 minutes, gets hours and minutes but no seconds.
std::string KRStyleSettings::datePatternFor(double t, double min, double max) {
    // The tolerance of a thousandth of a second absorbs rounding errors, so 59.9996 still counts
    // as a whole minute.
    const bool wholeMinute = std::fabs(t - 60 * std::round(t / 60)) < 0.001;
    const bool wholeDay = wholeMinute && std::fabs(t - 86400 * std::round(t / 86400)) < 0.001;
    const double span = max - min;
    // The year is added once the axis spans 367 days or more. A span that is NaN also gets the
    // year, since a comparison with NaN would be false.
    const bool longSpan = std::isnan(span) || span >= 31708800;
    if (longSpan) return wholeDay ? "yyyy/M/d" : wholeMinute ? "yyyy/M/d H:mm" : "yyyy/M/d H:mm:ss";
    return wholeDay ? "M/d" : wholeMinute ? "M/d H:mm" : "M/d H:mm:ss";
}

// The range from min to max only affects the choice of pattern. If no text can be made, the error
// is reported and the result is an empty string.
std::string KRStyleSettings::formatDate(double t, double min, double max) const {
    const std::string pattern = datePatternFor(t, min, max);
    platform::PlatformDateFormatter formatter(platform::DateFormatStyle{pattern, "en_US_POSIX", 0});
    // A time that is NaN or infinite is kept away from the formatter and ends in the error branch.
    auto text = std::isfinite(t) ? formatter.stringFromDate(t) : std::nullopt;
    if (!text) {
        char value[64];
        std::snprintf(value, sizeof value, "%g", t);
        VQMessageCenter::seriousErrorMessage("Invalid date - " + std::string(value) + ".  Formatter = " + pattern);
        return {};
    }
    return *text;
}

std::string KRStyleSettings::formatNumber(double value) {
    // Created on first use with four significant digits and then kept for later calls.
    if (!cachedNumberFormatter_) cachedNumberFormatter_ = VQNumberFormatter::createWithSignificantDigits(4);
    return cachedNumberFormatter_->convertNumber(value);
}

// Copies the sheet's present separators into the caller's formatter. One that is kept across a
// change of the separators has to be passed in again.
void KRStyleSettings::styleNumberFormatter(VQNumberFormatterBase& formatter) const {
    formatter.setFancyExponent(true);
    formatter.setUseUnicodeMinus(true);
    formatter.setDecimalSeparator(decimalSeparator());
    formatter.setThousandsSeparator(thousandsSeparator());
}

// ---- sliders ----

VQBoundingRange KRStyleSettings::rangeOfSliderFor(KRNumberInputController& input) {
    // Inputs are told apart by address, so the reference must be to the sheet's own input and not
    // to a copy. Line widths slide from 0 to 10, the marker size from 2 to 40, and anything else
    // from 0 to 40.
    if (&input == lineWidth_.get() || &input == axisLineWidth_.get() || &input == gridWidth_.get() ||
        &input == minorGridWidth_.get())
        return VQBoundingRangeCreate(0, 10);
    if (&input == markerSize_.get()) return VQBoundingRangeCreate(2, 40);
    return VQBoundingRangeCreate(0, 40);
}

double KRStyleSettings::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                            double proposed) {
    // The line and axis widths go through snapSliderValue. All other inputs, the grid widths
    // included, move in whole steps: 3.6 becomes 4.
    if (&input == lineWidth_.get() || &input == axisLineWidth_.get()) return snapSliderValue(proposed);
    return std::round(proposed);
}

bool KRStyleSettings::answersOperation(const std::string& operation) const {
    // Has to cover the same two sources as performOperation, so that an operation reported as
    // known can also be carried out.
    return styleOperations().contains(operation) || DataDrawingCommand::answersOperation(operation);
}

bool KRStyleSettings::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The sheet's own table is tried first; the base class gets the operation only if the table
    // did not perform it.
    return styleOperations().perform(*this, operation, argument) ||
           DataDrawingCommand::performOperation(operation, argument);
}
