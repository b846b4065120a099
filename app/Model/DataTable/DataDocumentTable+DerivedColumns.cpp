// New columns made from a column in one step: an empty expression column
// right after it, one with a ready-made formula of it, or a column that maps
// it through a key column of another group. Each step is one undo stream of
// the document, so one undo removes the new column.
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
// Opens an undo stream for the step unless one is open already.
class UndoStream {
public:
    // Keeps the document only if this object is the one that opens the stream. With no document,
    // or inside a stream that is already open, it does nothing at either end, so the steps below
    // can call each other and still make one undo step.
    explicit UndoStream(KRDocumentLink* document)
        : document_(document && !document->hasStartedAnUndoStream() ? document : nullptr) {
        if (document_) document_->startingAnUndoStream();
    }
    ~UndoStream() {
        if (document_) document_->endingAnUndoStream();
    }
    // A copy would end the same stream a second time.
    UndoStream(const UndoStream&) = delete;
    UndoStream& operator=(const UndoStream&) = delete;

private:
    // Null when this object opened no stream and so must not end one.
    KRDocumentLink* document_;
};
}  // namespace

// A name goes into a formula bare only if it parses as one constant that is not a scalar. A name
// that does not parse, reads as a plain number or is made of several parts is put in quotes, so
// that the formula takes it as a name.
std::string DataDocumentTable::makeSafeForExpression(const std::string& name) {
    auto e = VQExpression::createFromString(name);
    if (e && !e->singleScalar() && e->singleConstant()) return name;
    return "\"" + name + "\"";
}

std::string DataDocumentTable::expressionShortcutFormula(KRExpressionShortcut kind, const std::string& name,
                                                         const std::string& rowNumberName) {
    const std::string n = makeSafeForExpression(name);
    // The property is joined on before the quoting decision, so quotes enclose the whole
    // reference, as in "a b.min", and not just the column's name.
    auto property = [&](const char* p) { return makeSafeForExpression(name + "." + p); };
    switch (kind) {
        case KRExpressionShortcut::Scale:
            return n + "*2";
        case KRExpressionShortcut::UnitNormalize:
            // For a column x running from 2 to 6, the value 3 becomes (3-2)/4 = 0.25.
            return "(" + n + "-" + property("min") + ")/" + property("range");
        case KRExpressionShortcut::Accumulate:
            return property("isum");
        case KRExpressionShortcut::RowAverage: {
            std::string text = "(" + n;
            // Nine earlier rows join the current one, as in (x+x(#-1)+...+x(#-9))/10. The loop
            // limit, the divisor and the "10 rows" in the column's name have to change together.
            for (int i = 1; i <= 9; ++i)
                text += "+" + n + "(" + makeSafeForExpression(rowNumberName) + "-" + std::to_string(i) + ")";
            return text + ")/10";
        }
        case KRExpressionShortcut::Log:
            return "log10(abs(" + n + "))";
        case KRExpressionShortcut::Delta:
            return property("delta");
        case KRExpressionShortcut::ChangeFromStart:
            return n + " - " + n + "(1)";
        case KRExpressionShortcut::Normalize:
            return "(" + n + "-" + property("mean") + ")/" + property("sigma");
        case KRExpressionShortcut::Sort:
            return n + "(" + property("sortwith") + ")";
        case KRExpressionShortcut::AddNoise:
            return n + " + nrand(0.1)";
    }
    // Reached only for a kind without a case above; the formula is then the column itself.
    return n;
}

// The pattern for the new column's name, with %s as the place of the source column's name. A new
// kind needs a case here and in expressionShortcutFormula, or it falls through to the plain name
// and an unchanged copy of the column.
const char* DataDocumentTable::expressionShortcutName(KRExpressionShortcut kind) {
    switch (kind) {
        case KRExpressionShortcut::Scale: return "%s scaled";
        case KRExpressionShortcut::UnitNormalize: return "%s scaled to [0,1]";
        case KRExpressionShortcut::Accumulate: return "%s accumulated";
        case KRExpressionShortcut::RowAverage: return "%s averaged over 10 rows";
        case KRExpressionShortcut::Log: return "log %s";
        case KRExpressionShortcut::Delta: return "%s change";
        case KRExpressionShortcut::ChangeFromStart: return "%s change from start";
        case KRExpressionShortcut::Normalize: return "%s normalized";
        case KRExpressionShortcut::Sort: return "%s sorted";
        case KRExpressionShortcut::AddNoise: return "%s with noise";
    }
    return "%s";
}

std::shared_ptr<KRDataColumnExpression> DataDocumentTable::createExpressionColumnAfterColumn(AmbrelColumn* column) {
    if (!allowChange()) return nullptr;
    // Looked up before the insertion. A column at position 3 gets its expression at 4, and one
    // that is not in the table sends it to the end.
    const int64_t at = indexOfColumn(column);
    auto e = KRDataColumnExpression::createEmptyFor(document_);
    UndoStream stream(document_);
    addDataColumnAtLocation(e, at == kNotFound ? numberOfColumns() : at + 1);
    selectColumnInList(e.get());
    setActionName("Add Expression Column");
    return e;
}

