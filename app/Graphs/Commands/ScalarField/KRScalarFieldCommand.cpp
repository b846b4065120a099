// The settings of the scalar field command, its stored form with the older
// keys converted, its reaction to changed settings and its cache levels.
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"

#include <cmath>

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRVariableColumn.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Stored names of the four section states. Their order must match the flags arrays in propertyList
// and fillFromPropertyListDataFile, which pair them by index; a swapped entry would open the wrong
// section after loading.
const char* const kOpenKeys[4] = {"Coloring Open", "Grid Open", "Values Open", "Contouring Open"};

// Shared by the contour lines and the grid lines, so both offer the same choices in their line
// style.
std::shared_ptr<KRLineStyleInputController> lineWithTopEntry() {
    auto style = std::make_shared<KRLineStyleInputController>(2);
    style->setTopIsNoLine(false);
    return style;
}

// Gives the fallback both for a missing entry and for one that is not a number, so the conversion
// of older forms needs no separate type checks.
int64_t integerEntry(const platform::PropertyList& list, const char* key, int64_t fallback) {
    const platform::PropertyList* entry = list.get(key);
    return entry && entry->isNumber() ? entry->asInteger(fallback) : fallback;
}
// Where a node's value is written: left of it, centred on it or right of
// it, each above, level with or below the node.
KRMenuDescription valueAlignmentMenu() {
    // Built once and shared by all commands. The tags are what placementFor reads, so a new entry
    // needs a case there too; otherwise it would be placed right and above.
    static const auto m = KRMenuOf({{"Left, Above", 4}, {"Left", 5}, {"Left, Below", 6}, KRMenuEntry::separator(),
                                    {"Centered, Above", 7}, {"Centered", 8}, {"Centered, Below", 9},
                                    KRMenuEntry::separator(), {"Right, Above", 10}, {"Right", 11},
                                    {"Right, Below", 12}});
    return m;
}
}  // namespace

// The settings are given their controllers by createForCommandLine, not here.
KRScalarFieldCommand::KRScalarFieldCommand() = default;
KRScalarFieldCommand::~KRScalarFieldCommand() = default;

std::string KRScalarFieldCommand::rowTitle() const {
    // The title names the selected value, and symbols are substituted in the finished string, so
    // those in the column's name are covered too.
    return VQDrawingText::substituteSymbols(titleOfKind("Scalar Field", {{"of", {value_.get()}}}));
}

// Builds the list on the first call and returns the same object from then on. finishConnections
// turns it into the menu shared by the contour font and the values font, both of which start at
// tag 4, "Label".
const platform::PropertyList& KRScalarFieldCommand::fontStyleMenu() {
    static const platform::PropertyList menu = [] {
        platform::PropertyList items = platform::PropertyList::array();
        auto entry = [&](int tag, const char* title) {
            platform::PropertyList item = platform::PropertyList::dictionary();
            item.set("Tag", platform::PropertyList::integer(tag));
            item.set("Title", platform::PropertyList::string(title));
            items.push(std::move(item));
        };
        entry(1, "Main");
        entry(2, "X/Y Title");
        entry(3, "Axis");
        entry(4, "Label");
        entry(5, "Local");
        // An entry with neither tag nor title, which sets "Specify..." apart from the named
        // styles.
        items.push(platform::PropertyList::dictionary());
        entry(10, "Specify...");
        return items;
    }();
    return menu;
}

