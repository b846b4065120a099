/*
 * Opens, saves and shows one data object, and edits its name, description, parameters and table
 * descriptions. A selection runs downwards: the version row sets the version viewed, the table
 * position picks the table displayed, and from that table come the column names, the values and
 * the row count that the lists are answered from. An edit hands its reverse, holding the old
 * value, to the undo manager through one helper that also marks the document as edited. Reading
 * has to come before the window is loaded, since loading takes the structure from the object and
 * selects the latest version. Objects come from a shared server that counts their uses.
 */
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/Model/DataTable/DataSource/DSServer.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

using platform::PropertyList;

namespace {

// The value of a parameter's text as an expression, none when it does not evaluate.
std::optional<double> parameterValue(const std::string& text) {
    VQExprValue r = VQExpression::evaluateNumberFromString(text);
    return r.isNumber() ? std::optional<double>(r.doubleValue()) : std::nullopt;
}

}  // namespace

KRDataObjectDocument::~KRDataObjectDocument() {
    if (dataContent_) {
        // The table is shared and may outlive the document, so it must not keep pointers to it.
        dataContent_->setDataSource(nullptr);
        dataContent_->setTarget(nullptr);
    }
    // The steps capture this document, so none may remain once it is gone.
    undo_.removeAllActionsWithTarget(this);
    // The second argument is true when nothing was changed since the last read or save.
    if (object_) DSServer::sharedServer().closingFileForObject(object_, !edited_);
}

// Every edit passes through here. Undoing runs the same setters, so it registers a reverse step
// too and also leaves the document marked as edited.
void KRDataObjectDocument::step(platform::UndoManager::Action action) {
    undo_.registerUndoWithTarget(this, std::move(action));
    edited_ = true;
}

bool KRDataObjectDocument::readFromURL(const std::string& url) {
    DSServer& server = DSServer::sharedServer();
    // Gives back the use of the object held so far before the pointer is replaced; otherwise its
    // count would stay one too high.
    if (object_) server.decrementUseCount(object_);
    object_ = server.objectWithURL(url);
    if (object_) server.incrementUseCount(object_);
    edited_ = false;
    return true;
}

bool KRDataObjectDocument::writeToURL(const std::string& path) {
    if (!object_) {
        VQMessageCenter::addMessage("There is no data object to save");
        return false;
    }
    // The object stays inside or outside the data store as it was. A failed save returns before
    // the edited mark is cleared, so the document still counts as changed.
    if (!object_->saveWithName(path, object_->savedInsideDataStore())) return false;
    edited_ = false;
    return true;
}

std::string KRDataObjectDocument::displayName() const {
    if (!object_) return "Untitled";
    // An object in the store goes by its own name. Any other goes by the last part of its path, so
    // "/data/run1" shows as "run1".
    if (object_->savedInsideDataStore()) return object_->name().empty() ? "Untitled" : object_->name();
    return object_->url() ? std::filesystem::path(object_->url()->where).filename().string() : "Untitled";
}

int64_t KRDataObjectDocument::lengthOf(const Values& v) {
    return std::visit([](const auto& list) { return int64_t(list.size()); }, v);
}

// Uses up to 14 significant digits, which hides binary rounding: 0.1 + 0.2 gives "0.3". Very large
// or small values switch to an exponent, as 1e+20 does. std::to_chars ignores the locale, so the
// decimal sign is a point everywhere, and 64 characters are ample for this precision.
std::string KRDataObjectDocument::formatNumber(double value) {
    if (std::isnan(value)) return "";
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 14);
    return std::string(buffer, r.ptr);
}

