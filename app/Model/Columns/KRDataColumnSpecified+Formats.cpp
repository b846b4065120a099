// How a number column shows its cells (as typed, digits, decimals,
// scientific, currency) and the unit conversion that scales the numbers it
// hands out. Formats change only display strings, never the stored text.
#include <clocale>
#include <cmath>
#include <cstring>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Model/Variables/KRVariable.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Turns the tags of the format and currency menus into a formatter object, saves and restores the
// currency choice as a property list, and reacts when a control changes. updateFormatters is the
// centre: it reads the menus and rebuilds the formatter, so the code that changes a tag calls it
// afterwards. The controls made in createForCommandLine must exist before finishConnections fills
// and connects them, and later methods use them without a null check. A change of unit takes
// another path: it drops the scaled numbers and leaves the formatter alone.
const char* currencyNames[] = {nullptr, "Dollar", "Euro", "Pound", "Yen", "Franc"};
}  // namespace

// The three tags share one formatter type and differ only in updateFormatters, where 201 is drawn
// without cents.
bool KRDataColumnSpecified::isCurrencyFormat(int32_t tag) { return tag == 2 || tag == 201 || tag == 202; }

// Maps a unit name to its factor into the base unit of its kind, so 3 km is 3 * 1000 m. The table
// holds the factor alone, not the kind: "m", "kg", "s" and "l" are all 1.
const std::map<std::string, double>& KRDataColumnSpecified::unitsTable() {
    // Lengths in meters, masses in kilograms, times in seconds, volumes in liters.
    static const std::map<std::string, double> table = {
        {"m", 1},        {"km", 1000},     {"cm", 0.01},   {"mm", 0.001},      {"um", 1e-6},      {"nm", 1e-9},
        {"inch", 0.0254}, {"ft", 0.3048},  {"yd", 0.9144}, {"mile", 1609.344}, {"kg", 1},         {"g", 0.001},
        {"mg", 1e-6},    {"lb", 0.45359237}, {"oz", 0.028349523125}, {"s", 1}, {"ms", 0.001},   {"min", 60},
        {"h", 3600},     {"day", 86400},   {"l", 1},       {"ml", 0.001},      {"gal", 3.785411784}};
    return table;
}

void KRDataColumnSpecified::createForCommandLine() {
    AmbrelColumn::createForCommandLine();
    // The starting tags 1 and 10 are the same ones setFormat falls back to when a saved state
    // names no currency format.
    formatSelector_ = std::make_shared<KRMenuInputController>(1);
    currencySelector_ = std::make_shared<KRMenuInputController>(10);
    inputUnit_ = std::make_shared<KRNumberInputController>("");
    outputUnit_ = std::make_shared<KRNumberInputController>("");
    useUnitConversion_ = std::make_shared<KRButtonInputController>(false);
}

void KRDataColumnSpecified::finishConnections() {
    AmbrelColumn::finishConnections();
    formatSelector_->setSharedMenuDescription(numberFormatMenu());
    currencySelector_->setSharedMenuDescription(currencyMenu());
    connectWithName(formatSelector_, "Number Format");
    connectWithName(currencySelector_, "Currency");
    connectWithName(inputUnit_, "Input Unit");
    connectWithName(outputUnit_, "Output Unit");
    connectWithName(useUnitConversion_, "Convert Units");
    inputUnit_->setParameters(unitsTable());
    outputUnit_->setParameters(unitsTable());
}

// Leaves at most one of the two formatters set. Both are cleared first, so a change from currency
// to digits cannot leave the old currency formatter behind.
void KRDataColumnSpecified::updateFormatters() {
    theCurrencyFormater_.reset();
    theNumberFormatter_.reset();
    currencyFormat_ = false;
    int32_t tag = formatSelector_->whichTagSelected();
    if (isCurrencyFormat(tag)) {
        int32_t c = currencySelector_->whichTagSelected();
        // Tag 10 is the menu's entry for no particular currency and becomes type 0; tags 1 to 5
        // pass through unchanged.
        whichCurrency_ = c == 10 ? 0 : c;
        theCurrencyFormater_ = VQCurrencyFormatter::createForCurrencyType(int32_t(whichCurrency_));
        theCurrencyFormater_->setDrawCents(tag != 201);
        theCurrencyFormater_->setDrawCommaBetweenThousands(true);
        // The separator is read at this moment, so a later change of locale or override reaches
        // the currency formatter only at the next updateFormatters.
        theCurrencyFormater_->setDecimalSeparator(std::string(1, decimalSeparator()));
        currencyFormat_ = true;
        return;
    }
    switch (tag) {
        case 12: case 13: case 14: case 18:
            // The digit count is coded in the tag: 12, 13 and 14 give 2, 3 and 4 digits. Tag 18
            // gives 8 by the same subtraction, though it is written out.
            theNumberFormatter_ = VQNumberFormatter::createWithSignificantDigits(tag == 18 ? 8 : tag - 10);
            break;
        case 50: case 51: case 52: case 53:
            // Tags 50 to 53 give 0 to 3 decimals.
            theNumberFormatter_ = VQNumberFormatter::createWithFixedDigitsAfterDecimal(tag - 50);
            break;
        case 102: case 104: case 108: case 115:
            // Tag 102 gives 2 digits and 115 gives 15.
            theNumberFormatter_ = VQNumberFormatter::createWithScientificNotationDigits(tag - 100);
            break;
        default:
            // Any other tag has no formatter, and returning here keeps the two calls below from
            // using a null pointer.
            return;
    }
    theNumberFormatter_->setFancyExponent(true);
    theNumberFormatter_->setUseUnicodeMinus(false);
}