// Gives each setting its controller and starting value, after the base class has made its own. It
// has to run before finishConnections, which uses these pointers without testing them. A new field
// shows its colouring alone: grid, values and contouring start switched off.
void KRScalarFieldCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    layout_ = std::make_shared<KRMenuInputController>(kLayoutColumnLists);
    colVsRow_ = std::make_shared<KRMenuInputController>(1);
    uniformOrigin_ = std::make_shared<KRPointInputController>("0,0");
    uniformSize_ = std::make_shared<KRPointInputController>("100,100");
    uniformStep_ = std::make_shared<KRNumberListInputController>("1");
    interpolationOption_ = std::make_shared<KRMenuInputController>(1);
    refineGrid_ = std::make_shared<KRButtonInputController>(false);
    contourValueOption_ = std::make_shared<KRMenuInputController>(1);
    contourValuesColumn_ = std::make_shared<KRColumnSelectorController>();
    contourValuesList_ = std::make_shared<KRNumberListInputController>("");
    contourValueStride_ = std::make_shared<KRNumberInputController>("1");
    contourLineStyle_ = lineWithTopEntry();
    contourFont_ = std::make_shared<KRFontInputController>(4);
    // On for a new command, whereas convertOldPropertyList writes 0 into older stored forms that
    // lack the key.
    cubicBeforeContouring_ = std::make_shared<KRButtonInputController>(true);
    contourDrawValuesTextOption_ = std::make_shared<KRMenuInputController>(1);
    contourDrawValuesTextStride_ = std::make_shared<KRNumberInputController>("2");
    // Entered with a unit, which is why finishConnections connects it as a length measure and not
    // as a plain number.
    contourLabelSpacing_ = std::make_shared<KRNumberInputController>("4cm");
    contourValueFormatter_ = std::make_shared<KRMenuInputController>(14);
    contourValueFormatString_ = std::make_shared<KRTextInputController>("0.#");
    contourValueWidth_ = std::make_shared<KRNumberInputController>("1");
    contourValueBorderColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1, 1));
    includeColoring_ = std::make_shared<KRButtonInputController>(true);
    includeGrid_ = std::make_shared<KRButtonInputController>(false);
    includeValues_ = std::make_shared<KRButtonInputController>(false);
    includeContouring_ = std::make_shared<KRButtonInputController>(false);
    gridLineStyle_ = lineWithTopEntry();
    valuesFont_ = std::make_shared<KRFontInputController>(4);
    valueOffset_ = std::make_shared<KRPointInputController>("0,0");
    // Tag 8 is "Centered", so a new field writes each number right on its node.
    valueAlignment_ = std::make_shared<KRMenuInputController>(8);
    valueFormatterOption_ = std::make_shared<KRMenuInputController>(14);
    valueFormatterPrefix_ = std::make_shared<KRTextInputController>("");
    valueFormatterSuffix_ = std::make_shared<KRTextInputController>("");
    // Takes effect only when the formatter option is tag 1000; numberFormatter ignores it for
    // other tags.
    valueFormatterString_ = std::make_shared<KRTextInputController>("0.#");
    // Together with the opaque white below, this gives the numbers a border from the start, which
    // keeps them readable on the colours.
    valueBorderWidth_ = std::make_shared<KRNumberInputController>("1");
    valueBorderColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1, 1));
    // Segment 1 is "Always", for this part and the three after it.
    displayColoring_ = std::make_shared<KRSegmentedInputController>(1);
    displayIncludeGrid_ = std::make_shared<KRSegmentedInputController>(1);
    displayIncludeValues_ = std::make_shared<KRSegmentedInputController>(1);
    displayIncludeContouring_ = std::make_shared<KRSegmentedInputController>(1);
    x_ = std::make_shared<KRColumnSelectorController>();
    xOrder_ = std::make_shared<KRColumnSelectorController>();
    y_ = std::make_shared<KRColumnSelectorController>();
    yOrder_ = std::make_shared<KRColumnSelectorController>();
    xList_ = std::make_shared<KRColumnSelectorController>();
    yList_ = std::make_shared<KRColumnSelectorController>();
    xyListType_ = std::make_shared<KRMenuInputController>(1);
    value_ = std::make_shared<KRColumnSelectorController>();
    mask_ = std::make_shared<KRMaskInputController>();
    ramp_ = std::make_shared<KRVariableSelectorController>();
    predefinedRamp_ = std::make_shared<KRMenuInputController>(1);
    // The names minV and maxV recur in finishConnections, which allows them as parameters, and in
    // defaultStringForRange. All three places have to agree.
    predefinedRampRange_ = std::make_shared<KRRangeInputController>("minV,maxV");
    colorMap_ = std::make_shared<KRColorMapInputController>();
}

