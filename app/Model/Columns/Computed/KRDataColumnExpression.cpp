/*
 * Works out a column from a formula over other columns and the document's parameters. A changed
 * formula is parsed, the columns and parameters it names are linked as suppliers, and the kept
 * rows are marked stale; the computing itself waits until a reader asks for rows. Such a reader
 * first parses what is pending, then computes if the rows are stale. Long formulas that work row
 * by row are evaluated in runs spread over threads, the others in one go. Flags held during the
 * computing notice a source that reads this column back.
 */
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "core/Support/QXParallelChunks.h"
#include "app/Model/Variables/KRVariable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"
#include "shared/VQExpression/Handlers/VQExprArray.h"
#include "shared/VQExpression/Handlers/VQExpressionErrorHandler.h"
#include "shared/VQExpression/Handlers/VQExpressionRandomNumber.h"

namespace {
// Rows evaluated at a time: small enough that the temporaries of one chunk
// stay in the processor's caches.
constexpr int64_t kChunkRows = 1 << 16;

// A formula of blanks alone computes nothing.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Each thread makes a formatter of its own on first use, so conversions on different threads do
// not share one.
const VQNumberFormatter& valueFormat() {
    thread_local const std::shared_ptr<VQNumberFormatter> format = [] {
        auto f = VQNumberFormatter::createWithSignificantDigits(15);
        f->setUseUnicodeMinus(false);
        return f;
    }();
    return *format;
}

// Whether the expression gives each row from that row alone, so that it can
// be evaluated a run of rows at a time: only element-wise functions, no list
// or array literals (a mean, a sum, a subscript or rand need all rows).
bool elementWise(const std::string& text) {
    // The transparent comparison lets the lookup below take a string_view without building a
    // string for each name.
    static const std::set<std::string, std::less<>> functions = {
        "sin",  "cos",   "tan",  "asin",  "acos", "atan",  "sinh", "cosh",     "tanh", "atanh", "sqrt",
        "cbrt", "gamma", "loggamma", "exp", "log", "log1p", "log10", "log2", "erfc", "erf", "abs",
        "floor", "ceil", "round", "isnan", "isfinite", "sinc", "rect", "tri", "H", "sgn"};
    if (text.find_first_of("{}[]\"") != std::string::npos) return false;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Names start at a letter or an underscore, everything else is stepped over. In "1e5*x"
        // the scan picks up "e5" and "x", and both pass because no parenthesis follows them.
        if (!std::isalpha(c) && c != '_') {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
        size_t j = i;
        while (j < text.size() && text[j] == ' ') ++j;
        // A name counts as a call when a parenthesis follows, with or without blanks between. "sin
        // (x) + a" passes, while "mean(x)" does not, nor does a column read by row such as "x(3)".
        // A function missing from the list costs speed, not correctness, as the formula is then
        // evaluated at once; one wrongly added would see a single run instead of all rows.
        if (j < text.size() && text[j] == '(' && !functions.count(std::string_view(text).substr(start, i - start)))
            return false;
    }
    return true;
}

// The set is shared and constant, so parse() copies it before adding column names. These entries
// let the names be parsed; compute() inserts the functions with their generator under the same
// names.
std::shared_ptr<const VQFunctionDefinitions> randomDefinitions() {
    static const auto definitions = std::make_shared<const VQFunctionDefinitions>(VQFunctionDefinitions{
        {"rand", VQExpressionRandomNumberUniform::definition()},
        {"nrand", VQExpressionRandomNumberNormal::definition()},
        {"wrand", VQExpressionRandomNumberWeibull::definition()}});
    return definitions;
}

// The column's numbers as an argument of n rows: its own storage when every
// row is there and valid, else a copy with the missing rows as NaN, marked in
// `missing` (made n long on the first missing row).
VQExprValue columnArgument(AmbrelColumn& column, int64_t n, std::vector<char>& missing) {
    AmbrelColumn::Numbers numbers = column.numberVersion();
    AmbrelColumn::Bytes mask = column.whichAreIncluded();
    // The row numbers have no rows of their own: as many as were prepared.
    const int64_t rows = column.isRowNumberColumn() ? n : column.howManyEntries();
    // The shortest of the three lengths counts, so an array shorter than the row count is not read
    // past its end.
    const int64_t have = std::min<int64_t>({rows, krcol::lengthOf(numbers), krcol::lengthOf(mask)});
    const double* v = krcol::doubles(numbers);
    const char* m = krcol::chars(mask);
    // memchr looks for a first excluded row; the test for n == 0 keeps it away from a pointer that
    // may be null. With n = 4 and the mask 1 1 0 1 the copy is made, its third number is NaN, and
    // `missing` becomes 0 0 1 0.
    if (have >= n && (n == 0 || std::memchr(m, 0, size_t(n)) == nullptr))
        return VQExprValue(VQExprDoubleArray::createWithConstData(v, n, 1, 1, numbers));
    if (missing.empty()) missing.assign(size_t(n), 0);
    auto copy = VQExprDoubleArray::createArrayOfLength(n);
    double* out = copy->mutablePointer();
    for (int64_t i = 0; i < n; ++i) {
        const bool there = i < have && m[i];
        out[i] = there ? v[i] : NAN;
        // The marks of all column arguments gather in one list. A row missing in one source stays
        // without a value even where the formula makes a number of the NaN, as isnan(x) does.
        if (!there) missing[size_t(i)] = 1;
    }
    return VQExprValue(copy);
}
}  // namespace

