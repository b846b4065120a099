/*
 * Builds one text per row from a token list that mixes fixed text with references to columns and
 * variables. linkColumns turns those references into suppliers; a change from one of them, or of
 * the tokens, merely clears upToDate_. The next reader calls bringUpToDate, which renders the rows
 * and fills texts_, numbers_ and mask_ together, so the three have equal lengths afterwards.
 * Accessors must therefore go through bringUpToDate before touching these fields.
 */
#include "app/Model/Columns/Computed/KRDataColumnStringExpression.h"

#include <algorithm>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Model/Columns/Computed/KRDataColumnNumberFromString.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRTokenList.h"
#include "app/Model/Variables/KRVariable.h"

void KRDataColumnStringExpression::createForCommandLine() {
    AmbrelColumn::createForCommandLine();
    tokens_ = std::make_shared<KRTokenInputController>();
}

void KRDataColumnStringExpression::finishConnections() {
    AmbrelColumn::finishConnections();
    connectWithName(tokens_, "Tokens");
}

// Counts what is held now and does not trigger rendering. Two rows "ab" and "cde" cost two
// doubles, two mask bytes, five characters and two std::string objects.
int64_t KRDataColumnStringExpression::memoryUsed() {
    int64_t bytes = krcol::lengthOf(numbers_) * int64_t(sizeof(double)) + krcol::lengthOf(mask_);
    for (const auto& t : texts_) bytes += int64_t(t.size() + sizeof(std::string));
    return bytes;
}

// ---- the token text -------------------------------------------------------------------

KRDataColumnStringExpression::Tokens KRDataColumnStringExpression::tokens() const {
    return tokens_ ? tokens_->tokensToReturn() : Tokens();
}

void KRDataColumnStringExpression::setTokensRecordUndo(const Tokens& tokens, bool recordUndo) {
    // An equal list ends here, so it causes no undo entry, relinking or rendering.
    if (!tokens_ || KRTokens::sameList(tokens, tokens_->tokensToReturn())) return;
    tokens_->setObjectValueRecordUndo(tokens, recordUndo);
    // Must follow the assignment above, because linkColumns reads the token list back from the
    // input.
    linkColumns();
    upToDate_ = false;
}

// ---- what its token input asks --------------------------------------------------------

bool KRDataColumnStringExpression::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::ColumnForSerialNumber:
        case KROwnerQuestion::LabelsFor:
        case KROwnerQuestion::PropertyIsANumber:
        case KROwnerQuestion::PropertyIsADate:
        case KROwnerQuestion::PropertyIsAText:
        case KROwnerQuestion::InputTextAllowString:
            return true;
        default:
            return AmbrelColumn::answers(question);
    }
}

bool KRDataColumnStringExpression::inputTextAllowStringReason(KRInputController& input, const std::string& text,
                                                              std::string& reason) {
    // Only the step from some tokens to an empty text is refused; a column that is already empty
    // accepts it.
    if (&input != tokens_.get() || !text.empty() || tokens().empty()) return true;
    reason = "An empty text would clear the column; the text is kept";
    return false;
}

KRColumnLink* KRDataColumnStringExpression::columnForSerialNumber(int64_t serial) {
    return KRComputedColumns::columnWithSerialNumber(*this, serial);
}

// Offers the names a token may refer to. This column is left out because its text cannot depend on
// itself, and so are unnamed columns and those with a nonzero collapser type.
std::vector<std::string> KRDataColumnStringExpression::labelsFor(const KRDependencyBase&) {
    std::vector<std::string> names;
    KRDataTableLink* t = table();
    if (!t) return names;
    for (AmbrelColumn* c : t->allColumns()) {
        if (c == this || c->collapserType() != 0) continue;
        std::string n = c->name().value_or(std::string());
        if (!n.empty()) names.push_back(n);
    }
    return names;
}

AmbrelColumn* KRDataColumnStringExpression::columnVisibleByName(const std::string& name) {
    return KRComputedColumns::columnWithName(*this, name, true);
}