// Gives each controller its menu or limits and connects it under a name. The names double as keys
// of the stored form, as convertOldPropertyList shows with "Layout" and "Col Vs Row", so renaming
// one would cut the setting off from stored documents.
void KRScalarFieldCommand::finishConnections() {
    static const KRMenuDescription fontMenu = KRMenuDescriptionFromPropertyList(fontStyleMenu());
    // The tags 2 to 5 are left out because older stored forms used them for other layouts;
    // convertOldPropertyList turns them into 6 and 7. Reusing one of them for a new layout would
    // make stored fields change when loaded.
    layout_->setSharedMenuDescription(
        KRMenuOf({{"X, Y and Value Columns", 1}, {"Uniform Grid", 6}, {"X and Y Lists", 7},
                  {"Scattered Points", kLayoutScattered}}));
    connectWithName(layout_, "Layout");
    colVsRow_->setSharedMenuDescription(KRMenuOf({{"Rows First", 1}, {"Columns First", 2}}));
    connectWithName(colVsRow_, "Col Vs Row");
    connectWithName(uniformOrigin_, "Uniform Origin");
    connectWithName(uniformSize_, "Uniform Size");
    uniformStep_->setMinNumberMaxNumber(1, 2);
    // The name is a key like the others and has to stay letter for letter as it is, or stored
    // steps would no longer be found.
    connectWithName(uniformStep_, "Unifor Step");
    // The tags do not rise with the quality: "Medium" is 4 and "High" is 3. Code has to compare
    // for a certain tag and never for greater or less.
    interpolationOption_->setSharedMenuDescription(
        KRMenuOf({{"None", 1}, {"Low", 2}, {"Medium", 4}, {"High", 3}}));
    connectWithName(interpolationOption_, "Interpolation Option");
    connectWithName(refineGrid_, "Refine Grid");
    // clearContoursIfLevelsChanged tests tags 2, 3 and 4 to tell which setting the levels come
    // from, and convertOldPropertyList writes 1, 2 or 3 for older forms.
    contourValueOption_->setSharedMenuDescription(
        KRMenuOf({{"Automatic", 1}, {"From the List", 2}, {"From a Column", 3}, {"By the Stride", 4}}));
    connectWithName(contourValueOption_, "Contour Value Option");
    connectWithName(contourValuesColumn_, "Contour Values Column");
    connectWithName(contourValuesList_, "Contour Values List");
    connectWithName(contourValueStride_, "Contour Value Stride");
    connectWithName(contourLineStyle_, "Contour Line Style");
    // The default tag is the one the controller was created with; change both together.
    contourFont_->setDefaultTagMenuDescription(4, fontMenu);
    connectWithName(contourFont_, "Contour Font");
    connectWithName(cubicBeforeContouring_, "Cubic Before Contouring");
    contourDrawValuesTextOption_->setSharedMenuDescription(
        KRMenuOf({{"No Labels", 1}, {"Every Contour", 2}, {"Every n-th Contour", 3}}));
    connectWithName(contourDrawValuesTextOption_, "Contour Draw Values Text Option");
    connectWithName(contourDrawValuesTextStride_, "Contour Draw Values Text Stride");
    connectLengthMeasureWithName(contourLabelSpacing_, "Contour Label Spacing");
    // The values' formatter below gets the same menu, so the two kinds of number offer the same
    // formats.
    contourValueFormatter_->setSharedMenuDescription(KRCommandMenus::meshValueFormatMenu());
    connectWithName(contourValueFormatter_, "Contour Value Formatter");
    connectWithName(contourValueFormatString_, "Contour Value Format String");
    connectWithName(contourValueWidth_, "Contour Value Width");
    connectWithName(contourValueBorderColor_, "Contour Value Border Color");
    connectWithName(includeColoring_, "Include Coloring");
    connectWithName(includeGrid_, "Include Grid");
    connectWithName(includeValues_, "Include Values");
    connectWithName(includeContouring_, "Include Contouring");
    connectWithName(gridLineStyle_, "Grid Line Style");
    valuesFont_->setDefaultTagMenuDescription(4, fontMenu);
    connectWithName(valuesFont_, "Values Font");
    connectWithName(valueOffset_, "Value Offset");
    valueAlignment_->setSharedMenuDescription(valueAlignmentMenu());
    connectWithName(valueAlignment_, "Value Alignment");
    valueFormatterOption_->setSharedMenuDescription(KRCommandMenus::meshValueFormatMenu());
    connectWithName(valueFormatterOption_, "Value Formatter Option");
    connectWithName(valueFormatterPrefix_, "Value Formatter Prefix");
    connectWithName(valueFormatterSuffix_, "Value Formatter Suffix");
    connectWithName(valueFormatterString_, "Value Formatter String");
    connectWithName(valueBorderWidth_, "Value Border Width");
    connectWithName(valueBorderColor_, "Value Border Color");
    // Where each part is drawn: everywhere, only outside Magnify boxes, only inside them.
    for (KRSegmentedInputController* display : {displayColoring_.get(), displayIncludeGrid_.get(),
                                                displayIncludeValues_.get(), displayIncludeContouring_.get()})
        display->setSegments({{"Always", 1}, {"Not in Magnify", 2}, {"In Magnify", 3}});
    connectWithName(displayColoring_, "Display Coloring");
    connectWithName(displayIncludeGrid_, "Display Include Grid");
    connectWithName(displayIncludeValues_, "Display Include Values");
    connectWithName(displayIncludeContouring_, "Display Include Contouring");
    // X and Y may be text columns, for which the order columns come into play. The scattered
    // layout needs numbers and reports text columns as an error in updateGridScattered.
    x_->shouldAllowStringColumns();
    connectWithName(x_, "X");
    connectWithName(xOrder_, "X Order");
    y_->shouldAllowStringColumns();
    connectWithName(y_, "Y");
    connectWithName(yOrder_, "Y Order");
    connectWithName(xList_, "X List");
    connectWithName(yList_, "Y List");
    // With type 2 the "Uniform Size" setting also counts in the layout with X and Y lists;
    // changeIsIgnored relies on this tag.
    xyListType_->setSharedMenuDescription(
        KRMenuOf({{"One per Column and Row", 1}, {"Sized by Uniform Size", 2}}));
    connectWithName(xyListType_, "XY List Type");
    // Lets variables be offered beside the data columns; columnSelectorAllowVariableReason then
    // narrows them to meshes.
    value_->shouldAllowVariableColumns();
    connectWithName(value_, "Value");
    connectWithName(mask_, "Mask");
    // A discrete colour map can be chosen too; it draws no colour image,
    // which the command's error explanation says.
    ramp_->setAcceptableTypes({"Color Ramp", "Color Map - Discrete"});
    // Narrower than the acceptable types: a discrete map can be picked in this selector, but only
    // a colour ramp can be created from it.
    ramp_->setCanCreate({"Color Ramp"});
    connectWithName(ramp_, "Ramp");
    predefinedRamp_->setSharedMenuDescription(predefinedRampMenu());
    connectWithName(predefinedRamp_, "Predefined Ramp");
    predefinedRampRange_->allowParameter("minV");
    predefinedRampRange_->allowParameter("maxV");
    connectWithName(predefinedRampRange_, "Predefined Ramp Range");
    // The field's own pop-up for its colour map: the predefined ramp first,
    // then the document's colour maps and the item that makes a new one.
    auto maps = std::make_shared<platform::PopUpButton>();
    maps->addItemWithTitle("Predefined Ramp", KRColorMapInputController::kGray);
    maps->addItemWithTitle("New Discrete Color Map", KRColorMapInputController::kAddDiscreteMap);
    colorMap_->setMenu(maps);
    connectWithName(colorMap_, "Color Map");
    // The base class comes last here, once the settings above are connected, while in
    // createForCommandLine it comes first.
    KRDrawingCommand::finishConnections();
}

