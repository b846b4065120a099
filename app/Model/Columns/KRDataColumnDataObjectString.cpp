/*
 * Holds a list of texts taken from a data source and answers column queries by reading them as
 * numbers, plain text or dates, as the Column Type menu says. Date queries go to the date column
 * base, Text has no values, and Number fills a value array and a mask that are reused until the
 * serial number moves. Validity, cell colours and the unread count rest on valueAtRow, so they
 * agree with the values given out.
 */
#include "app/Model/Columns/KRDataColumnDataObjectString.h"

#include <cmath>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
const double kNaN = std::nan("");

// The settings a stored date column takes from a copy of rows read as dates.
constexpr const char* kDateCopyKeys[] = {
    "Date Type",        "Display Format",  "Fixed Year",       "Fixed Year Date",  "Fixed Year ICU String",
    "Fixed Year Time",  "Fixed Year for ICU", "Full Format Date", "Full Format ICU", "Full Format Time",
    "ICU Output",       "Localization",    "No Date Day",      "No Date Time",     "Time Since Day",
    "Time Since Unit"};
}  // namespace

std::shared_ptr<KRDataColumnDataObjectString> KRDataColumnDataObjectString::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnDataObjectString>(document);
}

std::shared_ptr<KRDataColumnDataObjectString> KRDataColumnDataObjectString::createFromListForDocument(
    const Strings& texts, KRDocumentLink* document) {
    auto c = createEmptyFor(document);
    c->replaceData(&texts);
    c->takeOwnershipOfData();
    return c;
}

// The base call comes first, because the lookup of the year setting below needs that input to
// exist already.
void KRDataColumnDataObjectString::createForCommandLine() {
    KRDataObjectColumnBase::createForCommandLine();
    columnType_ = std::make_shared<KRMenuInputController>(Number);
    // A year given to every text has no default here: the user names it.
    text("Fixed Year for ICU")->setStringValueNoNotification("");
}

void KRDataColumnDataObjectString::finishConnections() {
    static const KRMenuDescription description = KRMenuOf({{std::string("Number"), Number}, {std::string("Text"), Text}, {std::string("Date"), Date}});
    columnType_->setSharedMenuDescription(description);
    connectWithName(columnType_, "Column Type");
    KRDataObjectColumnBase::finishConnections();
}

// A missing menu and a tag other than 2 or 3 both read as Number, so callers can ask before
// createForCommandLine has made the menu.
KRDataColumnDataObjectString::ColumnType KRDataColumnDataObjectString::columnType() const {
    const int32_t tag = columnType_ ? columnType_->whichTagSelected() : Number;
    return tag == Text ? Text : tag == Date ? Date : Number;
}

std::string KRDataColumnDataObjectString::description() {
    std::string d = "Data object column with " + std::to_string(howManyEntries()) + " entries";
    if (auto n = name(); n && !n->empty()) d += " " + *n;
    return d;
}

bool KRDataColumnDataObjectString::updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) {
    return updateFrom(sources, [this](KRGroupDataSource& link) { return takeTexts(link); });
}

bool KRDataColumnDataObjectString::takeTexts(KRGroupDataSource& link) {
    std::optional<Strings> texts = link.stringsForColumn(dataObjectName());
    // A source that gives no texts for the column counts as an empty list, so the column is
    // emptied instead of keeping old rows. The comparison below keeps an unchanged refresh from
    // reporting a change.
    const Strings wanted = texts.value_or(Strings{});
    if (stringList() == wanted) return false;
    replaceData(&wanted);
    return true;
}

// ---- reading ---------------------------------------------------------------------------------

double KRDataColumnDataObjectString::numberFromText(const std::string& text) {
    if (text.empty()) return kNaN;
    double value = kNaN;
    // Plain numbers take the quick path, so 12 never reaches the evaluator, while 3*4 fails here
    // and is evaluated as a formula. A text of 255 bytes or more skips the quick path whatever it
    // holds.
    if (text.size() <= kLongestPlainNumber && KRReadWholeNumber(text, value)) return value;
    VQExprValue r = VQExpression::evaluateNumberFromString(text);
    return r.isNumber() ? r.doubleValue() : kNaN;
}

