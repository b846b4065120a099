// What the pivot command hands the rest of the document: derived columns by
// name (the flattened result, the table row of each group, the labels, and
// one column per row or column label), single values by label for number
// variables, and the gear-menu actions that add ready-made columns reading
// them. Every request computes afresh under the derived-data guard, which a
// request from inside a running one finds held and answers "Circular".
#include <algorithm>
#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

using PL = platform::PropertyList;

namespace {

// The prefix says which side the rest of the name is a label of. None of the four begins another:
// "R : " and "R (Second) : " already part at the third character, so a name matches at most one
// and the order of testing is free.
constexpr const char* kRowPrefix = "R : ";
constexpr const char* kRowSecondPrefix = "R (Second) : ";
constexpr const char* kColumnPrefix = "C : ";
constexpr const char* kColumnSecondPrefix = "C (Second) : ";

// With a start position of 0, rfind can match only at the beginning of the text and does not
// search further.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Numbers with a mask of the finite ones.
KRDerivedColumn numbersColumn(const std::vector<double>& numbers, bool allValid = false) {
    KRDerivedColumn column;
    const uint64_t n = numbers.size();
    column.values = VQDoubleArrayContainer::createArrayOfLength(n);
    column.mask = VQCharacterArrayContainer::createArrayOfLength(n);
    std::copy(numbers.begin(), numbers.end(), column.values->mutableDoublePointer());
    char* mask = column.mask->mutableCharPointer();
    // The condition groups as (allValid || finite) ? 1 : 0, so allValid marks even NaN and
    // infinities as present. Without it the numbers 2, NaN, 5 get the mask 1, 0, 1.
    for (uint64_t i = 0; i < n; ++i) mask[i] = allValid || std::isfinite(numbers[i]) ? 1 : 0;
    return column;
}

// Has a value array and a mask, both of length zero, so it still reads as a column of numbers.
KRDerivedColumn emptyNumbers() { return numbersColumn({}); }

// With a tag outside this list the group values are plain numbers, even when the column itself
// holds dates.
bool dateOptionKeepsDates(int32_t tag) {
    return tag == 1 || tag == 7 || tag == 8 || tag == 9 || tag == 10 || tag == 11 || tag == 30 || tag == 40;
}

// Word put behind a label to title the column of its second value. The default also answers for
// tags without a second value; both callers use the word only when valueTypeHasSecond() holds.
std::string secondName(int32_t tag) {
    switch (tag) {
        case 13: return "sigma";
        case 14: return "s";
        default: return "SEM";
    }
}

}  // namespace

namespace {

struct Sides {
    const KRColumnLink* rows;
    const KRColumnLink* columns;
};

// A group value list is dates when its column holds dates and its date option keeps them.
bool groupIsDates(const KRColumnLink* column, const KRPivotCommand::Side& side) {
    // The null test must come first: a side without a chosen column is not dates, and its column
    // is not asked.
    return column && column->isDateColumn() && dateOptionKeepsDates(side.dateOption->whichTagSelected());
}

}  // namespace

// Names come in three groups: flat, rows, columns. With string columns, row labels a and b, column
// label x and no second value, the list after the flat names is "", Row #, Row Labels, R : a, R :
// b, "", Column #, Column Labels, C : x. A name added here also needs a branch in
// derivedColumnWithName, derivedColumnInfoForName and returnEmpty.
std::vector<std::string> KRPivotCommand::columnNamesExtractedFromCommand() {
    updateMatrixStructure();
    const bool second = valueTypeHasSecond();
    const KRColumnLink* rowColumn = rows_->selectedColumn();
    const KRColumnLink* columnColumn = columns_->selectedColumn();
    std::vector<std::string> names{"Flat Row", "Flat Column", "Flat Value"};
    if (second) names.emplace_back("Flat Value 2");
    // Empty entries part the groups; no derived column goes by an empty name.
    names.emplace_back();
    // Every label that the extraction actions can bind is offered, so their columns can read it.
    const auto perLabel = [&](const std::vector<std::string>& labels, const char* prefix, const char* secondPrefix) {
        // The limit counts labels, so with second values up to twice as many names are added.
        const size_t n = std::min(labels.size(), static_cast<size_t>(kMostExtractedLabels));
        for (size_t i = 0; i < n; ++i) {
            names.push_back(prefix + labels[i]);
            if (second) names.push_back(secondPrefix + labels[i]);
        }
    };
    names.emplace_back("Row #");
    if (rowColumn) {
        names.emplace_back("Row Labels");
        // A string column has no numeric group values to offer. The extraction actions make the
        // same test when they choose their first column.
        if (!rowColumn->isStringColumn()) names.emplace_back("Row Values");
    }
    // The test is on the opposite side on purpose: an "R : " column runs across the column groups,
    // so it is offered only when a column variable is chosen. gearMenuFor uses the same crossed
    // conditions.
    if (columnColumn) perLabel(rowLabelsDisplayed(), kRowPrefix, kRowSecondPrefix);
    names.emplace_back();
    names.emplace_back("Column #");
    if (columnColumn) {
        names.emplace_back("Column Labels");
        if (!columnColumn->isStringColumn()) names.emplace_back("Column Values");
    }
    if (rowColumn) perLabel(columnLabelsDisplayed(), kColumnPrefix, kColumnSecondPrefix);
    return names;
}