void KRDataColumnExpression::createForCommandLine() {
    AmbrelColumn::createForCommandLine();
    expression_ = std::make_shared<KRTextInputController>("");
    seed_ = std::make_shared<KRNumberInputController>("1");
}

void KRDataColumnExpression::finishConnections() {
    AmbrelColumn::finishConnections();
    connectWithName(expression_, "Expression");
    connectWithName(seed_, "Seed");
}

std::string KRDataColumnExpression::description() {
    return "Expression column \"" + displayName() + "\" = " + expressionString();
}

int64_t KRDataColumnExpression::memoryUsed() {
    // Counts the arrays held at this moment and does not bring the rows up to date: 1000 rows with
    // their mask are 9000 bytes.
    return krcol::lengthOf(numbers_) * int64_t(sizeof(double)) + krcol::lengthOf(mask_);
}

// ---- the expression -------------------------------------------------------------------

std::string KRDataColumnExpression::expressionString() const { return expression_ ? expression_->stringValue() : ""; }

void KRDataColumnExpression::setExpressionStringRecordUndo(const std::string& text, bool recordUndo) {
    // The same text again returns early, so it leaves no undo step and the kept rows stay good.
    if (!expression_ || text == expressionString()) return;
    expression_->setStringValueRecordUndo(text, recordUndo);
    // The order matters: linkSuppliers() takes the names from the expression that parse() has just
    // made.
    parse();
    linkSuppliers();
    dropValues();
}

void KRDataColumnExpression::setExpressionStringDuringCreation(const std::string& text) {
    if (expression_) expression_->setStringValueNoNotification(text);
    // Names are not looked up yet. The flag makes the next question parse and link, when the table
    // may hold columns it lacks now.
    parsePending_ = true;
    dropValues();
}

std::string KRDataColumnExpression::errorMessageForString(const std::string& text) const {
    // A trial parse with an error handler of its own: the column's expression and errors stay as
    // they are. An empty answer means the text could be parsed, so a failure for which the handler
    // has no words still gets a message.
    VQExpressionErrorHandler errors;
    auto e = VQExpression::createFromStringFunctionsErrorHandler(text, randomDefinitions(), &errors);
    if (e) return {};
    return errors.errorString().empty() ? std::string("Could not parse the expression") : errors.errorString();
}

bool KRDataColumnExpression::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::InputTextAllowString || AmbrelColumn::answers(question);
}

bool KRDataColumnExpression::inputTextAllowStringReason(KRInputController& input, const std::string& text,
                                                        std::string& reason) {
    // Refused is just a blank text for the formula where a formula stands. Blanks over a blank
    // formula pass, as does anything typed into another input.
    if (&input != expression_.get() || !blank(text) || blank(expressionString())) return true;
    reason = "An empty formula would clear the column; the formula is kept";
    return false;
}