std::optional<std::string> KRDataColumnDataObjectString::unreadSummary() {
    const ColumnType kind = columnType();
    if (kind == Text) return std::nullopt;
    const int64_t rows = howManyEntries();
    int64_t unread = 0;
    for (int64_t r = 0; r < rows; ++r)
        if (!validEntryAtIndex(r)) ++unread;
    if (unread == 0) return std::nullopt;
    // The noun follows the row count and the verb the unread count, as in "1 of 6 texts does not
    // read as numbers". Empty cells add to the total but not to the unread count.
    return std::to_string(unread) + " of " + std::to_string(rows) + (rows == 1 ? " text" : " texts") +
           (unread == 1 ? " does" : " do") + " not read as " + (kind == Date ? "dates" : "numbers");
}

void KRDataColumnDataObjectString::readNumbers() {
    // The reading is reused only while the serial number it was made at is current. AmbrelColumn
    // is named explicitly because the override in this class can go to the date column; the stamp
    // at the end uses the same call, so like is compared with like.
    if (readNumbers_ && readAtSerial_ == AmbrelColumn::serialNumber()) return;
    const Strings texts = stringList();
    const int64_t n = int64_t(texts.size());
    readNumbers_ = krcol::makeNumbersFilled(n, kNaN);
    readMask_ = krcol::makeMask(n, 0);
    double* v = readNumbers_->mutableDoublePointer();
    char* m = readMask_->mutableCharPointer();
    for (int64_t i = 0; i < n; ++i) {
        const std::string& t = texts[size_t(i)];
        // A formula that gives NaN reads as no number, as an empty text does.
        v[i] = numberFromText(t);
        // Values and mask share row indices: the text 5 gives value 5 and mask 1, an empty text
        // NaN and 0. Only NaN is masked out, so an infinite result still counts as read.
        m[i] = std::isnan(v[i]) ? 0 : 1;
    }
    readAtSerial_ = AmbrelColumn::serialNumber();
}

AmbrelColumn::Numbers KRDataColumnDataObjectString::numberVersion() {
    switch (columnType()) {
        case Date: return KRDataColumnDate::numberVersion();
        // Plain text has no numbers, so the array has length 0, not one entry per row;
        // whichAreIncluded gives an equally empty mask.
        case Text: return krcol::makeNumbers(0);
        case Number: break;
    }
    readNumbers();
    return readNumbers_;
}

AmbrelColumn::Bytes KRDataColumnDataObjectString::whichAreIncluded() {
    switch (columnType()) {
        case Date: return KRDataColumnDate::whichAreIncluded();
        case Text: return krcol::makeBytes(0);
        case Number: break;
    }
    readNumbers();
    return readMask_;
}

int64_t KRDataColumnDataObjectString::serialNumber() {
    // Only dates are read lazily by the date column below.
    return columnType() == Date ? KRDataColumnDate::serialNumber() : AmbrelColumn::serialNumber();
}

std::optional<double> KRDataColumnDataObjectString::valueAtRow(int64_t row) {
    if (row < 0 || row >= howManyEntries() || columnType() == Text) return std::nullopt;
    if (columnType() == Date) return KRDataColumnDate::valueAtRow(row);
    readNumbers();
    if (row >= readMask_->length() || readMask_->valueAtIndex(uint64_t(row)) == 0) return std::nullopt;
    return readNumbers_->valueAtIndex(uint64_t(row));
}

// Rows outside the list, plain text and empty cells count as valid. The Text test must come before
// valueAtRow, which gives nothing for Text and would turn each filled cell into an error.
bool KRDataColumnDataObjectString::validEntryAtIndex(int64_t row) {
    if (row < 0 || row >= howManyEntries() || columnType() == Text) return true;
    if (editStringVersionForRow(row).empty()) return true;
    return valueAtRow(row).has_value();
}