// Names the questions this class takes on itself and leaves the rest to the base class. The list
// has to stay in step with the overrides of the matching callbacks, such as rangeOfSliderFor and
// defaultStringForRange.
bool KRScalarFieldCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           question == KROwnerQuestion::ColumnSelectorAllowColumn ||
           question == KROwnerQuestion::ColumnSelectorAllowVariable ||
           question == KROwnerQuestion::DefaultStringForRange || question == KROwnerQuestion::ContainerToDraw ||
           KRDrawingCommand::answers(question);
}

// Tells the settings apart by the address of their controller, as the other callbacks do. The
// limits are those of the slider: border widths from 0 to 5, the label stride from 1 to 10 and the
// label spacing from 10 to 300.
VQBoundingRange KRScalarFieldCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == valueBorderWidth_.get() || &input == contourValueWidth_.get()) return VQBoundingRangeCreate(0, 5);
    if (&input == contourDrawValuesTextStride_.get()) return VQBoundingRangeCreate(1, 10);
    if (&input == contourLabelSpacing_.get()) return VQBoundingRangeCreate(10, 300);
    return KRDrawingCommand::rangeOfSliderFor(input);
}

// Snaps what the slider proposes. Border widths go in halves, so 1.3 becomes 1.5 and 1.2 becomes
// 1, and anything under 0.1 becomes 0, which computeValues takes as no border. The label stride
// and the label spacing go to whole numbers.
double KRScalarFieldCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                 const VQBoundingRange& range, double proposed) {
    if (&input == valueBorderWidth_.get() || &input == contourValueWidth_.get())
        return proposed < 0.1 ? 0 : std::round(2 * proposed) / 2;
    if (&input == contourDrawValuesTextStride_.get() || &input == contourLabelSpacing_.get()) return std::round(proposed);
    return KRDrawingCommand::valueForSliderForRangeProposedValue(input, range, proposed);
}