std::optional<std::string> KRDataColumnExpression::whatIsTheError() {
    // Both error texts are left behind by parsing, linking and computing, so those must run first.
    // A parse error goes first, since without a parsed expression nothing is evaluated.
    bringUpToDate();
    if (!parseError_.empty()) return parseError_;
    if (!evaluationError_.empty()) return evaluationError_;
    return std::nullopt;
}

void KRDataColumnExpression::setDateFormatAndTag(int32_t tag) { setNumberTypeAndDateFormat(2, tag); }

void KRDataColumnExpression::setNumberTypeAndDateFormat(int32_t type, int32_t tag) {
    // Setting what is already set leaves no undo step and no refresh.
    if (type == numberType_ && tag == dateFormatTag_) return;
    const int32_t oldType = numberType_, oldTag = dateFormatTag_;
    numberType_ = type;
    dateFormatTag_ = tag;
    if (KRDocumentLink* doc = document(); doc && doc->documentUndoManager()) {
        // The undo step holds the column weakly, so it does not keep a removed column alive and
        // does nothing once it is gone. Running it calls this method again, which registers the
        // opposite change.
        std::weak_ptr<KRDependencyBase> self = weak_from_this();
        doc->documentUndoManager()->registerUndoWithTarget(this, [self, oldType, oldTag] {
            if (auto c = std::dynamic_pointer_cast<KRDataColumnExpression>(self.lock()))
                c->setNumberTypeAndDateFormat(oldType, oldTag);
        });
    }
    if (KRDataTableLink* t = table()) t->syncDataTable();
    thisControllerChanged();
}

AmbrelColumn* KRDataColumnExpression::visibleColumnWithName(const std::string& name, bool allowStrings) {
    KRDataTableLink* t = table();
    return t ? dynamic_cast<AmbrelColumn*>(t->columnVisibleFromWithName(this, name, allowStrings)) : nullptr;
}

KRDataColumnExpression::Source KRDataColumnExpression::sourceForName(const std::string& name) {
    // The whole name is tried first, so a column really named "x.min" wins over the property min
    // of a column x.
    if (AmbrelColumn* c = visibleColumnWithName(name, false)) return {c, {}};
    // "x.min": a property of the column x.
    const size_t dot = name.rfind('.');
    // A dot at either end names no property, so ".min" and "x." find nothing. The last dot splits
    // the name: "a.b.min" is the property min of the column "a.b".
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
    if (AmbrelColumn* c = visibleColumnWithName(name.substr(0, dot), false)) return {c, name.substr(dot + 1)};
    return {};
}

bool KRDataColumnExpression::namesPropertyOfOtherColumn(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
    // Text columns are allowed here, unlike in sourceForName(), so that compute() can tell a
    // property of a column that is not numeric from an unknown name.
    AmbrelColumn* c = visibleColumnWithName(name.substr(0, dot), true);
    return c && !c->isNumberColumn();
}

void KRDataColumnExpression::parse() {
    parsePending_ = false;
    parseError_.clear();
    parsed_.reset();
    const std::string text = expressionString();
    // A blank formula is no error: parsed_ stays null, the error text stays empty, and compute()
    // leaves the column with no rows.
    if (blank(text)) return;
    // A column's name followed by a row in parentheses reads that row.
    auto definitions = std::make_shared<VQFunctionDefinitions>(*randomDefinitions());
    // Every visible name may be read by row; one that finds no number column
    // is said when the expression is computed.
    if (KRDataTableLink* t = table())
        for (const auto& [name, column] : t->namesVisibleFrom(this))
            if (column && !column->isRowNumberColumn() && column != static_cast<KRColumnLink*>(this))
                definitions->emplace(name, VQExpressionFunction::subscriptDefinition(1));
    VQExpressionErrorHandler errors;
    parsed_ = VQExpression::createFromStringFunctionsErrorHandler(text, definitions, &errors);
    if (!parsed_)
        parseError_ = errors.errorString().empty() ? std::string("Could not parse the expression") : errors.errorString();
}