platform::PropertyList KRDataColumnSpecified::formatState() {
    if (!isCurrencyFormat(formatSelector_->whichTagSelected())) return platform::PropertyList();
    platform::PropertyList p = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Currency")}});
    int32_t c = currencySelector_->whichTagSelected();
    // The range check guards the array index and keeps tag 10 out. No "Currency" entry is then
    // written, and setFormat reads its absence back as tag 10.
    if (c >= 1 && c <= 5) p.set("Currency", platform::PropertyList::string(currencyNames[c]));
    return p;
}

void KRDataColumnSpecified::setFormat(const platform::PropertyList& state) {
    const platform::PropertyList* t = state.get("Type");
    bool currency = t && t->asString() == "Currency";
    // The selectors are set through their NoNotification setters, so this method does the
    // follow-up itself: the flag, the currency type, the views and the formatters.
    formatSelector_->setTagNoNotification(currency ? 2 : 1);
    currencyFormat_ = currency;
    int32_t tag = 10;
    if (const platform::PropertyList* c = state.get("Currency"))
        for (int i = 1; i <= 5; ++i)
            if (c->asString() == currencyNames[i]) tag = i;
    currencySelector_->setTagNoNotification(tag);
    whichCurrency_ = tag == 10 ? 0 : tag;
    updateViews();
    updateSerialNumberDataUnchanged();
    updateFormatters();
}

namespace {
const char* const kCellsAreData = "Cells Are Data";
}  // namespace

bool KRDataColumnSpecified::cellsAreDataIn(const platform::PropertyList& description) {
    const platform::PropertyList* data = description.get(kCellsAreData);
    // A missing key or a value that is not a boolean counts as false.
    return data && data->isBoolean() && data->asBool();
}

void KRDataColumnSpecified::writeCellsAreData(platform::PropertyList& description, bool cellsAreData) {
    // The key is written only when true, which loses nothing because cellsAreDataIn reads a
    // missing key as false.
    if (cellsAreData) description.set(kCellsAreData, platform::PropertyList::boolean(true));
}

void KRDataColumnSpecified::setFromPropertyList(const platform::PropertyList& list) {
    AmbrelColumn::setFromPropertyList(list);
    setCellsAreData(cellsAreDataIn(list));
    // Without a "Format" dictionary the selectors keep the tags they have, and the formatters are
    // still rebuilt from them below.
    if (const platform::PropertyList* old = list.get("Format"); old && old->isDictionary()) setFormat(*old);
    updateFormatters();
    updateViews();
}

platform::PropertyList KRDataColumnSpecified::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = AmbrelColumn::propertyListDescription(info);
    writeCellsAreData(p, cellsAreData_);
    return p;
}

void KRDataColumnSpecified::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    KRDataTableLink* t = table();
    // Taken before the branches run, so it tells how the cells were shown when the change arrived.
    bool formatted = currencyFormat_ || theNumberFormatter_;
    if (supplier == formatSelector_.get()) {
        updateViews();
        currencyFormat_ = isCurrencyFormat(formatSelector_->whichTagSelected());
        // The formatter is rebuilt before the redraw below, which therefore meets the new one.
        updateFormatters();
        updateSerialNumberDataUnchanged();
        if (t) t->redrawDataColumn(this);
    } else if (supplier == inputUnit_.get() || supplier == outputUnit_.get()) {
        if (!useUnitConversion_->selected()) return;  // nothing at all, not passed on
        dropScaled();
        updateSerialNumberDataUnchanged();
        if (formatted && isVisible())
            if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    } else if (supplier == currencySelector_.get()) {
        int32_t c = currencySelector_->whichTagSelected();
        whichCurrency_ = c == 10 ? 0 : c;
        updateSerialNumberDataUnchanged();
        updateFormatters();
        if (t) t->redrawDataColumn(this);
    } else if (supplier == useUnitConversion_.get()) {
        dropScaled();
        // The scale goes back to 1 together with the dropped scaled numbers, whether conversion
        // was switched on or off.
        numberScaledBy_ = 1;
        updateViews();
        updateSerialNumberDataUnchanged();
        if (formatted)
            if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    } else if (dynamic_cast<KRParameterController*>(supplier)) {
        recomputeExpressions();
        if (formatSelector_->whichTagSelected() != 1 && t) t->redrawDataColumn(this);
    }
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}

namespace {
// Zero means no override. The function-local static is shared by all number columns.
char& separatorOverride() {
    static char c = 0;
    return c;
}
}  // namespace

// Passing 0 removes the override and returns to the locale's separator.
void KRDataColumnSpecified::setDecimalSeparatorForTesting(char separator) { separatorOverride() = separator; }

char KRDataColumnSpecified::decimalSeparator() {
    if (separatorOverride()) return separatorOverride();
    const char* point = std::localeconv()->decimal_point;
    // Only the first byte of the locale's string is used, and a null or empty string falls back to
    // a point.
    return point && *point ? *point : '.';
}