// Has a say only for the two order selectors. There 1 accepts a text column and 0 refuses a number
// column, with the reason filled in; for other selectors it returns -1 and leaves reason
// untouched.
int32_t KRScalarFieldCommand::columnSelectorAllowColumnReason(KRColumnSelectorController& selector,
                                                              KRColumnLink& column, std::string& reason) {
    if (&selector != xOrder_.get() && &selector != yOrder_.get()) return -1;
    if (column.isStringColumn()) return 1;
    reason = "Has to be a text column";
    return 0;
}

// Accepts a variable only if the value selector asks and the type is "Mesh". Any other selector,
// another type or a column that is not a variable is refused with the same reason.
bool KRScalarFieldCommand::columnSelectorAllowVariableReason(KRColumnSelectorController& selector,
                                                             KRColumnLink& column, std::string& reason) {
    auto* variable = dynamic_cast<KRVariableColumn*>(&column);
    if (&selector == value_.get() && variable && variable->variableType() == "Mesh") return true;
    reason = "Has to be a mesh";
    return false;
}

// Only the ramp range has a default. Another input gets an empty string, and a message is posted
// so that the call does not pass unnoticed.
std::string KRScalarFieldCommand::defaultStringForRange(KRRangeInputController& input) {
    if (&input == predefinedRampRange_.get()) return "minV,maxV";
    VQMessageCenter::addMessage("No default range for this setting");
    return "";
}