void KRDataColumnExpression::linkSuppliers() {
    std::vector<KRDependencyBase*> wanted;
    // compute() does not evaluate while this text begins with "Circular", so clearing it here is
    // what lets a mended formula compute again.
    evaluationError_.clear();
    KRDocumentLink* doc = document();
    if (parsed_ && doc) {
        for (const std::string& name : parsed_->subscriptsOrUnknowns()) {
            KRDependencyBase* node = sourceForName(name).column;
            // A column hides a parameter of the same name; compute() looks them up in the same
            // order.
            if (!node) node = doc->valueParameterForName(name);
            if (!node) continue;
            // A supplier that would close a loop is not linked, and the error stays for compute()
            // to find. The other names are still linked, so their changes reach this column.
            if (node == this || !canAddSupplier(node)) {
                evaluationError_ = "Circular reference through \"" + name + "\"";
                continue;
            }
            // One column can be named in several ways, as in "x + x.min", but is wanted once.
            if (std::find(wanted.begin(), wanted.end(), node) == wanted.end()) wanted.push_back(node);
        }
    }
    setSuppliersThatItWantsToConnectTo(wanted);
    connectMissingSuppliers();
    disconnectUnwantedSuppliers();
}

bool KRDataColumnExpression::updateColumnExpression() {
    // Parses again though the text may be unchanged, because the definitions depend on the names
    // visible in the table now.
    parse();
    linkSuppliers();
    dropValues();
    return true;
}

void KRDataColumnExpression::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The values are dropped if this round of changes has not visited the column yet. The test
    // stands before the call of the base class, which is handed the same set.
    if (!visited.contains(this)) {
        if (supplier && supplier == expression_.get()) {
            // Without a table this flag alone makes the next reader parse the new formula.
            parsePending_ = true;
            // A new formula: the grid shows the column's new rows.
            if (KRDataTableLink* t = table()) {
                t->updateColumnExpressions();
                t->syncDataTable();
            }
        }
        dropValues();
    }
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}

void KRDataColumnExpression::dropValues() {
    // Just the flags change. The old arrays stay, so that compute() can write into them again.
    upToDate_ = false;
    maskUpToDate_ = false;
}

// ---- computing ------------------------------------------------------------------------

void KRDataColumnExpression::bringUpToDate() {
    // Parsing comes before the test below because it replaces the expression that compute()
    // evaluates, and linking may find a loop that stops it.
    if (parsePending_) {
        parse();
        linkSuppliers();
    }
    if (!upToDate_) compute();
}

