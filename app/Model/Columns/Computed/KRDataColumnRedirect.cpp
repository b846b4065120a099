/*
 * Forwards the questions about rows and kind to another column, found by name when first needed.
 * target() keeps the result of the lookup, a failed one included, until resolved_ is cleared by a
 * change of sources or by a new gathering of suppliers. The target is also reported as a supplier,
 * which ties this column to the changes of the one it stands for. No rows are stored here.
 */
#include "app/Model/Columns/Computed/KRDataColumnRedirect.h"

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Model/Variables/KRVariable.h"

void KRDataColumnRedirect::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    columnName_ = std::make_shared<KRTextInputController>("");
}

void KRDataColumnRedirect::finishConnections() {
    KRComputedColumnBase::finishConnections();
    connectWithName(columnName_, "Column Name");
}

void KRDataColumnRedirect::setColumnName(const std::string& name) {
    if (!columnName_) return;
    columnName_->setStringValueRecordUndo(name, true);
    updateColumnExpression();
}

// A variable's text wins over a column of the same name: if the setting is "pick" and a variable
// "pick" holds "Height", the result is "Height"; without such a variable it is "pick".
std::string KRDataColumnRedirect::targetName() {
    const std::string name = columnName_ ? columnName_->stringValue() : std::string();
    if (KRDocumentLink* doc = document())
        if (auto text = doc->stringForParameter(name)) return *text;
    return name;
}

AmbrelColumn* KRDataColumnRedirect::target() {
    if (resolved_) return target_;
    // This nested call returns before touching target_ or resolved_, so its null is not kept; the
    // outer call stores the final answer.
    if (resolving_) return nullptr;  // a chain of redirections that comes back here
    resolving_ = true;
    target_ = KRComputedColumns::columnWithName(*this, targetName(), true);
    // Following it must not lead back to this column.
    if (target_ && !canAddSupplier(target_)) target_ = nullptr;
    resolving_ = false;
    resolved_ = true;
    return target_;
}

// Reports both the variable behind the name and the column found. Clearing resolved_ first forces
// a new lookup, so the links follow the present name and not an earlier target. Either entry can
// be null when nothing is found.
std::vector<KRDependencyBase*> KRDataColumnRedirect::extraSuppliers() {
    std::vector<KRDependencyBase*> nodes;
    KRDocumentLink* doc = document();
    if (doc && columnName_) nodes.push_back(doc->parameterWithNameRelativeTo(columnName_->stringValue(), nullptr));
    resolved_ = false;
    nodes.push_back(target());
    return nodes;
}

void KRDataColumnRedirect::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The name or the variable behind it changed: another column may be meant.
    const bool variable = dynamic_cast<KRParameterController*>(supplier) != nullptr;
    // The visited set is tested before the base class receives it, and the table relinks its
    // columns before the change travels on to readers.
    if ((supplier == columnName_.get() || variable) && !visited.contains(this))
        if (KRDataTableLink* t = table()) t->updateColumnExpressions();
    KRComputedColumnBase::entryChangedAlreadySentFor(supplier, visited);
}

std::optional<std::string> KRDataColumnRedirect::whatIsTheError() {
    if (target()) return std::nullopt;
    return "No column named \"" + targetName() + "\"";
}

bool KRDataColumnRedirect::isStringColumn() { return target() && target()->isStringColumn(); }
bool KRDataColumnRedirect::isDateColumn() { return target() && target()->isDateColumn(); }
std::optional<platform::PlatformDateFormatter> KRDataColumnRedirect::dateFormatter() {
    return target() ? target()->dateFormatter() : std::nullopt;
}
int64_t KRDataColumnRedirect::howManyEntries() { return target() ? target()->howManyEntries() : 0; }
AmbrelColumn::Numbers KRDataColumnRedirect::numberVersion() {
    return target() ? target()->numberVersion() : krcol::makeNumbers(0);
}
AmbrelColumn::Bytes KRDataColumnRedirect::whichAreIncluded() {
    return target() ? target()->whichAreIncluded() : krcol::makeBytes(0);
}
std::optional<double> KRDataColumnRedirect::valueAtRow(int64_t row) {
    return target() ? target()->valueAtRow(row) : std::nullopt;
}
std::optional<std::string> KRDataColumnRedirect::stringVersionForRow(int64_t row) {
    // Without a target the text is an empty string, whereas valueAtRow answers none.
    return target() ? target()->stringVersionForRow(row) : std::string();
}
bool KRDataColumnRedirect::stringVersionIsEmptyForRow(int64_t row) {
    return !target() || target()->stringVersionIsEmptyForRow(row);
}
bool KRDataColumnRedirect::validEntryAtIndex(int64_t row) { return target() && target()->validEntryAtIndex(row); }