// Tells the type and date flag of a column without computing its statistics. The answers have to
// agree with what derivedColumnWithName builds for the same name, so the two change together.
KRDerivedColumn::Info KRPivotCommand::derivedColumnInfoForName(const std::string& name) {
    const bool rowDates = groupIsDates(rows_->selectedColumn(), rowSide_);
    const bool columnDates = groupIsDates(columns_->selectedColumn(), columnSide_);
    if (name == "Row Labels" || name == "Column Labels") return {"String", false};
    if (name == "Flat Row" || name == "Flat Column") {
        // Whether a flat label column is strings or numbers depends on the group lists, so these
        // must be current before they are asked.
        updateMatrixStructure();
        const bool rows = name == "Flat Row";
        const bool values = (rows ? rowLists_ : columnLists_).values != nullptr;
        if (!values) return {"String", false};
        return {"Number", rows ? rowDates : columnDates};
    }
    if (name == "Row Values") return {"Number", rowDates};
    if (name == "Column Values") return {"Number", columnDates};
    // Second values do not match here, since "R (Second) : " does not begin with "R : ". They fall
    // through to a plain number, as do "Flat Value 2" and the two "#" columns.
    if (startsWith(name, kRowPrefix) || startsWith(name, kColumnPrefix) || name == "Flat Value")
        return {"Number", statisticsAreDates()};
    return {"Number", false};
}

// Answer while there is no cell matrix: a column of length zero but of the kind the name would
// otherwise have. An unknown name gets a default column with neither strings nor numbers set.
KRDerivedColumn KRPivotCommand::returnEmpty(const std::string& name) const {
    if (name == "Row Labels" || name == "Column Labels") {
        KRDerivedColumn column;
        // Creates a list that is present but empty, which differs from leaving strings unset.
        column.strings.emplace();
        return column;
    }
    if (name == "Flat Row" || name == "Flat Column") {
        // Chooses between numbers and strings by the presence of group values, the same rule as in
        // derivedColumnInfoForName.
        if ((name == "Flat Row" ? rowLists_ : columnLists_).values) return emptyNumbers();
        KRDerivedColumn column;
        column.strings.emplace();
        return column;
    }
    static const char* const numbered[] = {"Row #", "Column #", "Row Values", "Column Values", "Flat Value", "Flat Value 2"};
    for (const char* n : numbered)
        if (name == n) return emptyNumbers();
    for (const char* prefix : {kRowPrefix, kRowSecondPrefix, kColumnPrefix, kColumnSecondPrefix})
        if (startsWith(name, prefix)) return emptyNumbers();
    return KRDerivedColumn{};
}