void KRDataColumnExpression::compute() {
    // As upToDate_ is set before a source is read, this is reached when the values were dropped
    // while they were being computed.
    if (computing_) {
        evaluationError_ = "Circular reference";
        return;
    }
    computing_ = true;
    readWhileComputing_ = false;
    // Set before the sources are read: one that asks this column back then gets zero rows instead
    // of starting the computing again, and the getters note it in readWhileComputing_.
    upToDate_ = true;
    maskUpToDate_ = false;
    rows_ = 0;
    // The arrays of the last result are written again in place when nobody else holds them.
    Numbers previousNumbers = std::move(numbers_);
    Bytes previousMask = std::move(mask_);
    // A source reading back during the computing finds an empty array here, not the pointer just
    // moved away.
    numbers_ = krcol::makeNumbers(0);
    inputMissing_.clear();
    KRDependencyBase::complainIfBroadcasting();
    KRDataTableLink* t = table();
    KRDocumentLink* doc = document();
    if (parsed_ && doc && evaluationError_.rfind("Circular", 0) != 0) {
        evaluationError_.clear();
        VQArgumentMap arguments;
        VQFunctionDefinitions inserted;
        AmbrelColumn* rowNumbers = nullptr;
        std::string rowNumberName;
        std::vector<std::pair<std::string, AmbrelColumn*>> arrays;
        // -1 means that nothing with a length has been met, which differs from a source of zero
        // rows: a result that is one number fills one row for -1 and none for 0.
        int64_t n = -1;
        for (const std::string& name : parsed_->unknowns()) {
            const Source source = sourceForName(name);
            if (source.column == this) {
                evaluationError_ = "Circular reference through \"" + name + "\"";
                break;
            }
            if (source.column && !source.property.empty()) {
                auto property = source.column->columnPropertyWithName(source.property);
                if (property && property->isList()) {
                    // The property's excluded entries read as not a number.
                    const int64_t length = property->array->length();
                    auto copy = VQExprDoubleArray::createArrayOfLength(length);
                    const double* v = property->array->constDoublePointer();
                    const char* m = property->mask && property->mask->length() >= length
                                        ? property->mask->constCharPointer() : nullptr;
                    for (int64_t i = 0; i < length; ++i) copy->mutablePointer()[i] = !m || m[i] ? v[i] : NAN;
                    arguments.emplace(name, VQExprValue(copy));
                    n = std::max<int64_t>(n, length);
                } else if (property && property->scalar) {
                    arguments.emplace(name, VQExprValue(*property->scalar));
                } else {
                    evaluationError_ = "Unknown column property \"" + name + "\"";
                    break;
                }
            } else if (source.column && source.column->isRowNumberColumn()) {
                // Set aside until the other sources have settled n, since row numbers have no
                // length of their own.
                rowNumbers = source.column;
                rowNumberName = name;
            } else if (source.column) {
                arrays.emplace_back(name, source.column);
                n = std::max(n, source.column->howManyEntries());
            } else if (auto value = doc->valueForParameter(name)) {
                arguments.emplace(name, VQExprValue(*value));
            } else if (namesPropertyOfOtherColumn(name)) {
                evaluationError_ = "Not a number column";
                break;
            } else {
                evaluationError_ = "Unknown name \"" + name + "\"";
                break;
            }
        }
        // Columns read by row: their whole values with their row masks.
        for (const std::string& name : parsed_->subscripts()) {
            const Source source = sourceForName(name);
            if (!source.column && visibleColumnWithName(name, true)) {
                evaluationError_ = "Not a number column: \"" + name + "\"";
                break;
            }
            if (!source.column || source.column == this || !source.property.empty()) continue;
            // Columns read by row go in at their own length and do not raise n, because the row
            // asked for need not be the row being computed.
            const int64_t rows = source.column->howManyEntries();
            AmbrelColumn::Numbers values = source.column->numberVersion();
            AmbrelColumn::Bytes included = source.column->whichAreIncluded();
            VQFunctionDefinition data;
            data.array = VQExprValue(VQExprDoubleArray::createWithConstData(
                krcol::doubles(values), std::min(rows, krcol::lengthOf(values)), 1, 1, values));
            auto mask = std::make_shared<std::vector<int8_t>>(size_t(std::min(rows, krcol::lengthOf(included))));
            for (size_t i = 0; i < mask->size(); ++i) (*mask)[i] = int8_t(included->constCharPointer()[i] ? 1 : 0);
            data.mask = mask;
            inserted.emplace(name, data);
        }
        if (evaluationError_.empty()) {
            // With row numbers or reads by row alone, the table gives the length. Beside
            // modifiable columns of 4 and 7 rows, a formula of row numbers gets 7 rows.
            if (n < 0 && (rowNumbers || !inserted.empty()) && t) {
                n = 0;
                for (AmbrelColumn* c : t->allColumns())
                    if (c->collapserType() == 0 && c->canBeModified()) n = std::max(n, c->howManyEntries());
            }
            // Done after the loop because each array must have the final length. For columns of 3
            // and 5 rows both arguments are 5 long; the last two rows of the shorter are NaN and
            // marked missing.
            for (const auto& [name, column] : arrays) arguments.emplace(name, columnArgument(*column, n, inputMissing_));
            if (rowNumbers) {
                // Must come before columnArgument(), which takes n as the row count of a row
                // number column and then reads its arrays.
                rowNumbers->prepareForLength(n);
                arguments.emplace(rowNumberName, columnArgument(*rowNumbers, n, inputMissing_));
            }
            const int64_t defaultLength = std::max<int64_t>(n, 1);
            // The generator starts again from the seed at each computing, so an unchanged formula
            // draws the same numbers. All three functions share it, so a draw by one moves the
            // others on. An empty seed counts as 1.
            auto generator = VQExpressionRandomGenerator::createWithSeed(uint32_t(seed_->number().value_or(1)));
            inserted["rand"].function =
                VQExpressionRandomNumberUniform::createWithGeneratorDefaultLength(generator, int32_t(defaultLength));
            inserted["nrand"].function =
                VQExpressionRandomNumberNormal::createWithGeneratorDefaultLength(generator, int32_t(defaultLength));
            inserted["wrand"].function =
                VQExpressionRandomNumberWeibull::createWithGeneratorDefaultLength(generator, int32_t(defaultLength));
            // If the functions cannot be inserted, e is null; computeAtOnce() then gets an empty
            // value and reports that no numbers came out.
            auto e = parsed_->hasFunctions() ? parsed_->insertFunctions(inserted) : parsed_;
            // Runs need more rows than one chunk holds: 65536 rows are computed at once, 65537 in
            // two runs. Random numbers and reads by row are kept out because they do not depend on
            // the run's own rows alone.
            if (e && n > kChunkRows && !parsed_->hasFunctions() && elementWise(expressionString())) {
                // A count of 1 means that no reader still holds the old array; writing into a held
                // one would change numbers under that reader. The length must match too, or a new
                // array is made.
                numbers_ = previousNumbers.use_count() == 1 && krcol::lengthOf(previousNumbers) == n
                               ? std::move(previousNumbers) : krcol::makeNumbers(n);
                mask_ = previousMask.use_count() == 1 && krcol::lengthOf(previousMask) == n ? std::move(previousMask)
                                                                                              : krcol::makeBytes(n);
                computeInRuns(*e, arguments, n);
            } else {
                computeAtOnce(e ? e->evaluateWithArguments(arguments) : VQExprValue(), n);
            }
        }
    }
    if (readWhileComputing_) {
        // What it reads read it back, and took no rows: its values would
        // differ from what that reader drew with.
        evaluationError_ = "The values this column reads depend on the column itself (a circular reference)";
        rows_ = 0;
        numbers_ = krcol::makeNumbers(0);
        maskUpToDate_ = false;
        if (!loopSaid_)
            VQMessageCenter::addMessage("The column \"" + name().value_or("") +
                                        "\" reads values that depend on the column itself (a circular reference).");
    }
    // Remembers whether this computing met a loop, so the message is sent once when the loop
    // appears and not at each new computing. A computing without a loop arms it again.
    loopSaid_ = readWhileComputing_;
    updateSerialNumber();
    computing_ = false;
}