bool KRDataColumnStringExpression::propertyIsANumber(const std::string& label) {
    AmbrelColumn* c = columnVisibleByName(label);
    // A column that reports itself as both number and date counts as a date here, so a label does
    // not get both answers.
    return c && c->isNumberColumn() && !c->isDateColumn();
}
bool KRDataColumnStringExpression::propertyIsADate(const std::string& label) {
    AmbrelColumn* c = columnVisibleByName(label);
    return c && c->isDateColumn();
}
bool KRDataColumnStringExpression::propertyIsAText(const std::string& label) {
    AmbrelColumn* c = columnVisibleByName(label);
    return c && c->isStringColumn();
}

// ---- links and changes ----------------------------------------------------------------

std::vector<AmbrelColumn*> KRDataColumnStringExpression::columnsNamed() {
    std::vector<AmbrelColumn*> columns;
    for (const platform::PropertyList& element : tokens()) {
        if (!KRTokens::isToken(element) || !KRTokens::isColumnToken(element)) continue;
        auto serial = KRTokens::integer(element, KRTokenKey::kColumnSerial);
        if (AmbrelColumn* c = KRComputedColumns::columnWithSerialNumber(*this, serial))
            if (std::find(columns.begin(), columns.end(), c) == columns.end()) columns.push_back(c);
    }
    return columns;
}

// Makes the suppliers match the present tokens. Columns or variables that canAddSupplier refuses
// are left unlinked. The wanted list is set first, as the connecting and disconnecting calls take
// no arguments of their own.
void KRDataColumnStringExpression::linkColumns() {
    std::vector<KRDependencyBase*> wanted;
    for (AmbrelColumn* c : columnsNamed())
        if (canAddSupplier(c)) wanted.push_back(c);
    // The variables its text names, so that their changes reach it too.
    if (KRDocumentLink* doc = document())
        for (const platform::PropertyList& element : tokens())
            if (KRTokens::isToken(element) && KRTokens::isParameterToken(element))
                if (KRDependencyBase* p = doc->parameterWithNameRelativeTo(KRTokens::text(element, KRTokenKey::kLabel),
                                                                          nullptr);
                    p && canAddSupplier(p))
                    wanted.push_back(p);
    setSuppliersThatItWantsToConnectTo(wanted);
    connectMissingSuppliers();
    disconnectUnwantedSuppliers();
}

// Relinks even if the tokens are unchanged, since a serial number or variable name in them may now
// find something else.
bool KRDataColumnStringExpression::updateColumnExpression() {
    linkColumns();
    upToDate_ = false;
    return true;
}

void KRDataColumnStringExpression::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (!visited.contains(this)) {
        // Cleared before the table is told, so that a grid reading rows during its update gets
        // newly rendered ones.
        upToDate_ = false;
        // A new text: the grid shows the column's new rows.
        if (supplier && supplier == tokens_.get())
            if (KRDataTableLink* t = table()) {
                t->updateColumnExpressions();
                t->syncDataTable();
            }
    }
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}

// ---- rendering ------------------------------------------------------------------------

