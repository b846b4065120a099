// The post-processing steps and column descriptions of the value kinds.
#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser_PostProcess.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"

using platform::PropertyList;

namespace {

PropertyList withType(PropertyList info, const char* type) {
    info.set("Type", PropertyList::string(type));
    return info;
}

}  // namespace

// "Change" and "Converter" fill two separate slots of the parser, so either can be used without
// the other. Tag 1, the default, and unknown tags leave their slot as it is.
void DataDocumentTable_ImportNumber::addSteps(DataDocumentTable_Parser& parser) const {
    // "Decimal" is kept with the entry, but the clean-up always reads a point.
    switch (tag("Change", 1)) {
        case 2: parser.setProcessor(DataDocumentTable_PostProcess_Number::createWithDecimalIsPeriod(true)); break;
        case 3: parser.setProcessor(std::make_shared<DataDocumentTable_PostProcess_ConvertFromHex>()); break;
        default: break;
    }
    switch (tag("Converter", 1)) {
        case 2: parser.setSecondProcessor(DataDocumentTable_PostProcess_Unit::createWithScale(text("Unit"))); break;
        case 3: parser.setSecondProcessor(DataDocumentTable_PostProcess_Time::create()); break;
        case 4: parser.setSecondProcessor(DataDocumentTable_PostProcess_Degrees::create()); break;
        case 5: {
            double scale = number("Scale by");
            // A scale that reads as NaN counts as 1, since multiplying by NaN would turn every
            // value into NaN.
            parser.setSecondProcessor(DataDocumentTable_PostProcess_ScaleBy::createWithScale(std::isnan(scale) ? 1 : scale));
            break;
        }
        default: break;
    }
}

PropertyList DataDocumentTable_ImportNumber::columnInformation() const {
    return withType(DataDocumentTable_ImportEntry::columnInformation(), "Ascii");
}

// The count of characters used tells a real 0 from a text without a number: "0" gives 0, while
// "abc" uses none and gives NaN. Text after the number is not checked.
double DataDocumentTable_ImportNumber::convertToDoubleNumber(const std::string& text) {
    int64_t used = 0;
    double v = ImportText::leadingNumber(text, &used);
    return used > 0 ? v : std::nan("");
}

void DataDocumentTable_ImportText::addSteps(DataDocumentTable_Parser& parser) const {
    if (tag("Change", 1) == 5) parser.setProcessor(DataDocumentTable_PostProcess_Name::create());
    // The name step is already set by now, so this and the later returns leave out just the
    // mapping.
    if (!flag("Map Strings", false)) return;
    const PropertyList* mapping = settings().get("Mapping");
    if (!mapping) return;
    KRStringMappingTable table;
    table.setFromPropertyList(*mapping);
    // With no keys nothing could match, and the missing fallback would empty every text, so no
    // mapping step is added.
    if (table.keyStringList().empty()) return;
    // No fallback: a text that matches no key becomes empty.
    parser.setSecondProcessor(
        DataDocumentTable_PostProcess_Map::createWithMatchValuesFallBack(table.keyStringList(), table.valueStringList(), nullptr));
}

PropertyList DataDocumentTable_ImportText::columnInformation() const {
    return withType(DataDocumentTable_ImportEntry::columnInformation(), "String");
}

// The cached column was built from the old settings; without the reset, conversions would go on
// using the old format.
void DataDocumentTable_ImportDate::setFromPropertyList(const PropertyList& value) {
    DataDocumentTable_ImportValueEntry::setFromPropertyList(value);
    dateColumn_.reset();
}

// Built on first use and then shared by the converter, the conversion of single texts and the
// format selection, until the settings change. A "Settings" value that is not a dictionary is
// treated as absent.
std::shared_ptr<KRDataColumnDate> DataDocumentTable_ImportDate::dateColumn() const {
    if (!dateColumn_) {
        const PropertyList* format = settings().get("Settings");
        dateColumn_ = KRDataColumnDate::createFromListForDocument({}, nullptr,
                                                                 format && format->isDictionary() ? format : nullptr);
    }
    return dateColumn_;
}

std::shared_ptr<const KRDateStringToNumber> DataDocumentTable_ImportDate::dateToNumberConverter() const {
    return dateColumn()->converter();
}

double DataDocumentTable_ImportDate::convertToDoubleNumber(const std::string& text) const {
    return dateColumn()->timeInSecondsFromString(text);
}

void DataDocumentTable_ImportDate::addSteps(DataDocumentTable_Parser& parser) const {
    // Every parser may run on a thread of its own (one per file of an import).
    auto converter = dateToNumberConverter();
    // A column without a converter passes null on to the parser.
    parser.setDateConverter(converter ? converter->copyIfFallback() : nullptr);
}

PropertyList DataDocumentTable_ImportDate::columnInformation() const {
    PropertyList info = withType(DataDocumentTable_ImportEntry::columnInformation(), "Date");
    const PropertyList* format = settings().get("Settings");
    // The description always carries a dictionary under "Settings", an empty one when the entry
    // has no usable format, whereas dateColumn passes null in that case.
    info.set("Settings", format && format->isDictionary() ? *format : PropertyList::dictionary());
    return info;
}