void KRDataObjectDocument::windowControllerDidLoadNib() {
    structure_ = object_ ? object_->structure() : nullptr;
    // The identifiers must be complete before buildWindow, which creates the table from them. The
    // version is selected only after that, so that filling in its data reloads a table that
    // exists.
    cellColumns_ = {""};
    if (structure_)
        for (const std::string& name : structure_->columnNames()) cellColumns_.push_back(name);
    buildWindow();
    if (object_ && object_->numberOfVersions() > 0) selectVersionRow(object_->numberOfVersions() - 1);
    nameField_ = object_ ? object_->name() : "";
    descriptionField_ = object_ ? object_->shortInfo() : "";
    window_->setTitle(displayName());
}

bool KRDataObjectDocument::displayElementNumberEditColumnRow(int64_t n, const std::string& column, int64_t row) {
    // The table is selected before the column is checked, so the selection changes even when the
    // result is false.
    selectTableRow(n);
    // The empty identifier is in the list as the row-number column, so it needs its own test to be
    // refused.
    if (column.empty() || std::find(cellColumns_.begin(), cellColumns_.end(), column) == cellColumns_.end()) {
        VQMessageCenter::addMessage("Could not find column, please report");
        return false;
    }
    ++broughtToFront_;
    startEditingCell(column, row);
    return true;
}

// Null for a position outside the version and also for an element that is not a table, so callers
// test the result.
std::shared_ptr<DSElementTable> KRDataObjectDocument::elementAt(int64_t n) const {
    if (!viewing_ || n < 0 || n >= viewing_->howManyElements()) return nullptr;
    return std::dynamic_pointer_cast<DSElementTable>(viewing_->elementNumber(n));
}

std::vector<std::string> KRDataObjectDocument::namesAt(int64_t n) const {
    // The names of the table shown were already read when it was selected; for other positions
    // they come from the element itself.
    if (n == whichSequence_) return namesInElements_;
    auto element = elementAt(n);
    return element && element->tableStructure() ? element->tableStructure()->columnNames() : std::vector<std::string>();
}

void KRDataObjectDocument::selectVersionRow(int64_t row) {
    if (!object_ || row < 0 || row >= object_->numberOfVersions()) return;
    versionRow_ = row;
    fillInBasedOnSelectedRow();
}

void KRDataObjectDocument::fillInBasedOnSelectedRow() {
    auto version = object_->versionNumber(versionRow_);
    // Selecting the version already viewed changes nothing and reads nothing again.
    if (!version || version == viewing_) return;
    viewing_ = version;
    // Editing cells, pasting and adding tables depend on this mark, so it is set together with the
    // version.
    viewingLast_ = versionRow_ == object_->numberOfVersions() - 1;
    // The table position is kept across versions where it exists: position 4 in a version with
    // three tables becomes 2, and 0 in one without tables.
    if (viewing_->howManyElements() <= whichSequence_) whichSequence_ = int32_t(std::max<int64_t>(0, viewing_->howManyElements() - 1));
    displayed_ = elementAt(whichSequence_);
    fillInBasedOnSelectedSequence();
}

void KRDataObjectDocument::selectTableRow(int64_t row) {
    if (!viewing_ || row < 0 || row >= viewing_->howManyElements() || row == whichSequence_) return;
    whichSequence_ = int32_t(row);
    displayed_ = elementAt(row);
    fillInBasedOnSelectedSequence();
}

void KRDataObjectDocument::fillInBasedOnSelectedSequence() {
    // Everything read from the previous table is cleared first, so a missing table or structure
    // leaves no old columns behind.
    namesInElements_.clear();
    dataColumns_.clear();
    maxRows_ = 0;
    if (!displayed_ || !displayed_->tableStructure()) return;
    namesInElements_ = displayed_->tableStructure()->columnNames();
    for (const std::string& name : namesInElements_) {
        // A column is read as numbers if the element has it as such, otherwise as texts. One that
        // is neither gets no entry.
        if (auto numbers = displayed_->numbersForColumn(name)) dataColumns_[name] = *numbers;
        else if (auto texts = displayed_->stringsForColumn(name)) dataColumns_[name] = *texts;
    }
    // The count is taken after the columns are read and before the reload, during which the table
    // asks for it.
    recomputeNumberOfRows();
    if (dataContent_) dataContent_->reloadData();
}