std::optional<KRDerivedColumn> KRPivotCommand::derivedColumnWithName(const std::string& name) {
    // The result is an optional within an optional: the outer one tells whether the guard let the
    // work run, the inner one whether the name has a column.
    auto answer = derivedDataGuard_.tryRun([&]() -> std::optional<KRDerivedColumn> {
        // Both updates belong inside the guard, so that a request for this command's columns made
        // during them finds it held instead of starting the updates again.
        updateMatrixStructure();
        updateValueCache();
        // Past this point both index arrays exist, and the branches below use them without further
        // tests.
        if (!indicesForMatrix_ || !matrixOfStarts_) return returnEmpty(name);
        // Cells are numbered column by column, t = r + R * c. With R = 3, row 1 and column 2 give
        // cell 7.
        const int64_t R = rowLists_.count(), C = columnLists_.count();
        // Reads with the array's own row count as stride. A position outside it gives NaN, which
        // numbersColumn then masks out.
        const auto cell = [](const VQDoubleArrayContainer& a, int64_t r, int64_t c) {
            if (r < 0 || c < 0 || r >= a.m() || c >= a.n()) return std::nan("");
            return a.valueAtIndex(static_cast<uint64_t>(r + a.m() * c));
        };

        if (name == "Row #" || name == "Column #") {
            const bool rows = name == "Row #";
            const int64_t n = howManyRowsWereUsedInMatrix_;
            // One entry for each table row the matrix was built from. Rows that fall in no cell
            // keep NaN and so end up masked.
            std::vector<double> numbers(static_cast<size_t>(std::max<int64_t>(n, 0)), std::nan(""));
            const int32_t* starts = matrixOfStarts_->constPointer();
            const int32_t* indices = indicesForMatrix_->constPointer();
            // Cell t spans starts[t] up to starts[t + 1], so the array needs one entry more than
            // there are cells. The minimum keeps t + 1 within it.
            const int64_t cells = std::min<int64_t>(R * C, matrixOfStarts_->length() - 1);
            for (int64_t t = 0; t < cells; ++t) {
                // Undoes the cell numbering: with R = 3, t = 7 gives r = 1 and c = 2. With R = 0
                // there are no cells, so the division is not reached.
                const int64_t r = t % R, c = t / R;
                // Groups are numbered from 1 in the order shown. If natural row 2 is displayed
                // first, displayRow(2) is 0 and its table rows get the number 1.
                const double number = 1.0 + static_cast<double>(rows ? displayRow(r) : displayColumn(c));
                // Negative indices and those beyond the used rows are skipped. Should a row occur
                // in several cells, the last one decides its number.
                for (int64_t j = starts[t]; j < starts[t + 1] && j < indicesForMatrix_->length(); ++j)
                    if (indices[j] >= 0 && indices[j] < n) numbers[static_cast<size_t>(indices[j])] = number;
            }
            return numbersColumn(numbers);
        }
        if (name == "Row Labels" || name == "Column Labels") {
            KRDerivedColumn column;
            // Labels stand in displayed order, so entry n, counted from 1, is the group that "Row
            // #" or "Column #" calls n.
            const std::vector<std::string> labels = name == "Row Labels" ? rowLabelsDisplayed() : columnLabelsDisplayed();
            if (!labels.empty()) column.strings = labels;
            return column;
        }
        if (name == "Row Values" || name == "Column Values") {
            const bool rows = name == "Row Values";
            const auto& values = (rows ? rowLists_ : columnLists_).values;
            KRDerivedColumn column;
            if (values) {
                std::vector<double> numbers;
                for (int64_t i = 0; i < values->length(); ++i) numbers.push_back(values->valueAtIndex(static_cast<uint64_t>(i)));
                // Each group value stands for an existing group, so all are marked valid, finite
                // or not.
                column = numbersColumn(numbers, true);
            }
            column.isDate = groupIsDates((rows ? rows_ : columns_)->selectedColumn(), rows ? rowSide_ : columnSide_);
            return column;
        }
        for (const char* prefix : {kRowPrefix, kRowSecondPrefix, kColumnPrefix, kColumnSecondPrefix}) {
            if (!startsWith(name, prefix)) continue;
            // Comparing pointers is enough, because prefix was taken from these very constants.
            const bool rows = prefix == kRowPrefix || prefix == kRowSecondPrefix;
            const bool second = prefix == kRowSecondPrefix || prefix == kColumnSecondPrefix;
            const auto& source = second ? secondValueCache_ : valueCache_;
            // Without the cache asked for the answer is no column at all, rather than an empty
            // one.
            if (!source) return std::nullopt;
            const std::string label = name.substr(std::char_traits<char>::length(prefix));
            // The label is looked up in natural order because the caches are indexed that way. If
            // two groups carry the same label, the first one found is read.
            const std::vector<std::string> labels = rows ? rowLabelsNatural() : columnLabelsNatural();
            const auto found = std::find(labels.begin(), labels.end(), label);
            if (found == labels.end()) return std::nullopt;
            const int64_t at = found - labels.begin();
            // Checked apart from the label search, since a cache smaller than the label list would
            // otherwise give a column made up of NaN.
            if (at >= (rows ? source->m() : source->n())) return std::nullopt;
            std::vector<double> numbers;
            // k counts displayed positions of the other side and is mapped to its natural index,
            // so entries line up with that side's labels column. With natural columns x, y, z
            // shown as z, x, y, "R : a" lists the values of a for z, x and y.
            for (int64_t k = 0; k < (rows ? C : R); ++k)
                numbers.push_back(rows ? cell(*source, at, naturalColumn(k)) : cell(*source, naturalRow(k), at));
            KRDerivedColumn column = numbersColumn(numbers);
            // A second value measures spread, so it is not a date even where the first value is
            // one.
            column.isDate = !second && statisticsAreDates();
            return column;
        }
        if (name == "Flat Row" || name == "Flat Column") {
            const bool rows = name == "Flat Row";
            const GroupLists& lists = rows ? rowLists_ : columnLists_;
            const int64_t own = rows ? R : C;
            // Groups with numeric values repeat the number for each cell; groups without them
            // repeat a reference to their label further down.
            if (lists.values) {
                if (lists.values->length() == 0) return emptyNumbers();
                KRDerivedColumn column;
                // One value per group is needed to fill the cells. With any other length the
                // column is left without numbers.
                if (lists.values->length() == own) {
                    std::vector<double> numbers(static_cast<size_t>(R * C));
                    // Runs in the order of the cell numbering, so the flat columns match "Flat
                    // Value" entry by entry. With R = 2 and C = 3, row values 10, 20 give 10, 20,
                    // 10, 20, 10, 20, and column values 1, 2, 3 give 1, 1, 2, 2, 3, 3.
                    for (int64_t c = 0; c < C; ++c)
                        for (int64_t r = 0; r < R; ++r)
                            numbers[static_cast<size_t>(c * R + r)] = lists.values->valueAtIndex(static_cast<uint64_t>(rows ? r : c));
                    column = numbersColumn(numbers, true);
                }
                column.isDate = groupIsDates((rows ? rows_ : columns_)->selectedColumn(), rows ? rowSide_ : columnSide_);
                return column;
            }
            const std::vector<std::string> labels = rows ? rowLabelsNatural() : columnLabelsNatural();
            // The references below run from 0 to own - 1, so exactly that many labels must exist.
            if (static_cast<int64_t>(labels.size()) != own) return std::nullopt;
            KRDerivedColumn column;
            // Each label is stored once and each cell holds its index. With R = 2 and C = 3 the
            // references are 0, 1, 0, 1, 0, 1 for rows and 0, 0, 1, 1, 2, 2 for columns.
            column.uniqueStrings = labels;
            column.stringReferences = VQIntArrayContainer::createArrayOfLength(static_cast<uint64_t>(R * C));
            int32_t* references = column.stringReferences->mutableIntPointer();
            for (int64_t c = 0; c < C; ++c)
                for (int64_t r = 0; r < R; ++r) references[c * R + r] = static_cast<int32_t>(rows ? r : c);
            return column;
        }
        if (name == "Flat Value" || name == "Flat Value 2") {
            const auto& source = name == "Flat Value" ? valueCache_ : secondValueCache_;
            // The values are copied by running index, which matches the other flat columns only if
            // the cache has exactly R rows and C columns.
            if (!source || source->m() != R || source->n() != C) return std::nullopt;
            std::vector<double> numbers(static_cast<size_t>(R * C));
            for (int64_t i = 0; i < R * C; ++i) numbers[static_cast<size_t>(i)] = source->valueAtIndex(static_cast<uint64_t>(i));
            KRDerivedColumn column = numbersColumn(numbers);
            column.isDate = name == "Flat Value" && statisticsAreDates();
            return column;
        }
        return std::nullopt;
    });
    // Only the outer optional is tested. An inner nullopt, such as for a label that is no longer
    // there, goes to the caller unchanged.
    return answer ? *answer : KRDerivedColumn::circularAnswer();
}

