// Cell edits of the table shown: typed texts and numbers, deleted rows, and
// their undo steps. Every step carries the table position it changes and
// the column names that table had when the step was made, and rebuilds that
// table's element from them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// A text column ends at its last non-empty cell: {"a", "", "b", "", ""} becomes {"a", "", "b"}.
// Inner blanks stay, as they hold later rows in place.
void trimTexts(Texts& texts) {
    while (!texts.empty() && texts.back().empty()) texts.pop_back();
}

void trimNumbers(Numbers& numbers) {
    while (!numbers.empty() && std::isnan(numbers.back())) numbers.pop_back();
}

// None when the text does not evaluate to a number. The number returned can still be NaN, which
// setCellValue() tests separately.
std::optional<double> evaluated(const std::string& text) {
    VQExprValue r = VQExpression::evaluateNumberFromString(text);
    return r.isNumber() ? std::optional<double>(r.doubleValue()) : std::nullopt;
}

// `old` with `put` at the ascending `rows` of the result, the rest in order.
template <class T>
std::vector<T> merged(const std::vector<T>& old, const std::vector<int64_t>& rows, const std::vector<T>& put, bool& ok) {
    const size_t total = old.size() + rows.size();
    std::vector<T> out;
    out.reserve(total);
    size_t o = 0, p = 0;
    // With old {a, c}, rows {1} and put {b}, the result takes a, then b at 1, then c.
    for (size_t i = 0; i < total; ++i) {
        if (p < rows.size() && p < put.size() && rows[p] == int64_t(i)) out.push_back(put[p++]);
        else if (o < old.size()) out.push_back(old[o++]);
    }
    // Fails when a row lies past the result: old {a} with rows {5} has a total of 2, so row 5
    // never comes up.
    ok = out.size() == total && p == rows.size();
    return out;
}

}  // namespace

// Looks for edited columns first, then for the shown table's loaded columns, then in the cache for
// other tables, which it fills from the element on first use. The pointer leads into those
// containers, so don't keep it across updateElement(), which drops the cache entry.
const KRDataObjectDocument::Values* KRDataObjectDocument::values(const std::string& name, int64_t n) const {
    if (n >= 0 && n < int64_t(mutableData_.size()))
        if (auto it = mutableData_[size_t(n)].find(name); it != mutableData_[size_t(n)].end()) return &it->second;
    if (n == whichSequence_) {
        auto it = dataColumns_.find(name);
        return it == dataColumns_.end() ? nullptr : &it->second;
    }
    auto& columns = otherColumns_[n];
    if (auto it = columns.find(name); it != columns.end()) return &it->second;
    auto element = elementAt(n);
    if (!element) return nullptr;
    if (auto numbers = element->numbersForColumn(name)) return &(columns[name] = *numbers);
    if (auto texts = element->stringsForColumn(name)) return &(columns[name] = *texts);
    return nullptr;
}

// The first edit of a column copies its current values into mutableData_; from then on values()
// finds that copy before the stored data. Null when the table has no such column.
KRDataObjectDocument::Values* KRDataObjectDocument::workingCopy(const std::string& name, int64_t n) {
    if (n < 0) return nullptr;
    if (int64_t(mutableData_.size()) <= n) mutableData_.resize(size_t(n) + 1);
    auto& entry = mutableData_[size_t(n)];
    if (auto it = entry.find(name); it != entry.end()) return &it->second;
    const Values* current = values(name, n);
    if (!current) return nullptr;
    return &(entry[name] = *current);
}

// Builds a new element from the current values of the given columns and puts it in place of the
// old one. The names come from the caller because an undo step can run while another table is
// shown, when namesInElements_ describes the wrong one.
void KRDataObjectDocument::updateElement(int64_t n, const std::vector<std::string>& names) {
    if (!viewing_ || n < 0 || n >= viewing_->howManyElements()) return;
    std::vector<DSElement::Column> columns;
    std::vector<std::string> used;
    for (const std::string& name : names)
        if (const Values* v = values(name, n)) {
            columns.push_back(std::visit([](const auto& list) { return DSElement::Column(list); }, *v));
            // Only names that have values are kept, so names and columns stay paired.
            used.push_back(name);
        }
    auto element = DSElementTable::createWithColumns(std::move(columns), used);
    if (!element) return;
    otherColumns_.erase(n);
    if (n == whichSequence_) displayed_ = element;
    viewing_->replaceElement(element, n);
}

