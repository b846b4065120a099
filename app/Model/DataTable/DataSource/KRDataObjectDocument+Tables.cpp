// Adding and removing the tables of the latest version, each undone.
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"

#include "shared/Support/Errors/VQMessageCenter.h"

// Makes a table with one column per structure column, in the structure's order. Columns given by
// name supply their values; names the structure does not have are ignored, and columns not given
// start empty.
std::shared_ptr<DSElementTable> KRDataObjectDocument::emptyTable(const std::map<std::string, Values>& columns) const {
    std::vector<DSElement::Column> list;
    std::vector<std::string> names;
    if (structure_)
        for (int64_t i = 0; i < structure_->numberOfColumns(); ++i) {
            const std::string& name = structure_->nameOfColumnNumber(i);
            names.push_back(name);
            if (auto it = columns.find(name); it != columns.end()) {
                list.push_back(std::visit([](const auto& v) { return DSElement::Column(v); }, it->second));
            } else if (structure_->typeOfColumnNumber(i) == "String") {
                // Only the type "String" gets a text list; all other types get a list of numbers.
                list.emplace_back(std::vector<std::string>());
            } else {
                list.emplace_back(std::vector<double>());
            }
        }
    return DSElementTable::createWithColumns(std::move(list), names);
}

// Shared by the ways of adding a table. It registers no undo step, so each caller has to do that
// itself.
void KRDataObjectDocument::insertTable(const std::shared_ptr<DSElement>& element, std::optional<std::string> description,
                                       int64_t at) {
    viewing_->addElement(element, std::move(description), at);
    if (int64_t(mutableData_.size()) > at) mutableData_.insert(mutableData_.begin() + at, {});
    // The entries are keyed by position: after an insert at 1, what was read for position 2
    // belongs to the table now at 3.
    otherColumns_.clear();
}

void KRDataObjectDocument::addNewSequence() {
    if (!viewing_ || !viewingLast_) return;
    auto element = emptyTable({});
    if (!element) return;
    // The new table goes right after the selected one: with position 1 of four tables selected it
    // lands at 2. The limit keeps the position from passing the end of the list.
    const int64_t at = std::min<int64_t>(whichSequence_ + 1, viewing_->howManyElements());
    insertTable(element, std::nullopt, at);
    step([this, at] { removeSequenceNumber(at); });
    selectTableRow(at);
}

void KRDataObjectDocument::addSequenceWithColumns(const std::map<std::string, Values>& columns) {
    if (!viewing_ || !viewingLast_) return;
    auto element = emptyTable(columns);
    if (!element) return;
    // Positions count from 0, so the number of tables is the position just past the last one, and
    // the new table is appended.
    const int64_t at = viewing_->howManyElements();
    insertTable(element, std::nullopt, at);
    step([this, at] { removeSequenceNumber(at); });
    selectTableRow(at);
}

void KRDataObjectDocument::removeSequenceNumber(int64_t n) {
    if (!viewing_ || n < 0 || n >= viewing_->howManyElements()) return;
    // A version keeps at least one table. The refusal is only counted as a beep and leaves no undo
    // step.
    if (viewing_->howManyElements() == 1) {
        ++beeps_;
        return;
    }
    // The element and its description are packed up before the removal; afterwards position n
    // belongs to another table or to none.
    auto carried = DSElementCarryingCase::createWithElement(viewing_->elementNumber(n), viewing_->descriptionForElementAtIndex(n));
    step([this, carried, n] { addTableToPosition(carried, n); });
    viewing_->removeElementNumber(n);
    // Erasing the entry moves the working copies behind it down by one, in step with their tables.
    // The list may be shorter than the number of tables, hence the check.
    if (int64_t(mutableData_.size()) > n) mutableData_.erase(mutableData_.begin() + n);
    otherColumns_.clear();
    // The selection fell off the end: with three tables and position 2 selected, a removal leaves
    // two, so the selection becomes 1.
    if (whichSequence_ >= viewing_->howManyElements()) {
        whichSequence_ = int32_t(viewing_->howManyElements() - 1);
        displayed_ = elementAt(whichSequence_);
        fillInBasedOnSelectedSequence();
    } else if (n == whichSequence_) {
        // The table that followed has moved into position n, so the selection number stays while
        // the contents are read anew.
        displayed_ = elementAt(n);
        fillInBasedOnSelectedSequence();
    }
}

// The reverse of removeSequenceNumber; each registers the other as its undo step. Here n may equal
// the number of tables, which puts the table back at the end.
void KRDataObjectDocument::addTableToPosition(const std::shared_ptr<DSElementCarryingCase>& table, int64_t n) {
    if (!viewing_ || !table || !table->element() || n < 0 || n > viewing_->howManyElements()) return;
    insertTable(table->element(), table->elementDescription(), n);
    if (n == whichSequence_) {
        displayed_ = elementAt(n);
        fillInBasedOnSelectedSequence();
    }
    step([this, n] { removeSequenceNumber(n); });
}
