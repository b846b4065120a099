/*
 * Sets up the pivot command: it creates the controllers for its settings, registers each under a
 * text key and offers the names for ordering the categories. Creation comes first, in
 * createForCommandLine, which fills the members; finishConnections then gives menus their items,
 * ties lengths to other inputs and passes everything through add. From there a setting is reached
 * either by its member or by its key through setting(), and both lead to the same controller. The
 * row and column sides have identical sets of controllers, told apart by the prefix of their keys.
 */
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"

#include <algorithm>

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Pivot/KRPivotOrder.h"

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

// The tag is the entry chosen at the start, not a position in the menu.
std::shared_ptr<KRMenuInputController> menuAt(int32_t tag) { return std::make_shared<KRMenuInputController>(tag); }
std::shared_ptr<KRMenuInputController> menuAt(int32_t tag, KRMenuDescription items) {
    auto menu = menuAt(tag);
    menu->setSharedMenuDescription(std::move(items));
    return menu;
}
// A selector that accepts text columns too, for the places where texts can be grouped or used as
// labels.
std::shared_ptr<KRColumnSelectorController> textColumns() {
    auto selector = std::make_shared<KRColumnSelectorController>();
    selector->shouldAllowStringColumns();
    return selector;
}
std::shared_ptr<KRColorSelectorController> colorWith(const VQColor& color, int32_t entry) {
    auto input = std::make_shared<KRColorSelectorController>(color);
    input->initialColorPicker(color);
    input->setInitialColorType(entry);
    return input;
}

// The groups of a date column: periods along the time line, or recurring
// places in the calendar.
KRMenuDescription dateOptionMenu() {
    // Built once and reused by both sides. The tags identify the choices and do not follow the
    // order of the menu, so entries may be moved, but changing a tag changes the meaning of a
    // choice.
    static const auto m = KRMenuOf({{"Years", 1}, {"Quarters", 9}, {"Months", 8}, {"Weeks from Sunday", 10},
                                    {"Weeks from Monday", 11}, {"Days", 7}, {"Days, Centered", 20}, {"Hours", 30},
                                    {"Minutes", 40}, KRMenuEntry::separator(), {"Quarter of the Year", 2},
                                    {"Month of the Year", 3}, {"Week of the Year", 12}, {"Day of the Month", 4},
                                    {"Weekday, Sunday First", 13}, {"Weekday, Monday First", 14},
                                    {"Hour of the Day", 5}, {"Morning and Afternoon", 6}});
    return m;
}
// How the month-of-the-year groups are titled: by number, letter or abbreviation.
KRMenuDescription monthTitleMenu() {
    static const auto m = KRMenuOf({{"1, 2, 3, ...", 1}, {"J, F, M, ...", 2}, {"Jan, Feb, Mar, ...", 3}});
    return m;
}
// The fills of the bars and areas (5, 6, 7 and 30 are all the noise fill).
KRMenuDescription fillStyleMenu() {
    static const auto m = KRMenuOf({{"Solid Colors", 1}, {"Gradients", 10}, {"Patterns", 20}, {"Noise", 5},
                                    KRMenuEntry::separator(), {"Color Scheme", 40}});
    return m;
}

// The order matters: finishConnections takes labels at the even positions and numbers at the odd
// ones when it sets the variable types, and the same index selects the box and its variable.
const char* const kClickBoxes[] = {"Overwrite Row Label", "Overwrite Row Number", "Overwrite Column Label",
                                   "Overwrite Column Number"};

}  // namespace

// Numbers count from 1 and wrap after twelve, so 13 gives the first colour again. Adding 12 before
// the second remainder keeps the index in range for 0 and below: n = 0 gives -1, then 11, the last
// entry.
VQColor KRPivotCommand::defaultSeriesColor(int n) {
    static const double table[12][3] = {{0.9, 0.1, 0.11}, {0.21, 0.49, 0.72}, {0.29, 0.69, 0.3}, {0.6, 0.31, 0.64},
                                        {1, 0, 1},        {0, 1, 1},          {1, 0, 0.5},       {0, 1, 0.5},
                                        {0, 0.5, 0},      {0.5, 0, 1},        {0, 0.5, 0},       {0.5, 1, 0}};
    const double* c = table[((n - 1) % 12 + 12) % 12];
    return VQColor::rgb(c[0], c[1], c[2]);
}