int64_t KRDataObjectDocument::numberOfRows(List list) const {
    switch (list) {
        case List::Versions: return object_ ? object_->numberOfVersions() : 0;
        case List::Tables: return viewing_ ? viewing_->howManyElements() : 0;
        case List::Structure: return structure_ ? structure_->numberOfColumns() : 0;
        case List::Parameters: return object_ ? object_->numberOfParameters() : 0;
        // One more than the longest column, for the empty row to type into: five rows of data give
        // 6.
        case List::Cells: return displayed_ ? maxRows_ + 1 : 0;
    }
    return 0;
}

std::optional<std::string> KRDataObjectDocument::objectValue(List list, const std::string& identifier, int64_t row) const {
    // This check also covers missing objects: without an object, version or structure the count is
    // 0, so the cases below can use the pointers directly.
    if (row < 0 || row >= numberOfRows(list)) return std::nullopt;
    switch (list) {
        case List::Versions:
            if (identifier == "Size") return std::to_string(object_->sizeOfVersionNumber(row));
            return identifier == "Date" ? std::optional<std::string>() : std::optional<std::string>("Description");
        case List::Tables: {
            if (identifier == "#") return std::to_string(row + 1);
            if (identifier == "Rows") {
                auto element = elementAt(row);
                return std::to_string(element ? element->numberOfRows() : 0);
            }
            return viewing_->descriptionForElementAtIndex(row);
        }
        case List::Structure:
            return identifier == "Name" ? structure_->nameOfColumnNumber(row) : structure_->typeOfColumnNumber(row);
        case List::Parameters: {
            const PropertyList p = object_->parameterNumber(row);
            // Any identifier other than "Name" and "Type" reads the parameter's text.
            const PropertyList* v = p.get(identifier == "Name" ? "Name" : identifier == "Type" ? "Type" : "String");
            if (!v) return std::nullopt;
            return v->isString() ? v->asString() : std::to_string(v->asInteger());
        }
        case List::Cells:
            if (identifier.empty()) return std::to_string(row + 1);
            return cellText(identifier, row);
    }
    return std::nullopt;
}

std::string KRDataObjectDocument::cellText(const std::string& identifier, int64_t row) const {
    const Values* v = values(identifier, whichSequence_);
    // Columns may differ in length. Rows past the end of a shorter one, and the extra row at the
    // bottom, show as empty.
    if (!v || row >= lengthOf(*v)) return "";
    if (const auto* numbers = std::get_if<std::vector<double>>(v)) return formatNumber((*numbers)[size_t(row)]);
    return std::get<std::vector<std::string>>(*v)[size_t(row)];
}

void KRDataObjectDocument::nameChanged(const std::string& text) {
    // Leaving the field without a change must not create an undo step or mark the document as
    // edited.
    if (!object_ || text == object_->name()) return;
    setObjectDisplayName(text);
}

void KRDataObjectDocument::setObjectDisplayName(const std::string& text) {
    if (!object_) return;
    // The old name is stored in the step before it is overwritten. Undo comes back through this
    // method, so the field follows the object.
    step([this, old = object_->name()] { setObjectDisplayName(old); });
    nameField_ = text;
    object_->setName(text);
}

void KRDataObjectDocument::descriptionChanged(const std::string& text) {
    if (!object_ || text == object_->shortInfo()) return;
    setObjectDescription(text);
}

void KRDataObjectDocument::setObjectDescription(const std::string& text) {
    if (!object_) return;
    // Works like the name: the old text goes into the step first, and undo updates the field as
    // well.
    step([this, old = object_->shortInfo()] { setObjectDescription(old); });
    descriptionField_ = text;
    object_->setShortInfo(text);
}