std::shared_ptr<platform::Menu> KRScalarFieldCommand::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    // With automatic enabling off, the items keep the state they are given here.
    menu->setAutoenablesItems(false);
    // The action strings here and in the next item are matched literally by performAction, colon
    // included; a string unknown there falls through to the base class.
    menu->addItem(platform::MenuItem::createWithAction("Add Color Ramp", this, "createColorRampCommand:"));
    menu->addItem(platform::MenuItem::createWithAction("Extract All Contour Data", this, "appendContourColumns:"));
    menu->addItem(platform::MenuItem::separatorItem());
    commonEndToContextMenu(*menu);
    return menu;
}

// Handles the two actions of the gear menu and the section toggles, in that order, and passes
// whatever it does not know to the base class.
void KRScalarFieldCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "createColorRampCommand:") createColorRampCommand();
    else if (action == "appendContourColumns:") appendContourColumns();
    else if (const std::optional<Section> section = sectionOfToggleAction(action)) {
        // A button brings the new state with it, so the section follows the button. Any other
        // sender carries no state, and the section is simply flipped.
        auto* button = dynamic_cast<platform::Button*>(&sender);
        toggleSection(*section, button ? button->state() == platform::Button::kOn : !sectionOpen(*section));
    } else KRDrawingCommand::performAction(action, sender);
}

// ---- stored form ----

platform::PropertyList KRScalarFieldCommand::propertyList(const platform::PropertyList& saveInformation) {
    // The open states are plain members and not connected settings, so they are added to the base
    // class's list by hand.
    platform::PropertyList list = KRDrawingCommand::propertyList(saveInformation);
    // Keys can only be set in a dictionary; another kind of list is handed back as the base class
    // made it.
    if (!list.isDictionary()) return list;
    const bool flags[4] = {coloringOpen_, gridOpen_, valuesOpen_, contouringOpen_};
    for (int k = 0; k < 4; ++k) list.set(kOpenKeys[k], platform::PropertyList::boolean(flags[k]));
    return list;
}

// Works on a copy and takes its decisions from the stored form, so no step sees what an earlier
// one has written. A list without older keys or gaps comes back unchanged.
platform::PropertyList KRScalarFieldCommand::convertOldPropertyList(const platform::PropertyList& stored) {
    platform::PropertyList list = stored;
    const int64_t oldLayout = integerEntry(stored, "Layout", 0);
    // Each older layout combined a kind of grid with a reading order: 2 and 3 become lists (7), 4
    // and 5 a uniform grid (6), the even ones rows first and the odd ones columns first. Layout 3,
    // for example, becomes 7 with "Col Vs Row" 2. A missing layout reads as 0 and is left alone.
    if (oldLayout >= 2 && oldLayout <= 5) {
        static const int kLayout[4] = {7, 7, 6, 6};
        static const int kColVsRow[4] = {1, 2, 1, 2};
        list.set("Layout", platform::PropertyList::integer(kLayout[oldLayout - 2]));
        list.set("Col Vs Row", platform::PropertyList::integer(kColVsRow[oldLayout - 2]));
    }
    // The older switch becomes a menu tag: 1 turns into 2, "Every Contour", and any other content
    // into 1, "No Labels".
    if (stored.contains("Contour Draw Values"))
        list.set("Contour Draw Values Text Option",
                 platform::PropertyList::integer(integerEntry(stored, "Contour Draw Values", 0) == 1 ? 2 : 1));
    // Both keys must be absent before the smoothing is switched off. A form with the format string
    // but without this key is left as it is.
    if (!stored.contains("Cubic Before Contouring") && !stored.contains("Contour Value Format String"))
        list.set("Cubic Before Contouring", platform::PropertyList::integer(0));
    if (!stored.contains("Contour Value Option")) {
        // Reads as off when the key is missing or is not a number.
        const bool contouring = integerEntry(stored, "Include Contouring", 0) != 0;
        // The older form stored the column as a number, negative for none.
        const bool column = integerEntry(stored, "Contour Values Column", -1) >= 0;
        const platform::PropertyList* values = stored.get("Contour Values List");
        const bool listGiven = values && values->isString() && !values->asString().empty();
        // A column goes before a list. Without a column, contouring that is switched on gives 2
        // even if no list was stored, so such a field does not turn to automatic levels; only with
        // contouring off and no list does it get 1.
        const int option = column ? 3 : (contouring || listGiven ? 2 : 1);
        list.set("Contour Value Option", platform::PropertyList::integer(option));
    }
    return list;
}