void KRDataColumnExpression::computeInRuns(const VQExpression& e, const VQArgumentMap& arguments, int64_t n) {
    double* out = numbers_->mutableDoublePointer();
    char* valid = mask_->mutableCharPointer();
    // The runs write rows of their own, so they are spread over the
    // processors this process may use; each is evaluated as on one thread.
    const int64_t runs = (n + kChunkRows - 1) / kChunkRows;
    std::atomic<bool> failed{false};
    QXRunChunks(runs, QXChunkCountFor(runs, 1), [&](int64_t firstRun, int64_t endRun, int) {
        // One failed run is enough to refuse the whole result, so the others stop before their
        // next run. Relaxed order will do, as the flag guards no other data.
        for (int64_t k = firstRun; k < endRun && !failed.load(std::memory_order_relaxed); ++k) {
            const int64_t first = k * kChunkRows;
            if (!computeRun(e, arguments, first, std::min(kChunkRows, n - first), out, valid))
                failed.store(true, std::memory_order_relaxed);
        }
    });
    if (failed.load()) {
        evaluationError_ = "The expression does not give numbers";
        // rows_ is still 0, so the partly written rows are not shown. The mask keeps its length
        // but is not marked up to date, so it is made anew when asked for.
        numbers_ = krcol::makeNumbers(0);
        return;
    }
    rows_ = n;
    // The runs have filled the mask too, missing inputs included, so whichAreIncluded() need not
    // build it.
    maskUpToDate_ = true;
}