// Either list may be missing, so the labels are asked first and the display texts second. With
// neither there are no groups, and the table has no rows or columns of data.
int64_t KRPivotCommand::GroupLists::count() const {
    if (labels) return static_cast<int64_t>(labels->size());
    if (display) return static_cast<int64_t>(display->size());
    return 0;
}

// The controllers are still null after construction; createForCommandLine makes them, and the
// methods that use them without a test rely on that.
KRPivotCommand::KRPivotCommand() = default;
KRPivotCommand::~KRPivotCommand() {
    // A result table held elsewhere must not ask a command that is gone.
    if (panelExists()) disconnectUI();
}

// Creates the controllers of one side without registering them. The prefix is stored here because
// connectSide later builds every key from it.
void KRPivotCommand::createSide(Side& side, const std::string& prefix) {
    side.prefix = prefix;
    side.nothingLabel = std::make_shared<KRTextInputController>("All");
    side.stringOption =
        menuAt(1, KRMenuOf({{"Each Text", 1}, {"Through Label Columns", 2}, {"The Specified Texts", 3}}));
    side.stringColumnLabel = textColumns();
    side.stringColumnDisplay = textColumns();
    side.stringSpecifiedField = std::make_shared<KRTextInputController>("A,B,C");
    // sideProblem depends on these tags: 2 to 4 use numberBinWidth, and 7 uses
    // numberSpecifiedList.
    side.numberOption = menuAt(1, KRMenuOf({{"Automatic", 1}, {"Bins from Multiples", 2},
                                                        {"Bins around Multiples", 3}, {"Logarithmic Bins", 4},
                                                        {"Each Value", 5}, {"Through Label Columns", 6},
                                                        {"The Specified List", 7}}));
    side.numberBinWidth = std::make_shared<KRNumberInputController>("1");
    side.numberColumnLabel = std::make_shared<KRColumnSelectorController>();
    side.numberColumnDisplay = textColumns();
    side.numberSpecifiedList = std::make_shared<KRNumberListInputController>("1,2,3");
    side.dateOption = menuAt(1, dateOptionMenu());
    side.whichMonths = std::make_shared<KRTextInputController>("");
    side.monthDisplay = menuAt(1, monthTitleMenu());
    side.areCategories = std::make_shared<KRButtonInputController>(true);
    // The starting text equals the first name that namesForDynamicMenu offers, so the default is a
    // valid choice for every kind of column.
    side.categoryOrder = std::make_shared<KRDynamicMenuInputController>("Automatic");
}

// Creates the controllers that are kept in members, with their default choices. Most have no menu
// items yet and none has a key until finishConnections runs. The base class goes first.
void KRPivotCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = menuAt(1);
    rows_ = textColumns();
    columns_ = textColumns();
    values_ = textColumns();
    valueType_ = menuAt(1);
    // The defaults depend on the kind of value: rows without a value column are counted (2), and
    // texts start with the number of distinct ones (15).
    countValueType_ = menuAt(2);
    textValueType_ = menuAt(15);
    // The percent sign gets its meaning only in finishConnections, where it is set as a parameter
    // worth 0.01.
    pForPercentile_ = std::make_shared<KRNumberInputController>("50%");
    mask_ = std::make_shared<KRMaskInputController>();
    columnsOrRows_ = menuAt(2);
    createSide(rowSide_, "Row");
    createSide(columnSide_, "Column");
    barType_ = menuAt(1);
    combinedWidth_ = std::make_shared<KRNumberInputController>("0.9");
    betweenBars_ = std::make_shared<KRNumberInputController>("0");
    errorStyle_ = menuAt(2);
    // Box and variable are appended together, so index i belongs to the same pair in both vectors
    // and to entry i of kClickBoxes.
    for (size_t i = 0; i < 4; ++i) {
        clickBoxes_.push_back(std::make_shared<KRButtonInputController>(false));
        clickVariables_.push_back(std::make_shared<KRVariableSelectorController>());
    }
}

// Each setting enters the map for lookup and keys_ for the order of registration. A key must be
// used once only: a second use would replace the controller in the map while keys_ listed the name
// twice.
void KRPivotCommand::add(const std::shared_ptr<KRInputController>& input, const std::string& key) {
    settings_[key] = input;
    keys_.push_back(key);
    connectWithName(input, key);
}

