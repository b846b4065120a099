/*
 * Fills the columns of a JSON table group from UTF-8 string lists, as numbers, texts or dates, and
 * lets copies of them paste as ordinary columns. The group's texts enter through replaceUTF8Bytes,
 * which drops a list equal to the last one and passes a new one to the kind's take(). What take()
 * returns decides whether the serial number, the clients and the table view are updated. A column
 * that needs its texts goes the other way first, through askGroup to the table group around it.
 * The date kind also adds the controls of its settings to the panel.
 */
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSON.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/Model/Columns/Database/KRDatabaseColumnLink.h"
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONTable.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Utilities/VQUTF8StringList.h"

using platform::PropertyList;

namespace {

// A copy pastes as an ordinary column of the kind.
PropertyList ordinary(PropertyList copy, const std::string& type) {
    // The type changes first; the source column's name then goes from "Properties", if the copy
    // has any, because an ordinary column reads no source column.
    KRDatabaseColumnLink::makeOrdinary(copy, type);
    if (PropertyList* p = copy.get("Properties")) p->remove("JSON Column Name");
    return copy;
}

}  // namespace

void KRJSONColumnSupport::askGroup(AmbrelColumn& column) {
    // The search starts at the parent and goes outward. The column clears needToReloadContent_
    // before it comes here, so reading the column while the group answers does not ask again.
    for (AmbrelColumn* group = column.parentGroup(); group; group = group->parentGroup())
        if (auto* table = dynamic_cast<KRDataColumnJSONTable*>(group)) {
            table->sendDataTo(column);
            // Stopping here keeps a table group further out from overwriting the texts of the
            // nearest one.
            return;
        }
}

bool KRJSONColumnSupport::sameBytes(const AmbrelColumn::Bytes& a, const AmbrelColumn::Bytes& b) {
    // For the pointers this means the same object, or none on both sides, so a column that had no
    // texts and again gets none counts as unchanged.
    if (a == b) return true;
    // With one side missing the answer is false. The lengths must be compared before the bytes,
    // since std::equal reads as many bytes from b as a has.
    return a && b && a->length() == b->length() &&
           std::equal(a->constCharPointer(), a->constCharPointer() + a->length(), b->constCharPointer());
}

// ---- numbers ----

std::shared_ptr<KRDataColumnJSONNumber> KRDataColumnJSONNumber::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnJSONNumber>(document);
}

// The whole text must be one number: " 12 " gives 12 and "1e3" gives 1000, while "12 kg" and "1,5"
// give none. A number too large for a double, such as "1e999", comes back as infinity and still
// counts as read.
std::optional<double> KRDataColumnJSONNumber::parse(const char* text) {
    char* end = nullptr;
    // strtod reads by the C locale, whatever the user's locale is.
    const double value = std::strtod(text, &end);
    // strtod leaves end at the start when it converts nothing, which covers empty and blank rows.
    // Without this test they would pass as 0.
    if (end == text) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Anything left after the trailing blanks makes the row no number, so "3 4" is not read as 3.
    if (*end != '\0') return std::nullopt;
    return value;
}

// Reads each row in place and builds values and mask side by side. The texts "1" and "x" give the
// values 1 and NaN with the mask 1, 0. False tells replaceUTF8Bytes to leave the serial number,
// the clients and the view alone; by then it has already stored the new bytes and set the red dot.
bool KRDataColumnJSONNumber::take(const Bytes& bytes) {
    std::vector<double> values;
    std::vector<char> mask;
    if (bytes) {
        const Offsets offsets = VQUTF8StringList::computeOffsetsFromUTF8Stream(bytes);
        // The list holds one offset more than there are rows, the last one marking the end.
        // Without offsets there are no rows.
        const int64_t rows = offsets ? offsets->length() - 1 : 0;
        const char* base = bytes->constCharPointer();
        for (int64_t r = 0; r < rows; ++r) {
            // parse needs no length, because a zero byte ends each row's text.
            const auto value = parse(base + offsets->valueAtIndex(uint64_t(r)));
            // A row that cannot be read keeps its place as NaN, so later rows do not move up
            // against the group's other columns.
            values.push_back(value.value_or(NAN));
            mask.push_back(value ? 1 : 0);
        }
    }
    // The same numbers (bit for bit, so NaN rows match) change nothing.
    if (numberVersion() && count() == int64_t(values.size()) &&
        (values.empty() || std::memcmp(numberVersion()->constDoublePointer(), values.data(),
                                       values.size() * sizeof(double)) == 0))
        return false;
    // Values and mask are replaced together and have the same length. Without texts both are
    // empty, which clears the rows shown before.
    overwriteDataMask(krcol::numbersFrom(values), krcol::bytesFrom(mask.data(), int64_t(mask.size())));
    return true;
}

// The base class builds the copy first; ordinary() then works on the finished list, here and in
// the copy for selected rows.
PropertyList KRDataColumnJSONNumber::versionForCopy() {
    PropertyList copy = KRDataColumnBinary::versionForCopy();
    return ordinary(std::move(copy), "Binary");
}

PropertyList KRDataColumnJSONNumber::versionForCopyForRows(const KRIndexSet& rows) {
    PropertyList copy = KRDataColumnBinary::versionForCopyForRows(rows);
    return ordinary(std::move(copy), "Binary");
}

// ---- texts ----

std::shared_ptr<KRDataColumnJSONText> KRDataColumnJSONText::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnJSONText>(document);
}