bool KRDataColumnExpression::computeRun(const VQExpression& e, const VQArgumentMap& arguments, int64_t first,
                                        int64_t length, double* out, char* valid) const {
    VQArgumentMap run;
    for (const auto& [name, value] : arguments) {
        if (value.isDoubleArray())
            run.emplace(name, VQExprValue(VQExprDoubleArray::createWithConstData(
                                  value.doubleArray()->constPointer() + first, length, 1, 1, nullptr)));
        else
            run.emplace(name, value);
    }
    VQExprValue r = e.evaluateWithArguments(run);
    if (r.isDoubleArray() && r.doubleArray()->m() * r.doubleArray()->n() * r.doubleArray()->o() == length) {
        const double* p = r.doubleArray()->constPointer();
        for (int64_t i = 0; i < length; ++i) {
            out[first + i] = p[i];
            // NaN is the one value that differs from itself, so its row is marked as without a
            // value.
            valid[first + i] = p[i] == p[i];
        }
        // An empty list means that no column argument had a missing row, and the second pass is
        // saved.
        if (!inputMissing_.empty())
            for (int64_t i = 0; i < length; ++i) valid[first + i] &= char(!inputMissing_[size_t(first + i)]);
        return true;
    }
    // A single number stands for the whole run and fills its rows below, still leaving out those
    // with a missing input.
    if (!r.isNumber()) return false;
    const double v = r.doubleValue();
    for (int64_t i = 0; i < length; ++i) {
        out[first + i] = v;
        valid[first + i] = v == v && (inputMissing_.empty() || !inputMissing_[size_t(first + i)]);
    }
    return true;
}

void KRDataColumnExpression::computeAtOnce(const VQExprValue& result, int64_t n) {
    if (result.isDoubleArray()) {
        const auto& a = result.doubleArray();
        // The result sets the row count, not n: three numbers make three rows even if the sources
        // have ten.
        rows_ = a->m() * a->n() * a->o();
        numbers_ = krcol::makeNumbers(rows_);
        if (rows_ > 0) std::memcpy(numbers_->mutableDoublePointer(), a->constPointer(), size_t(rows_) * sizeof(double));
    } else if (result.isNumber()) {
        // A plain number fills as many rows as the sources have; a formula without any, such as
        // "2+3", gives one row.
        rows_ = n < 0 ? 1 : n;
        numbers_ = krcol::makeNumbersFilled(rows_, result.doubleValue());
    } else {
        evaluationError_ = "The expression does not give numbers";
    }
}

// ---- values ---------------------------------------------------------------------------

int64_t KRDataColumnExpression::howManyEntries() {
    bringUpToDate();
    // Still computing after bringUpToDate() means that the call comes from within compute(), so a
    // source is reading this column back. compute() sees the flag at its end and gives up the
    // rows.
    if (computing_) readWhileComputing_ = true;
    return rows_;
}

AmbrelColumn::Numbers KRDataColumnExpression::numberVersion() {
    bringUpToDate();
    if (computing_) readWhileComputing_ = true;
    return numbers_;
}

AmbrelColumn::Bytes KRDataColumnExpression::whichAreIncluded() {
    bringUpToDate();
    if (computing_) {
        // Read by what it reads while its values are computed: a loop. The
        // reader gets no rows, and no mask is kept for rows not computed yet.
        readWhileComputing_ = true;
        return krcol::makeBytes(0);
    }
    // After computeAtOnce() the mask is built here, on the first question, and kept until the
    // values are dropped.
    if (!maskUpToDate_ || krcol::lengthOf(mask_) != rows_) {
        maskUpToDate_ = true;
        mask_ = krcol::makeBytes(rows_);
        const double* v = krcol::doubles(numbers_);
        char* m = rows_ > 0 ? mask_->mutableCharPointer() : nullptr;
        // The marks count if they cover all rows. For a result of 10 rows with marks for 4 they
        // are left out, and NaN alone decides.
        const bool some = int64_t(inputMissing_.size()) >= rows_;
        for (int64_t i = 0; i < rows_; ++i) m[i] = std::isnan(v[i]) || (some && inputMissing_[size_t(i)]) ? 0 : 1;
    }
    return mask_;
}