// The keys are the prefix, a space and a fixed name, such as "Row Number Bin Width" and "Column
// Number Bin Width". The prefix alone keeps the two sides apart in the settings.
void KRPivotCommand::connectSide(Side& side) {
    const std::string& p = side.prefix;
    add(side.nothingLabel, p + " Nothing Label");
    add(side.stringOption, p + " String Option");
    add(side.stringColumnLabel, p + " String Column Label");
    add(side.stringColumnDisplay, p + " String Column Display");
    add(side.stringSpecifiedField, p + " String Specified Field");
    add(side.numberOption, p + " Number Option");
    add(side.numberBinWidth, p + " Number Bin Width");
    add(side.numberColumnLabel, p + " Number Column Label");
    add(side.numberColumnDisplay, p + " Number Column Display");
    add(side.numberSpecifiedList, p + " Number Specified List");
    add(side.dateOption, p + " Date Option");
    add(side.whichMonths, p + " Which Months");
    add(side.monthDisplay, p + " Month Display");
    add(side.areCategories, p + " Are Categories");
    add(side.categoryOrder, p + " Category Order");
}

// Needs the members made by createForCommandLine, since it uses them without testing for null. The
// order of the calls to add becomes the order of keys_, and the call to the base class stands at
// the end, when all settings are registered.
void KRPivotCommand::finishConnections() {
    add(rows_, "Rows");
    add(columns_, "Columns");
    add(values_, "Values");
    // The statistics by their tags: of a number or date column, of no column (counts), of a text column.
    static const KRMenuDescription kStatistics = KRMenuOf(
        {{"Sum", 1}, {"Count", 2}, {"Mean", 3}, {"Missing", 4}, {"Minimum", 5}, {"Maximum", 6}, {"Median", 7},
         {"Percentile", 8}, {"Range", 17}, {"Mode", 16}, {"Distinct", 15}, KRMenuEntry::separator(),
         {"Standard Deviation (n)", 9}, {"Standard Deviation (n-1)", 10}, {"Standard Error", 23},
         {"Mean and Deviation (n)", 13}, {"Mean and Deviation (n-1)", 14}, {"Mean and Standard Error", 22},
         {"Skewness", 11}, {"Kurtosis", 12}, KRMenuEntry::separator(), {"Sum, % of Row", 18},
         {"Sum, % of Column", 19}, {"Count, % of Row", 20}, {"Count, % of Column", 21}});
    // The two shorter menus reuse the tags of the full one: Count is 2 and Distinct is 15 wherever
    // they appear. The code that tests valueTypeInForce relies on this.
    static const KRMenuDescription kCounts =
        KRMenuOf({{"Count", 2}, {"Count, % of Row", 20}, {"Count, % of Column", 21}});
    static const KRMenuDescription kTexts = KRMenuOf(
        {{"Count", 2}, {"Missing", 4}, {"Distinct", 15}, {"Count, % of Row", 20}, {"Count, % of Column", 21}});
    valueType_->setSharedMenuDescription(kStatistics);
    add(valueType_, "Value Type");
    countValueType_->setSharedMenuDescription(kCounts);
    add(countValueType_, "Count Value Type");
    textValueType_->setSharedMenuDescription(kTexts);
    add(textValueType_, "Text Value Type");
    // With the sign worth 0.01, the default text "50%" means 0.5, which fits the slider's range of
    // 0 to 1.
    pForPercentile_->setParameters({{"%", 0.01}});
    add(pForPercentile_, "P for Percentile");
    add(mask_, "Mask");
    columnsOrRows_->setSharedMenuDescription(
        KRMenuOf({{"A Series per Row Group", 1}, {"A Series per Column Group", 2}}));
    add(columnsOrRows_, "Columns or Rows");
    connectSide(rowSide_);
    connectSide(columnSide_);

    // Lengths follow the style sheet's line width ("pen").
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    // Creates a length setting, ties "pen" to the main line width when there is a style sheet, and
    // registers it. Tying it to the input instead of copying a number lets the length follow later
    // changes. Outside a drawing the parameter is not set.
    const auto length = [&](const std::string& text, const std::string& key) {
        auto input = std::make_shared<KRNumberInputController>(text);
        if (style) input->setParameterUsingInput("pen", style->mainLineWidth());
        add(input, key);
        return input;
    };
    // A horizontal type is the upright one plus 10, so code that treats both directions alike has
    // to test two tags, as rangeOfSliderFor does with 2 and 12.
    barType_->setSharedMenuDescription(KRMenuOf(
        {{"Grouped Bars", 1}, {"Stacked Bars", 2}, {"Stacked Areas", 3}, KRMenuEntry::separator(),
         {"Grouped Bars, Horizontal", 11}, {"Stacked Bars, Horizontal", 12}, {"Stacked Areas, Horizontal", 13}}));
    add(barType_, "Bar Type");
    add(menuAt(1, fillStyleMenu()), "Style");
    add(std::make_shared<KRLineStyleInputController>(2), "Line Style");
    // Kept in a variable because the line width of the patterns refers to it further down.
    const auto lineWidth = length("pen", "Line Width");
    add(colorWith(VQColor::rgb(0, 0, 0), 1), "Line Color");
    add(combinedWidth_, "Combined Width");
    // Makes "width" usable in this setting, so a gap can be written as a share of the combined
    // width, as in "width/3"; formatValueForInput produces texts of this form.
    betweenBars_->setParameterUsingInput("width", combinedWidth_.get());
    add(betweenBars_, "Between Bars");
    add(menuAt(1, KRCommandMenus::valueLabelFormatMenu()), "Number Formatter");
    add(std::make_shared<KRTextInputController>(""), "Number Suffix");
    auto font = std::make_shared<KRFontInputController>(4);
    font->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    add(font, "Label Font");
    add(menuAt(3, KRCommandMenus::barLabelPlacementMenu()), "Label Placement");
    add(menuAt(1, KRCommandMenus::quarterTurnMenu(true)), "Label Rotation");
    auto labelBackground = colorWith(VQColor::rgb(1, 1, 1), -1);
    // A label can thus be drawn without any background.
    labelBackground->shouldAllowNoColor();
    add(labelBackground, "Label Background");
    add(std::make_shared<KRButtonInputController>(true), "Include in legend");
    errorStyle_->setSharedMenuDescription(KRCommandMenus::barCapsMenu());
    add(errorStyle_, "Error Style");
    add(colorWith(VQColor::rgb(1, 0, 0), 17), "Error Color");
    length("pen", "Error Bar Size");

    // The colour table has twelve entries, so solid colours 13 to 24 start as repeats of 1 to 12.
    // The entry number runs from 18 to 23 and starts over every six colours: n = 7 has 18 again.
    for (int n = 1; n <= 24; ++n)
        add(colorWith(defaultSeriesColor(n), 18 + (n - 1) % 6), "Solid Color " + std::to_string(n));
    for (int n = 1; n <= 12; ++n)
        add(colorWith(defaultSeriesColor(n), 18 + (n - 1) % 6), "Gradient Color " + std::to_string(n));
    add(colorWith(VQColor::rgb(1, 1, 1, 0.5), 0), "Start Gradient Color");
    for (const char* key : {"Row Color Scheme", "Column Color Scheme"}) {
        auto scheme = std::make_shared<KRVariableSelectorController>();
        // An existing ramp can be chosen as well as a scheme, but only a new scheme can be created
        // from here.
        scheme->setAcceptableTypes({"Color Scheme", "Color Ramp"});
        scheme->setCanCreate({"Color Scheme"});
        add(scheme, key);
    }
    // "Color Color Scheme Single" is the key documents store for the column side.
    add(colorWith(VQColor::rgb(0.9, 0.1, 0.11), 18), "Row Color Scheme Single");
    add(colorWith(VQColor::rgb(0.9, 0.1, 0.11), 18), "Color Color Scheme Single");
    auto patternLine = colorWith(VQColor::rgb(0, 0, 0), 100);
    // The line of a pattern may take over another colour; answers() therefore names
    // PassthroughColorFor among the questions this command replies to.
    patternLine->shouldAllowPassThroughColor();
    add(patternLine, "Pattern Line Color");
    for (int n = 1; n <= 6; ++n) add(colorWith(VQColor::rgb(1, 1, 1), 24), "Pattern Background " + std::to_string(n));
    for (int n = 1; n <= 6; ++n) {
        // Pattern n starts with the entry of tag n, so the six patterns differ from each other by
        // default.
        auto type = menuAt(n);
        type->setSharedMenuDescription(KRPatternInputController::sharedMenuDescription());
        add(type, "Pattern Type " + std::to_string(n));
    }
    auto patternWidth = length("same", "Pattern Line Width");
    // By default a pattern's lines are as wide as the outline: "same" is bound to the line width
    // setting itself and follows it when it changes.
    patternWidth->setParameterUsingInput("same", lineWidth.get());
    add(menuAt(2, KRCommandMenus::patternSizeMenu()), "Pattern Size");
    // This one is not made through length because it also takes the named length constants, which
    // are set before it is registered.
    auto patternSize = std::make_shared<KRNumberInputController>("5");
    if (style) patternSize->setParameterUsingInput("pen", style->mainLineWidth());
    patternSize->setParameters(KRCanvasSettings::knownLengthConstants());
    add(patternSize, "Pattern Size Exactly");
    add(menuAt(2, KRCommandMenus::noiseSizeMenu()), "Noise Size");

    const std::set<std::string> labelTypes{"String", "Number"}, numberTypes{"Number"};
    for (size_t i = 0; i < 4; ++i) {
        add(clickBoxes_[i], kClickBoxes[i]);
        // Even positions are the label boxes, whose variable may hold a text or a number. Odd
        // positions store a position in the order of groups and accept numbers only.
        clickVariables_[i]->setAcceptableTypes(i % 2 == 0 ? labelTypes : numberTypes);
        add(clickVariables_[i], std::string(kClickBoxes[i]) + " Variable");
    }
    KRDrawingCommand::finishConnections();
}