// Loads a stored form in a fixed order: convert, let the base class read, restore the section
// states, then drop the caches. Input that is not a dictionary leaves the command as it was.
void KRScalarFieldCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) return;
    // Has to come before the base class reads, as the conversion supplies the current keys and
    // tags.
    const platform::PropertyList list = convertOldPropertyList(stored);
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    bool* flags[4] = {&coloringOpen_, &gridOpen_, &valuesOpen_, &contouringOpen_};
    for (int k = 0; k < 4; ++k) {
        // A missing key closes the section, whatever its state was before loading.
        const platform::PropertyList* entry = list.get(kOpenKeys[k]);
        *flags[k] = entry && entry->asBool(false);
    }
    // Done after the settings are read, since whatever was computed before belongs to the previous
    // ones. resetCache does not mark the icon, so that follows separately.
    resetCache();
    markIconChanged();
}

// ---- changes ----

// Settings of a part that is not drawn change nothing that shows.
bool KRScalarFieldCommand::changeIsIgnored(KRDependencyBase* supplier) const {
    // Compares the supplier with the controllers by address. A true result makes
    // entryChangedAlreadySentFor return at once, so a setting belongs here only if nothing drawn
    // or computed depends on it in the present state.
    if (supplier == gridLineStyle_.get() && !includeGrid_->selected()) return true;
    if ((supplier == valuesFont_.get() || supplier == valueFormatterPrefix_.get() ||
         supplier == valueFormatterSuffix_.get() || supplier == valueFormatterString_.get()) &&
        !includeValues_->selected())
        return true;
    // The contour settings without influence while contouring is off. The line style is not among
    // them; entryChangedAlreadySentFor tests for contouring itself before it lets that setting
    // mark the icon.
    const KRDependencyBase* contourSettings[] = {
        contourFont_.get(),          contourValuesList_.get(),     contourValueStride_.get(),
        contourDrawValuesTextOption_.get(), contourValueOption_.get(), contourLabelSpacing_.get(),
        contourValueFormatter_.get(), contourValueFormatString_.get(), contourValueWidth_.get(),
        contourValueBorderColor_.get(), contourDrawValuesTextStride_.get()};
    if (!includeContouring_->selected())
        for (const KRDependencyBase* setting : contourSettings)
            if (supplier == setting) return true;
    const int32_t layoutTag = layout_->whichTagSelected();
    if ((supplier == x_.get() || supplier == y_.get()) && layoutTag != kLayoutColumnLists) return true;
    if ((supplier == xList_.get() || supplier == yList_.get()) && layoutTag != kLayoutCoordinateLists) return true;
    // The size counts in two layouts: always in the uniform one, and in the one with lists only
    // under list type 2. With lists and type 1 a change to it is ignored.
    if (supplier == uniformSize_.get()) {
        if (layoutTag == kLayoutCoordinateLists) return xyListType_->whichTagSelected() != 2;
        return layoutTag != kLayoutUniform;
    }
    if ((supplier == uniformOrigin_.get() || supplier == uniformStep_.get()) && layoutTag != kLayoutUniform)
        return true;
    return false;
}