// ---- single values ----

namespace {
// The one grouping that single values name, when exactly one side is chosen and its labels are categories.
const KRPivotCommand::Side* singleSide(const KRColumnLink* rows, const KRColumnLink* columns, const KRPivotCommand& c) {
    // True when both sides are chosen or neither is; in both cases a single label would not name
    // one value.
    if ((rows != nullptr) == (columns != nullptr)) return nullptr;
    const KRColumnLink* chosen = rows ? rows : columns;
    const KRPivotCommand::Side& side = rows ? c.rowSide() : c.columnSide();
    // The callers compare this address with &rowSide_, so rowSide() and columnSide() have to
    // return references to the members, not copies.
    return chosen->isStringColumn() || side.areCategories->selected() ? &side : nullptr;
}
}  // namespace

// Natural order, the same list numericalValueFor searches. It is empty when there is no single
// category side.
std::vector<std::string> KRPivotCommand::numericalValueNames() {
    const Side* side = singleSide(rows_->selectedColumn(), columns_->selectedColumn(), *this);
    if (!side) return {};
    updateMatrixStructure();
    return side == &rowSide_ ? rowLabelsNatural() : columnLabelsNatural();
}

// Has three kinds of answer: nullopt when the name has no value, a dictionary with "Number", or
// one with "Circular" when the guard is already held.
std::optional<PL> KRPivotCommand::numericalValueFor(const std::string& name) {
    const Side* side = singleSide(rows_->selectedColumn(), columns_->selectedColumn(), *this);
    if (!side) return std::nullopt;
    auto answer = derivedDataGuard_.tryRun([&]() -> std::optional<PL> {
        // Comes before the labels are read, so that the index found belongs to the cache read
        // below.
        updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
        const std::vector<std::string> labels = side == &rowSide_ ? rowLabelsNatural() : columnLabelsNatural();
        const auto found = std::find(labels.begin(), labels.end(), name);
        if (found == labels.end()) return std::nullopt;
        const int64_t at = found - labels.begin();
        // The label's index serves directly as the cell index. That rests on the side without a
        // column having one group: with a single row, column 2 is cell 0 + 1 * 2 = 2.
        if (!valueCache_ || at >= valueCache_->length()) {
            VQMessageCenter::seriousErrorMessage("Out of bounds");
            return std::nullopt;
        }
        return PL::dictionary({{"Number", PL::real(valueCache_->valueAtIndex(static_cast<uint64_t>(at)))}});
    });
    if (!answer) return PL::dictionary({{"Circular", PL::string("YES")}});
    return *answer;
}