// Returns null for an unknown key, so callers test the result or pass it through dynamic_cast. The
// pointer is borrowed: settings_ keeps the controller alive.
KRInputController* KRPivotCommand::setting(const std::string& key) const {
    const auto it = settings_.find(key);
    return it == settings_.end() ? nullptr : it->second.get();
}

// A negative index means that no column is given and leaves that selector as it is. The views are
// adjusted once, after all three selections are in place.
void KRPivotCommand::setRowColumnColumnColumnValueColumn(int64_t row, int64_t column, int64_t value) {
    if (row >= 0) rows_->setStartingSelection(row);
    if (column >= 0) columns_->setStartingSelection(column);
    if (value >= 0) values_->setStartingSelection(value);
    adjustViews();
}

// Adds the questions that this class answers itself to those of the base class. A new reply method
// for another question needs its entry here too.
bool KRPivotCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::NamesForDynamicMenu || question == KROwnerQuestion::PassthroughColorFor ||
           question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           question == KROwnerQuestion::FormatValue || KRDrawingCommand::answers(question);
}

// Builds the order choices for the menu of one side. An empty result tells the caller that the
// menu is not one of the two handled here.
std::optional<std::vector<std::string>> KRPivotCommand::namesForDynamicMenu(KRDynamicMenuInputController& input) {
    const bool rows = &input == rowSide_.categoryOrder.get();
    if (!rows && &input != columnSide_.categoryOrder.get()) return std::nullopt;
    std::vector<std::string> names{"Automatic"};
    const KRColumnLink* column = (rows ? rows_ : columns_)->selectedColumn();
    // Only text groups can be reordered by choice; number and date columns offer just the
    // automatic order.
    if (!column || !column->isStringColumn()) return names;
    // The lists read below must match the present columns, so the structure is brought up to date
    // first. It comes after the early returns, which do not need it.
    updateMatrixStructure();
    // Rows are ordered by their values in a column group and columns by those in a row group, so
    // the labels offered come from the opposite side.
    const GroupLists& other = rows ? columnLists_ : rowLists_;
    const std::vector<std::string> labels = other.labels ? *other.labels : other.display.value_or(std::vector<std::string>{});
    names.emplace_back();
    // With no group or a single one on the other side, naming it would add nothing, so just the
    // two directions are offered.
    if (labels.size() < 2) {
        names.insert(names.end(), {"Increasing", "Decreasing"});
        return names;
    }
    const int32_t tag = statisticTag();
    // An order over all groups is offered only for Sum, Count, Missing, Minimum, Maximum and
    // Range. For other statistics, such as a mean, the user has to pick one group to order by.
    if (tag == 1 || tag == 2 || tag == 4 || tag == 5 || tag == 6 || tag == 17) names.insert(names.end(), {"Increasing", "Decreasing", ""});
    constexpr size_t kMostLabels = 100;
    // The limit holds for each direction: 250 labels give the first 100 with an up arrow and the
    // same 100 with a down arrow. Labels after the hundredth cannot be chosen here.
    const size_t shown = std::min(labels.size(), kMostLabels);
    // The arrow is part of the name itself, so a choice carries both the direction and the label
    // of the group.
    for (size_t i = 0; i < shown; ++i) names.push_back(std::string(KRPivotOrder::kUpArrow) + labels[i]);
    names.emplace_back();
    for (size_t i = 0; i < shown; ++i) names.push_back(std::string(KRPivotOrder::kDownArrow) + labels[i]);
    return names;
}