void KRDataObjectDocument::recomputeNumberOfRows() {
    int64_t most = 0;
    for (const std::string& name : namesInElements_)
        if (const Values* v = values(name, whichSequence_)) most = std::max(most, lengthOf(*v));
    // The longest column sets the row count. The cap keeps the cast in range and leaves room for a
    // count plus one.
    maxRows_ = int32_t(std::min<int64_t>(most, std::numeric_limits<int32_t>::max() - 1));
}

// Decides whether a typed text really changes the cell; only then is a change method called, so an
// unchanged cell adds no undo step.
void KRDataObjectDocument::setCellValue(const std::string& identifier, int64_t r, const std::string& v) {
    // Only the latest version changes; an older one is shown as it was stored.
    if (!viewing_ || !viewingLast_ || !displayed_ || r < 0) return;
    const int64_t p = whichSequence_;
    const std::vector<std::string> names = namesInElements_;
    Values* column = values(identifier, p) ? workingCopy(identifier, p) : nullptr;
    if (!column) return;
    if (auto* texts = std::get_if<Texts>(column)) {
        if (r >= int64_t(texts->size())) {
            // A row past the end already reads as empty, so an empty text there changes nothing.
            if (!v.empty()) changeValue(v, r, identifier, p, names);
            return;
        }
        if ((*texts)[size_t(r)] != v) changeValue(v, r, identifier, p, names);
        return;
    }
    auto& numbers = std::get<Numbers>(*column);
    const int64_t length = int64_t(numbers.size());
    if (v.empty() && r >= length) return;
    const std::optional<double> x = evaluated(v);
    const double old = r < length ? numbers[size_t(r)] : kNaN;
    // A number is stored, an empty text clears a filled cell to NaN, and other text that gives no
    // number leaves the cell as it was.
    if (x && !std::isnan(*x)) {
        // Compared as displayed, so confirming a cell without editing it does not replace the
        // stored number with the value of its formatted text.
        if (formatNumber(old) != v) changeDoubleValue(*x, r, identifier, p, names);
    } else if (!x && v.empty() && r < length && !std::isnan(old)) {
        changeDoubleValue(kNaN, r, identifier, p, names);
    }
}

// Serves as its own inverse: the step calls it again with the old text, and that call records the
// step back.
void KRDataObjectDocument::changeValue(const std::string& text, int64_t r, const std::string& column, int64_t n,
                                       const std::vector<std::string>& names) {
    Values* copy = workingCopy(column, n);
    auto* texts = copy ? std::get_if<Texts>(copy) : nullptr;
    if (!texts || r < 0) return;
    const std::string old = r < int64_t(texts->size()) ? (*texts)[size_t(r)] : std::string();
    step([this, old, r, column, n, names] { changeValue(old, r, column, n, names); });
    // Writing row 5 of a column with two texts grows it to six, blanks between. Undo writes the
    // old empty text at row 5, and the trim brings the column back to two.
    if (r >= int64_t(texts->size())) texts->resize(size_t(r) + 1);
    (*texts)[size_t(r)] = text;
    trimTexts(*texts);
    if (n == whichSequence_) recomputeNumberOfRows();
    updateElement(n, names);
}

void KRDataObjectDocument::changeDoubleValue(double value, int64_t r, const std::string& column, int64_t n,
                                             const std::vector<std::string>& names) {
    Values* copy = workingCopy(column, n);
    auto* numbers = copy ? std::get_if<Numbers>(copy) : nullptr;
    if (!numbers || r < 0) return;
    const double old = r < int64_t(numbers->size()) ? (*numbers)[size_t(r)] : kNaN;
    step([this, old, r, column, n, names] { changeDoubleValue(old, r, column, n, names); });
    // Filled with NaN, the mark of an empty cell here; a plain resize would put zeros in the
    // skipped rows.
    if (r >= int64_t(numbers->size())) numbers->resize(size_t(r) + 1, kNaN);
    (*numbers)[size_t(r)] = value;
    trimNumbers(*numbers);
    if (n == whichSequence_) recomputeNumberOfRows();
    updateElement(n, names);
}