// ---- extraction actions ----

namespace {

// Appends columns that read the command, in one undo stream, with the
// definitions panel open where they appear, and shows the first.
class Extraction {
public:
    // table_ is set only for a document that can be written, and it doubles as the sign that an
    // undo stream was opened. The destructor relies on this to end only a stream that was started
    // here.
    explicit Extraction(KRPivotCommand& command) : command_(command) {
        KRDocumentLink* doc = command.document();
        table_ = doc && !doc->isReadOnly() ? doc->table() : nullptr;
        if (!table_) return;
        doc->openParameterDrawer();
        doc->startingAnUndoStream();
    }
    // Closes the stream on whichever path the caller leaves. It still uses the command, which must
    // therefore outlive this object.
    ~Extraction() {
        if (!table_) return;
        command_.document()->endingAnUndoStream();
        // After the stream: its update sequence gives the new columns their views.
        if (first_) KRPivotCommand::selectColumn(first_);
    }
    // Has to be tested before add, which uses table_ without a check.
    bool usable() const { return table_ != nullptr; }
    int64_t added() const { return added_; }
    // bound is the derived name the column reads and title is what the user sees, for example "x
    // SEM" for "C (Second) : x". A column that could not be appended is not counted.
    void add(const std::string& title, const std::string& bound) {
        AmbrelColumn* column = table_->appendColumnFromCommand(command_, bound);
        if (!column) return;
        if (title != bound) column->setName(title);
        if (!first_) first_ = column;
        ++added_;
    }

private:
    KRPivotCommand& command_;
    KRDataTableLink* table_ = nullptr;
    AmbrelColumn* first_ = nullptr;
    int64_t added_ = 0;
};

}  // namespace

void KRPivotCommand::extractFlattened() {
    // Holds the command for the whole action. Locals are destroyed in reverse order, so keep,
    // declared before extraction, outlasts the destructor that still needs the command.
    auto keep = weak_from_this().lock();
    Extraction extraction(*this);
    if (!extraction.usable()) return;
    for (const char* name : {"Flat Row", "Flat Column", "Flat Value"}) extraction.add(name, name);
    if (secondValueCache_) extraction.add("Flat Value 2", "Flat Value 2");
}