void KRDataColumnStringExpression::bringUpToDate() {
    if (upToDate_) return;
    // Set before the work, not after: rendering hands this column to the token code, and a call
    // back into an accessor then returns at once instead of starting the rendering again.
    upToDate_ = true;
    KRDependencyBase::complainIfBroadcasting();
    texts_.clear();
    const Tokens list = tokens();
    std::vector<AmbrelColumn*> columns = columnsNamed();
    // No tokens give no rows, and tokens without any column found give one. Otherwise the longest
    // column decides: columns of 3 and 5 rows give 5.
    int64_t rows = list.empty() ? 0 : 1;
    if (!columns.empty()) {
        rows = 0;
        for (AmbrelColumn* c : columns) rows = std::max(rows, c->howManyEntries());
    }
    texts_.reserve(size_t(rows));
    for (int64_t row = 0; row < rows; ++row) {
        platform::PropertyList constants = platform::PropertyList::dictionary();
        platform::PropertyList strings = platform::PropertyList::dictionary();
        for (AmbrelColumn* c : columns) {
            const std::string key = KRTokenInputController::keyForColumnSerial(c->columnSerialNumber());
            // Past its end a shorter column has no entry in either dictionary for this row.
            if (row >= c->howManyEntries()) continue;
            // The text is set even if it is missing, then as an empty string; the number is added
            // only where a column that is not a text column has a value.
            strings.set(key, platform::PropertyList::string(c->stringVersionForRow(row).value_or(std::string())));
            if (auto v = c->valueAtRow(row); v && !c->isStringColumn()) constants.set(key, platform::PropertyList::real(*v));
        }
        texts_.push_back(
            KRTokenInputController::computeStringWithTokens(list, &constants, &strings, nullptr, this, document()));
    }
    // Rows start as 0.0 with mask 0, and only a text that is wholly a number changes that: "12"
    // gives 12 with mask 1, while "12 kg" and "1,234" stay masked out, since separators are not
    // removed here.
    numbers_ = krcol::makeNumbersFilled(rows, 0.0);
    mask_ = krcol::makeMask(rows, 0);
    for (int64_t i = 0; i < rows; ++i)
        if (auto v = KRDataColumnNumberFromString::numberFromText(texts_[size_t(i)], false)) {
            numbers_->mutableDoublePointer()[i] = *v;
            mask_->mutableCharPointer()[i] = 1;
        }
    // The serial number moves when the rows are rendered, not when upToDate_ is cleared.
    updateSerialNumber();
}

int64_t KRDataColumnStringExpression::howManyEntries() {
    bringUpToDate();
    return int64_t(texts_.size());
}

std::optional<std::string> KRDataColumnStringExpression::stringVersionForRow(int64_t row) {
    bringUpToDate();
    // A row out of range reads as an empty string, not as none, so stringVersionIsEmptyForRow is
    // true for it.
    if (row < 0 || row >= int64_t(texts_.size())) return std::string();
    return texts_[size_t(row)];
}

std::optional<AmbrelColumn::Strings> KRDataColumnStringExpression::stringVersionForRows() {
    bringUpToDate();
    return texts_;
}

AmbrelColumn::Strings KRDataColumnStringExpression::stringList() {
    bringUpToDate();
    return texts_;
}

bool KRDataColumnStringExpression::stringVersionIsEmptyForRow(int64_t row) {
    return stringVersionForRow(row).value_or(std::string()).empty();
}

AmbrelColumn::Numbers KRDataColumnStringExpression::numberVersion() {
    bringUpToDate();
    return numbers_;
}

AmbrelColumn::Bytes KRDataColumnStringExpression::whichAreIncluded() {
    bringUpToDate();
    return mask_;
}

bool KRDataColumnStringExpression::validEntryAtIndex(int64_t row) {
    bringUpToDate();
    // The bounds test has to come first, as the mask has exactly one byte per text.
    return row >= 0 && row < int64_t(texts_.size()) && mask_->constCharPointer()[row];
}

std::optional<double> KRDataColumnStringExpression::valueAtRow(int64_t row) {
    // This call also renders if needed, so numbers_ exists and row is in range below.
    if (!validEntryAtIndex(row)) return std::nullopt;
    return numbers_->constDoublePointer()[row];
}

// Carries the name, type, settings and width but no strings, numbers or mask, so the rows have to
// be rendered again from the tokens.
KRRecreateDataColumn::Ptr KRDataColumnStringExpression::toRecreateColumnForDrag(bool) {
    auto s = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        name().value_or(""), type(), propertyListDescription(nullptr), std::nullopt, nullptr, nullptr, std::nullopt);
    s->setWidth(width());
    return s;
}

// The new column receives the texts as rendered now, without the tokens, so later changes of the
// source columns do not reach it.
std::shared_ptr<AmbrelColumn> KRDataColumnStringExpression::convertToStringColumn() {
    auto column = KRDataColumnString::createFromListForDocument(stringList(), document());
    column->setName(displayName());
    return column;
}
