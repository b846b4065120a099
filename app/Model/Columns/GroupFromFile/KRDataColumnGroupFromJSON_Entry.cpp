/*
 * Holds one output column of a JSON import: where its values lie, how they are read and how they
 * are saved. Path and type come from setters, from a saved list or from guessType, which runs a
 * text parser over sample rows. The date settings are named inputs from which a converter is built
 * and cached until a flag is cleared. A run gathers its rows in the parser attached to the entry;
 * the guess, the preview and the data file read from that one slot, so attaching another parser
 * drops the rows of the one before. Name and path errors are kept apart and shown as one text.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"

#include <algorithm>
#include <cmath>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_ParserBlock.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Utilities/VQUTF8StringList.h"

namespace {
enum class Setting { Menu, Text, Number, Date };
// The name is the key under which the input is connected, so it must match the strings that
// applyDateFormat and buildConverter look up.
struct DateSetting {
    const char* name;
    Setting kind;
    const char* initial;  // the text of a text or number setting
};
// In the order they are made and connected.
const DateSetting kDateSettings[] = {
    {"Date Type", Setting::Menu, ""},          {"Full Format Date", Setting::Menu, ""},
    {"Full Format Time", Setting::Menu, ""},   {"Full Format ICU", Setting::Text, ""},
    {"Full Format ICU Time Zone", Setting::Menu, ""}, {"Full Format ICU Time Zone Value", Setting::Number, "GMT"},
    {"Fixed Year Date", Setting::Menu, ""},    {"Fixed Year Time", Setting::Menu, ""},
    {"Fixed Year", Setting::Text, "2008"},     {"Fixed Year ICU String", Setting::Text, ""},
    {"Fixed Year for ICU", Setting::Text, ""}, {"No Date Time", Setting::Menu, ""},
    {"No Date Day", Setting::Date, ""},        {"Time Since Unit", Setting::Menu, ""},
    {"Time Since Day", Setting::Date, ""},     {"Localization", Setting::Menu, ""},
};

// The date settings of a detected format, without undo.
void applyDateFormat(KRDataColumnGroupFromJSON_Entry& entry, const KRDataColumnDate::FormatEntry& format) {
    // Before createDateEntries has run, dateSetting gives null, the cast stays null and the tag is
    // dropped without a report.
    auto setTag = [&entry](const char* name, int64_t tag) {
        if (auto* m = dynamic_cast<KRMenuInputController*>(entry.dateSetting(name))) m->setTagRecordUndo(int32_t(tag), false);
    };
    if (format.type == "Full") {
        // The "Date Type" tags set here (1, 2, 3 and 5) are the cases buildConverter switches on,
        // so both must change together. A format type not named here leaves the settings as they
        // are.
        setTag("Date Type", 1), setTag("Full Format Date", format.date), setTag("Full Format Time", format.time);
    } else if (format.type == "ICU") {
        setTag("Date Type", 2);
        if (auto* t = dynamic_cast<KRTextInputController*>(entry.dateSetting("Full Format ICU")))
            t->setStringValueRecordUndo(format.icuString, false);
    } else if (format.type == "Fixed Year") {
        setTag("Date Type", 3), setTag("Fixed Year Date", format.date), setTag("Fixed Year Time", format.time);
    } else if (format.type == "Fixed Day") {
        // Only the time format is known from the texts; the day stays whatever the "No Date Day"
        // input holds.
        setTag("Date Type", 5), setTag("No Date Time", format.time);
    }
}

// The static array lives as long as the program, so steps() can return a reference even when the
// entry has no path.
const platform::PropertyList::Array& emptySteps() {
    static const platform::PropertyList::Array none;
    return none;
}
}  // namespace

KRDataColumnGroupFromJSON_Entry::Ptr KRDataColumnGroupFromJSON_Entry::initFor(KRInputController* parent) {
    // The constructor is private, so std::make_shared could not call it.
    Ptr entry(new KRDataColumnGroupFromJSON_Entry());
    entry->parent_ = parent;
    entry->name_ = std::make_shared<KRTextInputController>("");
    entry->connectWithName(entry->name_, "Name");
    return entry;
}

// Defined here because the header only forward declares the parser class, and the unique_ptr needs
// the full type to delete it.
KRDataColumnGroupFromJSON_Entry::~KRDataColumnGroupFromJSON_Entry() = default;

const platform::PropertyList::Array& KRDataColumnGroupFromJSON_Entry::steps() const {
    return reference_.isArray() ? reference_.asArray() : emptySteps();
}

void KRDataColumnGroupFromJSON_Entry::setReference(const platform::PropertyList& path) {
    // Anything but an array becomes an empty path, which also empties the column name below.
    reference_ = path.isArray() ? path : platform::PropertyList::array();
    std::string last;
    // A path ending in {"Type": "Value", "Name": "price"} names the column "price". A last step
    // without a text name gives an empty name, which setNameValidity then reports.
    if (!steps().empty())
        if (const platform::PropertyList* n = steps().back().get("Name"); n && n->isString()) last = n->asString();
    // This replaces a name that was set before, so a caller that wants its own name must set it
    // after the path.
    name_->setStringValueRecordUndo(last, false);
    if (rowView_) rowView_->pathField->setStringValue(description());
}

std::string KRDataColumnGroupFromJSON_Entry::description() const {
    return KRDataColumnGroupFromJSON_Extracter::createStringFromPath(reference_);
}

std::string KRDataColumnGroupFromJSON_Entry::columnName() const { return name_->stringValue(); }

void KRDataColumnGroupFromJSON_Entry::setColumnNameRecordUndo(const std::string& name, bool recordUndo) {
    name_->setStringValueRecordUndo(name, recordUndo);
}

void KRDataColumnGroupFromJSON_Entry::setEntryType(int32_t type) {
    entryType_ = type;
    // The date settings are not removed when the type changes away from date, so changing back
    // finds the earlier choices.
    if (type == kDate) createDateEntries();
    updateRowImage();
}

// ---- date settings --------------------------------------------------------------------------

void KRDataColumnGroupFromJSON_Entry::createDateEntries() {
    // A second pass would connect new inputs under the same names and lose what the first ones
    // hold.
    if (hasDateEntries_) return;
    hasDateEntries_ = true;
    for (const DateSetting& s : kDateSettings) {
        KRInputController::Ptr input;
        switch (s.kind) {
            case Setting::Menu: input = std::make_shared<KRMenuInputController>(1); break;
            case Setting::Text: input = std::make_shared<KRTextInputController>(s.initial); break;
            case Setting::Number: {
                auto number = std::make_shared<KRNumberInputController>(s.initial);
                number->setParameters(KRDataColumnDate::timeConstants());
                input = number;
                break;
            }
            case Setting::Date: input = std::make_shared<KRDateInputController>(0); break;
        }
        connectWithName(input, s.name);
    }
}

KRInputController* KRDataColumnGroupFromJSON_Entry::dateSetting(const std::string& name) const {
    return hasDateEntries_ ? objectWithName(name) : nullptr;
}

int32_t KRDataColumnGroupFromJSON_Entry::dateTag(const std::string& name) const {
    auto* menu = dynamic_cast<KRMenuInputController*>(dateSetting(name));
    // Without a menu the answer is 1, so "Date Type" then means a full date rather than an invalid
    // type.
    return menu ? menu->whichTagSelected() : 1;
}

std::string KRDataColumnGroupFromJSON_Entry::dateText(const std::string& name) const {
    auto* text = dynamic_cast<KRTextInputController*>(dateSetting(name));
    return text ? text->stringValue() : std::string();
}

KRDateStringToNumber::Ptr KRDataColumnGroupFromJSON_Entry::converter() {
    if (!converterUpToDate_) {
        cachedConverter_ = buildConverter();
        // Set even when no converter came out, so the failure is reported once per build and not
        // again for each preview row that asks.
        converterUpToDate_ = true;
        if (!cachedConverter_) VQMessageCenter::seriousErrorMessage("Should not happen (date 1)");
    }
    return cachedConverter_;
}

KRDateStringToNumber::Ptr KRDataColumnGroupFromJSON_Entry::buildConverter() {
    // converter() can be called on an entry that never was a date; the settings must exist before
    // they are read.
    createDateEntries();
    const int64_t localization = dateTag("Localization");
    switch (dateTag("Date Type")) {
        case 1:
            return KRDataColumnDate::converterForFullDateDayTagTimeTagLocalization(
                dateTag("Full Format Date"), dateTag("Full Format Time"), localization);
        case 2: {
            // In seconds. It stays 0 for a time zone tag that has no case below.
            double shift = 0;
            switch (dateTag("Full Format ICU Time Zone")) {
                case 100: {
                    auto* value = dynamic_cast<KRNumberInputController*>(dateSetting("Full Format ICU Time Zone Value"));
                    // A missing input or an unreadable number becomes NAN, which the next line
                    // turns into no shift. A value of 5.5 hours gives 19800 seconds.
                    const double hours = value ? value->number().value_or(NAN) : NAN;
                    shift = std::isfinite(hours) ? hours * 3600 : 0;
                    break;
                }
                // Whole hours west: -5 * 3600 here, then -6, -7 and -8 hours. The shift is the
                // same for each date of the column, whatever the season.
                case 2: shift = -18000; break;
                case 3: shift = -21600; break;
                case 4: shift = -25200; break;
                case 5: shift = -28800; break;
                default: break;
            }
            return KRDateStringToNumber::createWithFormatStringLocalizationShift(dateText("Full Format ICU"),
                                                                                 localization, shift);
        }
        case 3: {
            // The fixed year is appended to every text before it is read.
            const auto f = KRDataColumnDate::formatterForFixedYearDateDayTagTimeTag(dateTag("Fixed Year Date"),
                                                                                    dateTag("Fixed Year Time"));
            // With the initial year, "Mar 5" is read as "Mar 5 2008"; the space keeps the year
            // apart from the text.
            return KRDateStringToNumberFallback::createForFormatterAppend(KRMakeDateFormatter(f.pattern(), localization),
                                                                          " " + dateText("Fixed Year"));
        }
        case 4:
            // Pattern and text are extended alike: "dd/MM" becomes "dd/MM yyyy", and "05/03" with
            // the year 2020 becomes "05/03 2020". Changing one side alone would make the texts
            // stop matching.
            return KRDateStringToNumberFallback::createForFormatterAppend(
                KRMakeDateFormatter(dateText("Fixed Year ICU String") + " yyyy", localization),
                " " + dateText("Fixed Year for ICU"));
        case 6: {
            auto* since = dynamic_cast<KRDateInputController*>(dateSetting("Time Since Day"));
            // The selected tag is itself the scale, not an index into a list of units.
            return KRDateStringToNumberFromExpression::createWithScaleShift(double(dateTag("Time Since Unit")),
                                                                            since ? since->timeInSeconds() : 0);
        }
        case 5: {
            auto* day = dynamic_cast<KRDateInputController*>(dateSetting("No Date Day"));
            return KRDataColumnDate::converterForFixedYearAndDayDateTimeTagShiftLocalization(
                dateTag("No Date Time"), day ? day->timeInSeconds() : 0, localization);
        }
        default:
            return nullptr;
    }
}

void KRDataColumnGroupFromJSON_Entry::guessType(const platform::PropertyList& object) {
    // Rows are gathered as plain text whatever the current type is, since the type is what is
    // being looked for. This replaces a parser that was attached.
    setStoredParser(std::make_unique<KRDataColumnGroupFromJSON_ParserString>());
    auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries({this});
    if (tree) tree->runParserCap(&object, kGuessRows);
    // The cast is unchecked and relies on the run leaving the parser attached above in its slot.
    // The texts are held in a local list, so the parser can go right after.
    auto texts = static_cast<KRDataColumnGroupFromJSON_ParserString*>(storedParser_.get())->stringList()->listOfStrings();
    storedParser_.reset();
    const auto passing = std::count_if(texts.begin(), texts.end(),
                                       [](const std::string& t) { return json_values::stringIsANumber(t); });
    // More than half must be numbers: 3 of 4, or 3 of 5. Empty texts count in the total. With no
    // rows 0 > 0 fails, and the entry ends up as text.
    if (int64_t(passing) > int64_t(texts.size()) / 2) {
        entryType_ = kNumber;
        return;
    }
    std::vector<std::string> nonEmpty;
    // Blank rows are left out, so a date column with gaps is judged by its filled rows.
    for (auto& t : texts)
        if (!t.empty()) nonEmpty.push_back(t);
    const auto formats = nonEmpty.empty() ? std::vector<KRDataColumnDate::FormatEntry>()
                                          : KRDataColumnDate::formatsThatWorkFor(nonEmpty, false);
    if (formats.empty()) {
        entryType_ = kText;
        return;
    }
    const KRDataColumnDate::FormatEntry* best = &formats.front();
    for (const auto& f : formats)
        if (f.info.worked > best->info.worked) best = &f;
    // The type comes first because it creates the inputs applyDateFormat writes to; on a new entry
    // the other order would lose the format.
    setEntryType(kDate);
    applyDateFormat(*this, *best);
    // Cleared last, since an earlier converter may have been built from the settings just
    // replaced.
    converterUpToDate_ = false;
}

// ---- runs -------------------------------------------------------------------------------------

void KRDataColumnGroupFromJSON_Entry::setStoredParserBasedOnType() {
    // The converter is fetched now, so the date settings must be final before this call. A type
    // that is neither date nor number is gathered as text.
    if (entryType_ == kDate)
        storedParser_ = std::make_unique<KRDataColumnGroupFromJSON_Date>(converter());
    else if (entryType_ == kNumber)
        storedParser_ = std::make_unique<KRDataColumnGroupFromJSON_Number>();
    else
        storedParser_ = std::make_unique<KRDataColumnGroupFromJSON_ParserString>();
}

void KRDataColumnGroupFromJSON_Entry::setStoredParser(std::unique_ptr<KRDataColumnGroupFromJSON_Parser> parser) {
    storedParser_ = std::move(parser);
}

std::unique_ptr<KRDataColumnGroupFromJSON_Parser> KRDataColumnGroupFromJSON_Entry::takeStoredParser() {
    // The move leaves the slot empty; saveIntoDataFileWithName then writes the name alone.
    return std::move(storedParser_);
}

bool KRDataColumnGroupFromJSON_Entry::hasPrefix(const platform::PropertyList::Array& prefix) const {
    const auto& mine = steps();
    // The size test must come first, as it keeps std::equal from reading past the end of a shorter
    // path. An empty prefix fits every path.
    return prefix.size() <= mine.size() && std::equal(prefix.begin(), prefix.end(), mine.begin());
}

bool KRDataColumnGroupFromJSON_Entry::valueIsInsideArray(const platform::PropertyList::Array& prefix) const {
    if (!hasPrefix(prefix)) return false;
    // A path equal to a non-empty prefix names the array itself, not a value in it.
    if (!prefix.empty() && steps().size() <= prefix.size()) return false;
    // Arrays within the prefix do not count. For the prefix "{} : [rows]", the path "{} : [rows] :
    // {} : price" passes, while "{} : [rows] : {} : [tags]" fails for its second array.
    return std::none_of(steps().begin() + std::ptrdiff_t(prefix.size()), steps().end(), [](const platform::PropertyList& s) {
        const platform::PropertyList* t = s.get("Type");
        return t && t->isString() && t->asString() == "Array";
    });
}

void KRDataColumnGroupFromJSON_Entry::setPreviewFromParser() {
    auto* texts = dynamic_cast<KRDataColumnGroupFromJSON_ParserString*>(storedParser_.get());
    // The list is shared, so it outlives the parser dropped below. A number or date parser leaves
    // no preview.
    preview_ = texts ? texts->stringList() : nullptr;
    storedParser_.reset();
}

int64_t KRDataColumnGroupFromJSON_Entry::previewRows() const { return preview_ ? preview_->count() : 0; }

std::string KRDataColumnGroupFromJSON_Entry::entryAtRow(int64_t row) const {
    // A row out of range and a blank row both give an empty text; previewRows tells them apart.
    if (!preview_ || row < 0 || row >= preview_->count()) return "";
    return std::string(preview_->viewAtIndex(row));
}

bool KRDataColumnGroupFromJSON_Entry::previewRowFailsType(int64_t row) {
    if (entryType_ == kText || row < 0 || row >= previewRows()) return false;
    const std::string text = entryAtRow(row);
    if (entryType_ == kNumber) return !json_values::stringIsANumber(text);
    auto c = converter();
    // A non-finite result is how a failed conversion shows. Without a converter every row of a
    // date column fails.
    return !c || !std::isfinite(c->convertFromString(text));
}

void KRDataColumnGroupFromJSON_Entry::setNameValidity(const std::vector<std::string>& earlierNames) {
    const std::string name = columnName();
    // Tested before the duplicates, so two unnamed columns both read as empty. Of two columns
    // named "a", only the later one gets the duplicate error, since the caller passes just the
    // names before this one.
    if (name.empty())
        nameError_ = "Name is empty";
    else if (std::find(earlierNames.begin(), earlierNames.end(), name) != earlierNames.end())
        nameError_ = "This name is already used, this column will not be imported";
    else
        nameError_.reset();
    showError();
}

void KRDataColumnGroupFromJSON_Entry::setPathFound(bool found) {
    if (found)
        pathError_.reset();
    else
        pathError_ = "This path finds no value in the file, its column will be empty";
    showError();
}

bool KRDataColumnGroupFromJSON_Entry::previewFindsValues() const {
    for (int64_t row = 0; row < previewRows(); ++row)
        if (!entryAtRow(row).empty()) return true;
    return false;
}

void KRDataColumnGroupFromJSON_Entry::showError() {
    // The name error hides the path error without erasing it, so once the name is mended the path
    // error appears.
    errorString_ = nameError_ ? nameError_ : pathError_;
    if (errorString_)
        addRedDot();
    else
        removeRedDot();
}

void KRDataColumnGroupFromJSON_Entry::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Only a change of the name input concerns the editor. An entry without a parent passes the
    // cast as null, and the base handles the change in either case.
    if (supplier && supplier == name_.get())
        if (auto* editor = dynamic_cast<KRDataColumnGroup_ParsePropertyList*>(parent_)) editor->entryWasRenamed(*this);
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

// ---- saving -----------------------------------------------------------------------------------

platform::PropertyList KRDataColumnGroupFromJSON_Entry::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = KRInputController::propertyList(context);
    // An empty path is left out, and setFromPropertyList then fills in its placeholder step.
    if (!steps().empty()) list.set("Path", reference_);
    list.set("Entry Type", platform::PropertyList::integer(entryType_));
    return list;
}

void KRDataColumnGroupFromJSON_Entry::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    const platform::PropertyList* type = value.get("Entry Type");
    // Clamped while still 64 bits wide, so a huge number cannot wrap into a valid type: 7 becomes
    // 2 and -1 becomes 0. A missing or non-numeric type means number.
    entryType_ = type && (type->isNumber() || type->isBoolean()) ? int32_t(std::clamp<int64_t>(type->asInteger(), 0, 2)) : kNumber;
    // The date inputs must exist before the base reads the saved settings, or there would be
    // nothing to put them into.
    if (entryType_ == kDate) createDateEntries();
    KRInputController::setFromPropertyList(value);
    converterUpToDate_ = false;
    const platform::PropertyList* path = value.get("Path");
    if (path && path->isArray()) {
        // Assigned directly, because setReference would write the last step's name over the column
        // name just restored.
        reference_ = *path;
    } else {
        // A placeholder that shows as nothing and extracts nothing.
        platform::PropertyList step = platform::PropertyList::dictionary();
        step.set("Type", platform::PropertyList::string("unknown"));
        reference_ = platform::PropertyList::array({step});
    }
}

std::string KRDataColumnGroupFromJSON_Entry::typeName() const {
    return entryType_ == kText ? "Text" : entryType_ == kDate ? "Date" : "Number";
}

bool KRDataColumnGroupFromJSON_Entry::saveTableDefinitionWithName(VQDataStorage& file, const std::string& prefix) const {
    // The keys are the prefix plus one letter: "C1" gives "C1N" and "C1T". A failed name write
    // skips the type.
    return file.writeString(columnName(), prefix + "N") && file.writeString(typeName(), prefix + "T");
}

bool KRDataColumnGroupFromJSON_Entry::saveIntoDataFileWithName(VQDataStorage& file, const std::string& prefix) const {
    if (!file.writeString(columnName(), prefix + "N")) return false;
    // Without an attached parser the column has no values to write, and this still counts as
    // success.
    return storedParser_ ? storedParser_->saveIntoDataFileWithName(file, prefix + "V") : true;
}