// Drops the contours only if the change touches the source of the levels now in use. An edit to
// the list counts under option 2, for example, but not under option 4.
void KRScalarFieldCommand::clearContoursIfLevelsChanged(KRDependencyBase* supplier) {
    const int32_t option = contourValueOption_->whichTagSelected();
    // Levels by the stride also depend on the colour settings, so a new ramp, colour map or ramp
    // range counts under option 4. The predefined range matters there only as long as no ramp
    // variable is selected.
    if (supplier == contourValueOption_.get() || (supplier == contourValuesColumn_.get() && option == 3) ||
        (supplier == contourValuesList_.get() && option == 2) ||
        (supplier == contourValueStride_.get() && option == 4) || (supplier == ramp_.get() && option == 4) ||
        (supplier == colorMap_.get() && option == 4) ||
        (supplier == predefinedRampRange_.get() && option == 4 && !ramp_->variable()))
        clearContours();
}

// Handles a changed setting in steps: ignore it if it has no effect, drop outdated caches, mark
// the icon, then let the base class and the dependents know. The caches go first so that a
// dependent asking at once does not get contours of the old settings.
void KRScalarFieldCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (changeIsIgnored(supplier)) return;
    if (supplier == includeContouring_.get() || supplier == includeColoring_.get() ||
        (supplier == contourLineStyle_.get() && includeContouring_->selected()))
        markIconChanged();
    // This option reaches further up than the level settings: the mesh goes as well as the
    // contours, while the grid is kept.
    if (supplier == cubicBeforeContouring_.get()) {
        clearContours();
        clearMesh();
    }
    clearContoursIfLevelsChanged(supplier);
    // The order column matters only for a text column; with numbers in X or Y a change to it does
    // not touch the icon.
    if ((supplier == xOrder_.get() && x_->selectedColumn() && x_->selectedColumn()->isStringColumn()) ||
        (supplier == yOrder_.get() && y_->selectedColumn() && y_->selectedColumn()->isStringColumn()))
        markIconChanged();
    // Settings that alter the look of the field as a whole. A new setting of this kind has to be
    // added here, or the icon would keep showing the old state.
    const KRDependencyBase* shaping[] = {x_.get(), y_.get(), xList_.get(), yList_.get(), uniformSize_.get(),
                                         uniformOrigin_.get(), uniformStep_.get(), ramp_.get(),
                                         interpolationOption_.get(), predefinedRamp_.get(), value_.get(),
                                         layout_.get(), predefinedRampRange_.get(), mask_.get(), colorMap_.get()};
    for (const KRDependencyBase* setting : shaping)
        if (supplier == setting) markIconChanged();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    // Reports the command itself as changed, after the base class has dealt with the setting.
    entryChanged(this);
}

// ---- cache levels ----

void KRScalarFieldCommand::clearContours() {
    cache_.contours = KRScalarFieldContourCache{};
    // The pointer is tested because the controller exists only after createForCommandLine. The
    // icon is marked only if contours are shown in it.
    if (includeContouring_ && includeContouring_->selected()) markIconChanged();
}

// The contours are computed from the mesh, so they may not outlive it.
void KRScalarFieldCommand::clearMesh() {
    cache_.mesh = KRScalarFieldMeshCache{};
    clearContours();
}

void KRScalarFieldCommand::clearGridCache() {
    // The node counts stay, as the stored form of the grid keys does.
    const int64_t xCount = cache_.grid.xCount, yCount = cache_.grid.yCount;
    // The serial numbers of the scattered points go too, which is why updateGridScattered stores
    // the new ones after this call and not before.
    cache_.grid = KRScalarFieldGridCache{};
    cache_.grid.xCount = xCount;
    cache_.grid.yCount = yCount;
    clearMesh();
}

// Goes further than clearGridCache: the node counts are lost too, and the cached bitmap versions
// are dropped, so the next drawing starts from nothing.
void KRScalarFieldCommand::resetCache() {
    cache_ = KRScalarFieldCache{};
    cachedBitmapVersion_.reset();
    cachedBitmapVersionInput_.reset();
}