std::shared_ptr<KRDataColumnExpression> DataDocumentTable::createExpressionShortcut(AmbrelColumn* column,
                                                                                   KRExpressionShortcut kind) {
    if (!column || !allowChange()) return nullptr;
    endEditing();
    // Opened before the call below, whose own UndoStream then finds a stream open and stays idle.
    // Adding, naming and filling the column so belong to one undo step.
    UndoStream stream(document_);
    auto e = createExpressionColumnAfterColumn(column);
    if (!e) return nullptr;
    // Neither the name nor the formula records an undo of its own, since undoing the insertion
    // takes the whole column away.
    e->setNameRecordUndo(derivedColumnName(expressionShortcutName(kind), *column), false);
    e->setExpressionStringRecordUndo(
        expressionShortcutFormula(kind, column->name().value_or(std::string()),
                                  rowNumberColumn_->name().value_or("#")),
        false);
    return e;
}

// ---- mapping columns ----------------------------------------------------------------------

namespace {
// Makes an unset name and an empty one the same.
std::string nameOf(AmbrelColumn* c) { return c->name().value_or(std::string()); }
}  // namespace

// Finds the columns that could serve as a key for this one and, for each, the columns that can be
// looked up through it. With a top-level column id and a group G holding id and mass, the result
// is one entry: key G's id, target mass, path G.
std::vector<KRMapColumnTargets> DataDocumentTable::mapColumnTargets(AmbrelColumn* column) {
    std::vector<KRMapColumnTargets> result;
    if (!column) return result;
    const std::string name = nameOf(column);
    const std::optional<std::string> second = column->secondaryName();
    if (name.empty() && (!second || second->empty())) return result;
    const std::vector<AmbrelColumn*> all = allColumns();
    std::vector<AmbrelColumn*> stack;  // the group starts around the position
    auto isKey = [&](AmbrelColumn* k) {
        if (k == column || k->collapserType() != 0) return false;
        // Refused only if both flags differ, as for numbers against strings. A column that is
        // neither kind differs from a number column in one flag and passes.
        if (k->isNumberColumn() != column->isNumberColumn() && k->isStringColumn() != column->isStringColumn())
            return false;
        if (nameOf(k) == name) return true;
        // A secondary name in common is enough when the names differ, but an empty one matches
        // nothing.
        return second && !second->empty() && k->secondaryName() == second;
    };
    // Position 0 is the row number column, which is neither key nor target.
    for (size_t i = 1; i < all.size(); ++i) {
        AmbrelColumn* k = all[i];
        // The stack is brought up to date before the key test, so for a key column its top is the
        // innermost group around it.
        if (k->collapserType() == 1) stack.push_back(k);
        if (k->collapserType() == 2 && !stack.empty()) stack.pop_back();
        if (!isKey(k)) continue;
        // The direct members of the key's group (at top level, the columns outside every group).
        std::vector<AmbrelColumn*> members;
        if (stack.empty()) {
            int depth = 0;
            // Top level has no marker to ask for its members, so they are collected by walking the
            // table and keeping what lies at depth 0.
            for (size_t j = 1; j < all.size(); ++j) {
                if (all[j]->collapserType() == 1) ++depth;
                else if (all[j]->collapserType() == 2) --depth;
                else if (depth == 0) members.push_back(all[j]);
            }
        } else {
            members = columnsAtLevel(stack.back());
        }
        KRMapColumnTargets entry;
        entry.key = k;
        for (AmbrelColumn* t : members)
            if (t->collapserType() == 0 && t != column && t != k && !nameOf(t).empty() &&
                (t->isNumberColumn() || t->isStringColumn()))
                entry.targets.push_back(t);
        // A key with nothing to look up is not offered.
        if (entry.targets.empty()) continue;
        // Runs from the outermost group to the innermost.
        for (AmbrelColumn* g : stack) entry.groupPath.push_back(nameOf(g).empty() ? "Untitled group" : nameOf(g));
        result.push_back(std::move(entry));
    }
    return result;
}

std::shared_ptr<KRDataColumnMapStrings> DataDocumentTable::addMapWithColumn(AmbrelColumn* column, AmbrelColumn* key,
                                                                           AmbrelColumn* target) {
    if (!column || !key || !target || !allowChange()) return nullptr;
    endEditing();
    UndoStream stream(document_);
    const int64_t at = indexOfColumn(column);
    auto map = KRDataColumnMapStrings::createEmptyFor(document_);
    // The map stands right after its source column, or at the end if the source is not in the
    // table, and is named after the target it delivers.
    addDataColumnAtLocation(map, at == kNotFound ? numberOfColumns() : at + 1);
    map->setMapColumnFromTo(column, key, target);
    map->setNameRecordUndo(nameOf(target), false);
    setActionName("Add Mapping Column");
    return map;
}