std::optional<std::string> KRDataColumnDataObjectString::stringVersionForRow(int64_t row) {
    if (row < 0) return std::string("out of bounds");
    if (row >= howManyEntries()) return std::nullopt;
    return editStringVersionForRow(row);
}

void KRDataColumnDataObjectString::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier == columnType_.get()) {
        adjustView();
        // What the texts stand for changed: everything read from them goes.
        updateSerialNumber();
        // Runs after the serial number has moved, since readNumbers would otherwise take its
        // stored arrays for current.
        recomputeFromList();
        // Cached table results may rest on the former reading, so the cache is cleared before the
        // column expressions are updated.
        if (KRDataTableLink* t = table()) {
            t->clearColumnCache();
            t->updateColumnExpressions();
        }
        if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    }
    KRDataObjectColumnBase::entryChangedAlreadySentFor(supplier, visited);
    // The lines follow the reading, and so does what the texts give.
    layOutSettings();
}

void KRDataColumnDataObjectString::setFromPropertyList(const platform::PropertyList& list) {
    KRDataObjectColumnBase::setFromPropertyList(list);
    adjustView();
}

// ---- cells -----------------------------------------------------------------------------------

platform::GraphicsColor KRDataColumnDataObjectString::colorForRowIndex(int64_t row) {
    return validEntryAtIndex(row) ? mainTextColorForTable() : errorTextColorForTable();
}

KRDataColumnDataObjectString::CellLook KRDataColumnDataObjectString::modifyCellForIndex(
    int64_t row, const std::shared_ptr<const platform::GraphicsFont>& tableFont) {
    const bool valid = validEntryAtIndex(row);
    CellLook look{valid ? mainTextColorForTable() : errorTextColorForTable(), false, tableFont};
    // An empty date cell is valid, so it aligns right too when there is a display formatter; an
    // unreadable date does not.
    if (columnType() == Date) look.alignRight = valid && displayFormatter().has_value();
    return look;
}

// ---- copies and conversion -------------------------------------------------------------------

platform::PropertyList KRDataColumnDataObjectString::versionForCopyForRows(const KRIndexSet& rows) {
    const platform::PropertyList settings = propertyListDescription(nullptr);
    platform::PropertyList properties = platform::PropertyList::dictionary();
    auto copyKey = [&](const char* key) {
        if (const platform::PropertyList* v = settings.get(key)) properties.set(key, *v);
    };
    for (const char* key : {"Name", "Open", "Show", "Width"}) copyKey(key);
    // A paste makes the stored column of the kind the texts are read as.
    const ColumnType kind = columnType();
    properties.set("Type", platform::PropertyList::string(kind == Number ? "Ascii" : kind == Text ? "String" : "Date"));
    if (kind == Date)
        for (const char* key : kDateCopyKeys) copyKey(key);
    Strings texts;
    // Row numbers outside the list are skipped, so asking for rows 1 and 9 of a five-row column
    // archives one text.
    for (int64_t r : rows)
        if (r >= 0 && r < howManyEntries()) texts.push_back(editStringVersionForRow(r));
    platform::PropertyList copy = platform::PropertyList::dictionary();
    copy.set("Properties", std::move(properties));
    copy.set("Strings", platform::PropertyList::data(KRArchiveStrings(texts)));
    return copy;
}

std::shared_ptr<AmbrelColumn> KRDataColumnDataObjectString::convertToDateColumn() {
    // The new column reads the dates as this one does.
    platform::PropertyList settings = propertyListDescription(nullptr);
    // The settings are those of this column, so the type has to be replaced before the list goes
    // to the date column.
    settings.set("Type", platform::PropertyList::string("Date"));
    auto c = KRDataColumnDate::createFromListForDocument(stringList(), document(), &settings);
    c->setName(displayName());
    return c;
}