void KRDataObjectDocument::deleteTableSelection(const std::vector<int64_t>& selected) {
    if (!viewing_ || !viewingLast_ || !displayed_ || selected.empty()) return;
    std::vector<RemovedRows> records;
    for (const std::string& name : namesInElements_) {
        RemovedRows record{name, selected, Texts()};
        if (const Values* v = values(name, whichSequence_)) {
            // The empty list only carries the column's type, which removeRows() compares with the
            // working copy.
            if (std::holds_alternative<Numbers>(*v)) record.data = Numbers();
            records.push_back(std::move(record));
        }
    }
    removeRows(records, whichSequence_, namesInElements_);
}

void KRDataObjectDocument::removeRows(const std::vector<RemovedRows>& records, int64_t n,
                                      const std::vector<std::string>& names) {
    std::vector<RemovedRows> removed;
    for (const RemovedRows& record : records) {
        Values* copy = workingCopy(record.name, n);
        if (!copy || copy->index() != record.data.index()) continue;
        std::vector<int64_t> rows = record.rows;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // Columns can differ in length, so the rows are cut to fit each one: {4, 1, 1, 9} becomes
        // {1, 4} for five values. The single pass below and merged() both need them ascending and
        // unique.
        std::erase_if(rows, [&](int64_t row) { return row < 0 || row >= lengthOf(*copy); });
        RemovedRows out{record.name, rows, record.data};
        std::visit(
            [&](auto& list) {
                using List = std::decay_t<decltype(list)>;
                List taken, kept;
                size_t k = 0;
                // For {10, 20, 30, 40, 50} and rows {1, 4}, taken gets {20, 50} and kept gets {10,
                // 30, 40}.
                for (size_t i = 0; i < list.size(); ++i) {
                    if (k < rows.size() && rows[k] == int64_t(i)) {
                        taken.push_back(list[i]);
                        ++k;
                    } else {
                        kept.push_back(list[i]);
                    }
                }
                // Not trimmed, because undo counts on this length: {1, NaN, 2} without row 2
                // leaves {1, NaN}, and 2 fits back at row 2. Cut to {1}, merged() would have only
                // two places and fail.
                list = std::move(kept);
                out.data = std::move(taken);
            },
            *copy);
        removed.push_back(std::move(out));
    }
    step([this, removed, n, names] { setColumnValues(removed, n, names); });
    if (n == whichSequence_) recomputeNumberOfRows();
    updateElement(n, names);
}

// Undoes removeRows() by putting the taken values back at their old rows, and records a removal of
// the same rows as the next step.
void KRDataObjectDocument::setColumnValues(const std::vector<RemovedRows>& records, int64_t n,
                                           const std::vector<std::string>& names) {
    std::vector<RemovedRows> inverse;
    for (const RemovedRows& record : records) {
        Values* copy = workingCopy(record.name, n);
        // The stored values can only be merged into a list of the same type; a skipped column is
        // left out of the inverse too.
        if (!copy || copy->index() != record.data.index()) {
            VQMessageCenter::addMessage("Unexpected data type");
            continue;
        }
        bool ok = true;
        if (auto* numbers = std::get_if<Numbers>(copy)) {
            *numbers = merged(*numbers, record.rows, std::get<Numbers>(record.data), ok);
            trimNumbers(*numbers);
        } else {
            auto& texts = std::get<Texts>(*copy);
            texts = merged(texts, record.rows, std::get<Texts>(record.data), ok);
        }
        if (!ok) VQMessageCenter::addMessage("Internal error, length mismatch when undoing a table delete");
        // Rows and type are enough here, since removeRows() collects the values again when it
        // runs. Index 0 stands for Numbers, so this depends on the order of the alternatives in
        // Values.
        inverse.push_back(RemovedRows{record.name, record.rows,
                                      record.data.index() == 0 ? Values(Numbers()) : Values(Texts())});
    }
    step([this, inverse, n, names] { removeRows(inverse, n, names); });
    if (n == whichSequence_) recomputeNumberOfRows();
    updateElement(n, names);
}