// Returns true in every case: replaceUTF8Bytes has already turned away equal bytes, so a list that
// gets here differs from the last one.
bool KRDataColumnJSONText::take(const Bytes& bytes) {
    if (!bytes) {
        // Losing the source column must also remove the old rows, so an empty list replaces them.
        const Strings none;
        replaceData(&none);
        return true;
    }
    replaceDataWithUTF8Offsets(bytes, VQUTF8StringList::computeOffsetsFromUTF8Stream(bytes), true);
    return true;
}

PropertyList KRDataColumnJSONText::versionForCopy() {
    PropertyList copy = KRDataColumnString::versionForCopy();
    return ordinary(std::move(copy), "String");
}

PropertyList KRDataColumnJSONText::versionForCopyForRows(const KRIndexSet& rows) {
    PropertyList copy = KRDataColumnString::versionForCopyForRows(rows);
    return ordinary(std::move(copy), "String");
}

// ---- dates ----

std::shared_ptr<KRDataColumnJSONDate> KRDataColumnJSONDate::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnJSONDate>(document);
}

// Works as for texts: the rows go in as strings, and the date column they are handed to does the
// reading. Missing texts empty the column.
bool KRDataColumnJSONDate::take(const Bytes& bytes) {
    if (!bytes) {
        const Strings none;
        replaceData(&none);
        return true;
    }
    replaceDataWithUTF8Offsets(bytes, VQUTF8StringList::computeOffsetsFromUTF8Stream(bytes));
    return true;
}

PropertyList KRDataColumnJSONDate::versionForCopy() {
    PropertyList copy = KRDataColumnDate::versionForCopy();
    return ordinary(std::move(copy), "Date");
}

PropertyList KRDataColumnJSONDate::versionForCopyForRows(const KRIndexSet& rows) {
    PropertyList copy = KRDataColumnDate::versionForCopyForRows(rows);
    return ordinary(std::move(copy), "Date");
}

// The titles of the two menus whose tags say what they mean; the others keep
// their tags as the date settings define them.
namespace {
// Keeps each tag with its title, since the tag and not the position identifies an entry: "ICU
// Output" is the fourteenth display but has tag 40.
KRMenuDescription jsonDateMenu(const std::vector<std::pair<const char*, int32_t>>& items) {
    auto entries = std::make_shared<std::vector<KRMenuEntry>>();
    for (const auto& [title, tag] : items) entries->push_back({std::string(title), tag});
    return entries;
}
}  // namespace

// Stacks the controls 24 points apart, the pop-ups first and the text fields below.
// loadSettingsView passes 28 as top and uses the result as the height of the view; with all ten
// pop-ups and five fields that is 28 + 15 * 24 = 388.
double KRDataColumnJSONDate::addPanelInputs(platform::View& inputs, double top) {
    // Both menus are built once, on the first call, and shared by the date columns after that.
    static const KRMenuDescription dateTypes =
        jsonDateMenu({{"Date and time", 1}, {"ICU format", 2}, {"No year", 3}, {"ICU format, no year", 4},
                      {"Time of day", 5}, {"Time since", 6}});
    static const KRMenuDescription displays = jsonDateMenu(
        {{"As read", 1}, {"yyyy/M/d", 2}, {"yyyy/M", 3}, {"M/d", 4}, {"d/M", 5}, {"yyyy/M/d H:mm", 6},
         {"yyyy/M/d H:mm:ss", 7}, {"M/d H:mm:ss", 8}, {"d/M H:mm:ss", 9}, {"d MMMM 'yy", 10}, {"MMMM d 'yy", 11},
         {"d MMMM", 12}, {"MMMM d", 13}, {"ICU Output", 40}});
    // Each loading of the panel makes new controls, so those of an earlier panel must not stay
    // findable by name.
    controls_.clear();
    double y = top;
    for (const char* name : {"Date Type", "Full Format Date", "Full Format Time", "Full Format ICU Time Zone",
                             "Fixed Year Date", "Fixed Year Time", "No Date Time", "Time Since Unit", "Localization",
                             "Display Format"}) {
        KRMenuInputController* m = menu(name);
        // A setting without a controller gets no control and leaves no gap, as y moves on only
        // after a control is added.
        if (!m) continue;
        // The shared titles have to be set before copyMenuItemsInto, which fills the pop-up from
        // the controller's menu.
        if (std::string(name) == "Date Type") m->setSharedMenuDescription(dateTypes);
        if (std::string(name) == "Display Format") m->setSharedMenuDescription(displays);
        auto popUp = std::make_shared<platform::PopUpButton>();
        popUp->setFrame({8, y, 200, 20});
        m->copyMenuItemsInto(*popUp->menu());
        inputs.addSubview(popUp);
        m->connectPopUpMenu(popUp);
        controls_[name] = popUp;
        y += 24;
    }
    for (const char* name : {"Full Format ICU", "Fixed Year", "Fixed Year ICU String", "Fixed Year for ICU", "ICU Output"}) {
        KRTextInputController* t = text(name);
        if (!t) continue;
        auto field = std::make_shared<platform::TextField>();
        field->setFrame({8, y, 200, 20});
        inputs.addSubview(field);
        t->connectField(field);
        controls_[name] = field;
        y += 24;
    }
    return y;
}

std::shared_ptr<platform::View> KRDataColumnJSONDate::settingControl(const std::string& name) const {
    // Looking up with find adds no entry for an unknown name. The result is also null before the
    // panel is loaded.
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}