bool KRDataColumnExpression::validEntryAtIndex(int64_t row) {
    bringUpToDate();
    if (row < 0 || row >= rows_) return false;
    const Bytes included = whichAreIncluded();
    return row < krcol::lengthOf(included) && included->constCharPointer()[row];
}

std::optional<double> KRDataColumnExpression::valueAtRow(int64_t row) {
    // The check has already brought the rows up to date, so numbers_ can be read directly.
    if (!validEntryAtIndex(row) || row >= krcol::lengthOf(numbers_)) return std::nullopt;
    return numbers_->constDoublePointer()[row];
}

std::optional<std::string> KRDataColumnExpression::stringVersionForRow(int64_t row) {
    auto v = valueAtRow(row);
    // A row without a value gives an empty text, not nullopt, which is why the two methods below
    // may dereference the answer unchecked.
    if (!v) return std::string();
    return valueFormat().convertNumber(*v);
}

bool KRDataColumnExpression::stringVersionIsEmptyForRow(int64_t row) { return !validEntryAtIndex(row); }
std::string KRDataColumnExpression::editStringVersionForRow(int64_t row) { return *stringVersionForRow(row); }
std::string KRDataColumnExpression::stringVersionToCopy(int64_t row) { return *stringVersionForRow(row); }

// ---- saving and copies ----------------------------------------------------------------

platform::PropertyList KRDataColumnExpression::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = AmbrelColumn::propertyListDescription(info);
    // Zero is not written, and reading takes a missing entry as 0, so the default survives saving
    // and loading.
    if (numberType_ != 0) p.set("Number Type", platform::PropertyList::integer(numberType_));
    if (dateFormatTag_ != 0) p.set("Date Format", platform::PropertyList::integer(dateFormatTag_));
    return p;
}

void KRDataColumnExpression::setFromPropertyList(const platform::PropertyList& list) {
    AmbrelColumn::setFromPropertyList(list);
    const platform::PropertyList* type = list.get("Number Type");
    numberType_ = type && type->isNumber() ? int32_t(type->asInteger()) : 0;
    const platform::PropertyList* tag = list.get("Date Format");
    dateFormatTag_ = tag && tag->isNumber() ? int32_t(tag->asInteger()) : 0;
    // Loading does not parse; the next question does, and looks the names up then.
    parsePending_ = true;
    dropValues();
}

KRRecreateDataColumn::Ptr KRDataColumnExpression::toRecreateColumnForDrag(bool) {
    // Carries the settings, formula included, but no strings, numbers or mask: the new column
    // works its rows out itself.
    auto s = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        name().value_or(""), type(), propertyListDescription(nullptr), std::nullopt, nullptr, nullptr, std::nullopt);
    s->setWidth(width());
    return s;
}

// The chosen rows make no difference, since the rows come from the formula as a whole.
platform::PropertyList KRDataColumnExpression::versionForCopyForRows(const KRIndexSet&) { return versionForCopy(); }

std::shared_ptr<AmbrelColumn> KRDataColumnExpression::convertToSpecifiedColumn() {
    Strings texts;
    const int64_t n = howManyEntries();
    texts.reserve(size_t(n));
    // Freezes the rows as texts, so digits past the fifteenth are lost: 0.30000000000000004 is
    // kept as 0.3. Rows without a value become empty texts, and the row count stays the same.
    for (int64_t i = 0; i < n; ++i) texts.push_back(stringVersionToCopy(i));
    auto column = KRDataColumnSpecified::createFromListForDocument(texts, document());
    // The new column takes over the name shown but not the formula, so later changes of the
    // sources do not reach it.
    column->setName(displayName());
    return column;
}
