// New expression columns made from a column in one step: an empty one right
// after it, or one with a ready-made formula of it. Each step is one undo
// stream of the document, so one undo removes the new column.
#include "app/DataTable/Columns/KRDataColumnExpression.h"
#include "app/DataTable/Columns/KRDataColumnNumber.h"
#include "app/DataTable/DataDocumentTable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
// Opens an undo stream for the step unless one is open already.
class UndoStream {
public:
    // Keeps the document only when this object opened the stream, so the destructor closes just
    // what was opened here. A nested use, as in createExpressionShortcut, leaves the stream to the
    // outer one.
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
    KRDocumentLink* document_;
};
}  // namespace

// The name stays bare only when the parser takes it whole as one constant that is not a scalar;
// otherwise, also when it does not parse, it goes into double quotes.
std::string DataDocumentTable::makeSafeForExpression(const std::string& name) {
    auto e = VQExpression::createFromString(name);
    if (e && !e->singleScalar() && e->singleConstant()) return name;
    return "\"" + name + "\"";
}

std::string DataDocumentTable::expressionShortcutFormula(KRExpressionShortcut kind, const std::string& name,
                                                         const std::string& rowNumberName) {
    const std::string n = makeSafeForExpression(name);
    // The property is joined on before the test, so a name that needs quotes gives "my col.min",
    // with the quotes around both parts.
    auto property = [&](const char* p) { return makeSafeForExpression(name + "." + p); };
    switch (kind) {
        case KRExpressionShortcut::Scale:
            return n + "*2";
        case KRExpressionShortcut::UnitNormalize:
            return "(" + n + "-" + property("min") + ")/" + property("range");
        case KRExpressionShortcut::Accumulate:
            return property("isum");
        // Ten terms, the current row and the nine before it, hence the division by 10.
        case KRExpressionShortcut::RowAverage: {
            std::string text = "(" + n;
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
    // Reached only by a value outside the cases above.
    return n;
}

std::shared_ptr<KRDataColumnExpression> DataDocumentTable::createExpressionColumnAfterColumn(AmbrelColumn* column) {
    if (!allowChange()) return nullptr;
    const int64_t at = indexOfColumn(column);
    auto e = KRDataColumnExpression::createEmptyFor(document_);
    UndoStream stream(document_);
    // A column that is not in the table, or null, puts the new one at the end.
    addDataColumnAtLocation(e, at == kNotFound ? numberOfColumns() : at + 1);
    selectColumnInList(e.get());
    setActionName("Add Expression Column");
    return e;
}

std::shared_ptr<KRDataColumnExpression> DataDocumentTable::createExpressionShortcut(AmbrelColumn* column,
                                                                                   KRExpressionShortcut kind) {
    // Checked before endEditing(), so a refused change leaves a cell edit open.
    if (!column || !allowChange()) return nullptr;
    endEditing();
    // Opened before the nested call, so that adding the column and setting its formula form one
    // step.
    UndoStream stream(document_);
    auto e = createExpressionColumnAfterColumn(column);
    if (!e) return nullptr;
    e->setExpressionStringRecordUndo(
        expressionShortcutFormula(kind, column->name().value_or(std::string()),
                                  rowNumberColumn_->name().value_or("#")),
        false);
    return e;
}