void KRDataObjectDocument::addParameter() {
    if (!object_) return;
    appendParameter(PropertyList::dictionary({{"Name", PropertyList::string("Empty")},
                                              {"Type", PropertyList::integer(0)},
                                              {"String", PropertyList::string("")}}));
}

// A parameter added is a change of the object like any other: one undo step.
void KRDataObjectDocument::appendParameter(const PropertyList& parameter) {
    object_->addParameter(parameter);
    step([this] { removeLastParameter(); });
}

// The counterpart of appendParameter; each registers the other. Steps are undone newest first, so
// the last parameter is then the one that was added.
void KRDataObjectDocument::removeLastParameter() {
    const int64_t n = object_ ? object_->numberOfParameters() : 0;
    if (n == 0) return;
    // Read before the removal, so that putting it back restores all its entries and not just an
    // empty parameter.
    const PropertyList last = object_->parameterNumber(n - 1);
    object_->removeLastParameter();
    step([this, last] { appendParameter(last); });
}

void KRDataObjectDocument::editParameter(const std::string& identifier, int64_t row, const std::string& value) {
    if (!object_ || row < 0 || row >= object_->numberOfParameters()) return;
    const PropertyList old = object_->parameterNumber(row);
    PropertyList p = old;
    if (identifier == "Name") {
        p.set("Name", PropertyList::string(value));
    } else {
        if (identifier == "Type") {
            // Text that does not start with a number leaves the type at 0, since std::from_chars
            // then does not touch the variable. Of "12x" the 12 is taken.
            int64_t type = 0;
            std::from_chars(value.data(), value.data() + value.size(), type);
            p.set("Type", PropertyList::integer(type));
        } else {
            p.set("String", PropertyList::string(value));
        }
        const PropertyList* type = p.get("Type");
        const PropertyList* text = p.get("String");
        // Only a parameter of type 0 has a number, and only if its text evaluates to one: the text
        // "1.5" gives 1.5.
        std::optional<double> v = type && type->asInteger() == 0 && text && text->isString()
                                      ? parameterValue(text->asString())
                                      : std::nullopt;
        // The old "Value" is always left out and added again only when there is a new number.
        // Otherwise a changed type or text would keep a number that no longer belongs to it.
        PropertyList::Dictionary entries;
        for (const auto& e : p.entries())
            if (e.first != "Value") entries.push_back(e);
        if (v) entries.emplace_back("Value", PropertyList::real(*v));
        p = PropertyList::dictionary(std::move(entries));
    }
    if (p == old) return;
    changeParameterTo(row, p);
}

void KRDataObjectDocument::changeParameterTo(int64_t n, const PropertyList& parameter) {
    if (!object_ || n < 0 || n >= object_->numberOfParameters()) return;
    // The step keeps the whole earlier parameter, so undo brings back the matching "Value" along
    // with the text or type.
    step([this, n, old = object_->parameterNumber(n)] { changeParameterTo(n, old); });
    object_->changeParameter(n, parameter);
}

void KRDataObjectDocument::editTableDescription(int64_t row, const std::string& text) {
    if (!viewing_ || row < 0 || row >= viewing_->howManyElements()) return;
    // No description and an empty one count as the same here, so clearing a field that was already
    // empty makes no step.
    if (viewing_->descriptionForElementAtIndex(row).value_or("") == text) return;
    setDescriptionForElementNumber(text, row);
}

void KRDataObjectDocument::setDescriptionForElementNumber(std::optional<std::string> description, int64_t n) {
    // The description goes to the latest version, whichever version is shown when an undo step
    // runs.
    auto latest = object_ ? object_->latestVersion() : nullptr;
    if (!latest || n < 0 || n >= latest->howManyElements()) return;
    // The old description stays optional in the step, so undo can return to having none instead of
    // an empty text.
    step([this, n, old = latest->descriptionForElementAtIndex(n)] {
        setDescriptionForElementNumber(old, n);
    });
    latest->setDescriptionForElementAtIndex(std::move(description), n);
}