void KRPivotCommand::extractAllColumns() {
    auto keep = weak_from_this().lock();
    Extraction extraction(*this);
    if (!extraction.usable()) return;
    updateMatrixStructure();
    const KRColumnLink* rowColumn = rows_->selectedColumn();
    // The first column identifies the rows: their values where the variable has numbers, otherwise
    // their labels.
    const char* head = rowColumn && !rowColumn->isStringColumn() ? "Row Values" : "Row Labels";
    extraction.add(head, head);
    const bool second = valueTypeHasSecond();
    const std::string word = secondName(valueTypeInForce());
    for (const std::string& label : columnLabelsDisplayed()) {
        // added() counts columns, including the leading one, so at most kMostExtractedLabels + 1
        // are made. With a limit of 3 and second values these are the row labels, a, a SEM and b;
        // the second column of b is then held back and the loop ends.
        if (extraction.added() > kMostExtractedLabels) break;
        extraction.add(label, kColumnPrefix + label);
        if (second && extraction.added() <= kMostExtractedLabels) extraction.add(label + " " + word, kColumnSecondPrefix + label);
    }
}

// Mirror image of extractAllColumns: each new column is one pivot row running across the column
// groups, so the leading column describes the column side.
void KRPivotCommand::extractAllRows() {
    auto keep = weak_from_this().lock();
    Extraction extraction(*this);
    if (!extraction.usable()) return;
    updateMatrixStructure();
    const KRColumnLink* columnColumn = columns_->selectedColumn();
    const char* head = columnColumn && !columnColumn->isStringColumn() ? "Column Values" : "Column Labels";
    extraction.add(head, head);
    const bool second = valueTypeHasSecond();
    const std::string word = secondName(valueTypeInForce());
    // Follows the displayed order, so the new columns stand in the table as their labels are
    // shown. The count is limited as in extractAllColumns.
    for (const std::string& label : rowLabelsDisplayed()) {
        if (extraction.added() > kMostExtractedLabels) break;
        extraction.add(label, kRowPrefix + label);
        if (second && extraction.added() <= kMostExtractedLabels) extraction.add(label + " " + word, kRowSecondPrefix + label);
    }
}

void KRPivotCommand::selectColumn(AmbrelColumn* column) {
    // The column's own view, ready to be edited, or that of the nearest group around it that has one.
    for (AmbrelColumn* c = column; c; c = c->parentGroup()) {
        const auto& image = c->imageView();
        if (!image) continue;
        // Only the column itself is opened for editing; a surrounding group is merely scrolled to
        // and pointed at.
        if (c == column) c->setUpForEditing(true);
        // The rectangle is in the view's own coordinates, hence the origin 0, 0 for the whole
        // view.
        image->scrollRectToVisible({0, 0, image->frame().width, image->frame().height});
        if (KRFloatingArrowWindow* arrow = KRFloatingArrow::createArrowForView(image.get())) arrow->closeAfter(kArrowSeconds);
        return;
    }
}

// The action strings given to the items must match those compared in performAction, colon
// included.
std::shared_ptr<platform::Menu> KRPivotCommand::gearMenuFor() {
    updateMatrixStructure();
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    if (matrixOfStarts_) {
        menu->addItem(platform::MenuItem::createWithAction("Extract result as flattened columns", this, "extractFlattened:"));
        menu->addItem(platform::MenuItem::separatorItem());
    }
    // Keeps a separator from being added when neither extraction item is there.
    bool added = false;
    if (columns_->selectedColumn()) {
        menu->addItem(platform::MenuItem::createWithAction("Extract all pivot rows", this, "extractAllRows:"));
        added = true;
    }
    if (rows_->selectedColumn()) {
        menu->addItem(platform::MenuItem::createWithAction("Extract all pivot columns", this, "extractAllColumns:"));
        added = true;
    }
    if (added) menu->addItem(platform::MenuItem::separatorItem());
    commonEndToContextMenu(*menu);
    return menu;
}

// Receives the actions of the gear menu and of the context menu. For the underlying rows the
// sender's tag is the cell number and shift extends the selection; names not known here go to the
// base class.
void KRPivotCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "extractFlattened:") extractFlattened();
    else if (action == "extractAllColumns:") extractAllColumns();
    else if (action == "extractAllRows:") extractAllRows();
    else if (action == "selectUnderlyingRows:") selectUnderlyingRows(sender.tag(), platform::EventQueue::currentModifiers().shift);
    else if (action == "clickVariableChosen:") clickVariableChosen(sender);
    else KRDrawingCommand::performAction(action, sender);
}
