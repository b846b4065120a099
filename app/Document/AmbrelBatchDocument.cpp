// The batch mode over the document.
#include "app/Document/AmbrelBatchDocument.h"

#include <new>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "app/Foundation/Views/KRGraphExporter.h"

void AmbrelBatchDocument::registerOpener() {
    // A failed read gives a null pointer, with the reason left to readFromPath; on success the
    // wrapper takes over the document.
    KRBatchDocument::setOpener([](const std::string& path, std::string* error) -> std::unique_ptr<KRBatchDocument> {
        auto doc = AmbrelDocument::makeForReading(true);
        doc->setFileNameOpenedByCommandLine(path);
        if (!doc->readFromPath(path, error)) return nullptr;
        return std::make_unique<AmbrelBatchDocument>(std::move(doc));
    });
}

std::vector<int> AmbrelBatchDocument::displayedColumnIndexesExceptRowNumber() {
    std::vector<int> list;
    for (int64_t i : doc_->dataTable().displayedColumnIndexesExceptRowNumber()) list.push_back(int(i));
    return list;
}

std::optional<std::vector<int>> AmbrelBatchDocument::importFile(const std::string& path,
                                                                const std::vector<int>& columns,
                                                                const std::optional<std::string>& sheet,
                                                                std::string* error) {
    DataDocumentTable::IndexSet targets(columns.begin(), columns.end());
    // The change event encloses the whole import and is ended before the result is looked at, so
    // the failure return leaves it closed too.
    doc_->startingAChangeEvent();
    KRTableImporter importer(doc_->dataTable());
    auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, targets, sheet);
    doc_->endingAChangeEvent();
    // A reference into the importer, so it is used only while the importer is alive.
    const std::string& why = importer.lastFailure();
    if (!written) {
        // The colon and the reason are added only when the importer gave one; otherwise the
        // message ends after "from it".
        if (error) *error = "nothing could be read from it" + (why.empty() ? std::string() : ": " + why);
        return std::nullopt;
    }
    // An import that was cut short still succeeds: the columns are returned and error carries the
    // reason. Callers must therefore tell failure by the empty optional, not by a text in error.
    if (error && importer.lastImportWasCut()) *error = why;
    return std::vector<int>(written->begin(), written->end());
}

void AmbrelBatchDocument::recomputeNumberOfRows() { doc_->dataTable().recomputeNumberOfRows(); }

std::string AmbrelBatchDocument::columnName(int index) {
    AmbrelColumn* column = doc_->dataTable().columnNumber(index);
    // An index without a column and a column without a name both give the empty string, so the
    // result cannot tell them apart.
    return column ? column->name().value_or("") : std::string();
}

int64_t AmbrelBatchDocument::rowsInColumn(int index) {
    AmbrelColumn* column = doc_->dataTable().columnNumber(index);
    // Zero stands for a missing column as well as for an empty one.
    return column ? column->howManyEntries() : 0;
}

std::pair<double, double> AmbrelBatchDocument::drawingViewSize() {
    DataDocumentDrawing* graph = doc_->currentGraph();
    // Without a current graph the size is 0 by 0, and setting a size does nothing.
    return graph ? graph->drawingViewSize() : std::pair<double, double>{0, 0};
}

void AmbrelBatchDocument::setDrawingViewSize(double width, double height) {
    if (DataDocumentDrawing* graph = doc_->currentGraph()) graph->setDrawingViewSize(width, height);
}

bool AmbrelBatchDocument::changeParameter(const std::string& name, const std::string& value) {
    // The batch mode names a variable it could not find itself.
    return doc_->changeParameterWithValue(name, value, false);
}

std::string AmbrelBatchDocument::overwriteColorSchemesFromCommandLine(const std::vector<std::string>& overrides) {
    return doc_->overwriteColorSchemesFromCommandLine(overrides);
}

std::vector<int> AmbrelBatchDocument::flaggedGraphNumbers() {
    std::vector<int> list;
    for (int64_t number : doc_->flaggedGraphNumbers()) list.push_back(int(number));
    return list;
}

void AmbrelBatchDocument::selectGraphNumber(int number) { doc_->selectGraphNumber(number); }

std::string AmbrelBatchDocument::nameOfGraph() {
    KRGraphEntry* g = doc_->currentGraphEntry();
    return g ? g->name() : std::string();
}

// Checks the graph, then the format, then runs the format's writer; the first step that fails ends
// the export with its reason in error.
bool AmbrelBatchDocument::exportCurrentGraph(const std::string& path, const std::string& ending,
                                             const KRBatchExportOptions& options, std::string* error) {
    // Stores the reason if the caller wants one and returns false, so that each failing exit is a
    // single return.
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The cast gives null both when there is no current graph and when the graph is not a drawing
    // delegate, so the two cases share one message.
    auto* graph = dynamic_cast<KRDrawingViewDelegate*>(doc_->currentGraph());
    if (!graph) return fail("the current graph cannot be drawn");
    // -alpha chooses the transparent form of a format that has one.
    const KRExportFormat* format = KRExportFormats::forCommandLine(ending, options.transparency);
    // A format that is known but has no writer is reported like an unknown ending.
    if (!format || !format->writer) return fail("no format has the ending \"" + ending + "\"");
    KRExportSettings settings;
    settings.scale = options.scale;
    settings.antialias = options.smoothing;
    settings.quality = options.quality;
    // Set whatever the transparency option says; that option only takes part in choosing the
    // format above.
    settings.pdfTransparency = true;
    KRGraphExportSource source = KRGraphExportSource::ofGraph(graph, {options.width, options.height});
    // -dpi sets the resolution of the bitmaps a vector file embeds too.
    source.bitmapScale = options.scale;
    // Declared outside the try block because its failure text is read after the writer has
    // returned false.
    const KRGraphExporter exporter(source);
    try {
        // A false result falls through to the exporter's own reason below. Only running out of
        // memory is caught here; other exceptions reach the caller.
        if (format->writer(exporter, path, settings)) return true;
    } catch (const std::bad_alloc&) {
        // An array or an image that could not be had: nothing was written through it.
        return fail("the file could not be written: there is not enough memory to draw the graph");
    }
    const std::string& why = exporter.failure();
    return fail("the file could not be written" + (why.empty() ? std::string() : ": " + why));
}

// Goes through the current graph's commands in list order. One command can add several entries:
// its own error explanation first, then one for each setting whose stored column was not found.
std::vector<std::string> AmbrelBatchDocument::problemsOfCurrentGraph() {
    std::vector<std::string> problems;
    DataDocumentDrawing* graph = doc_->currentGraph();
    if (!graph) return problems;
    for (const auto& command : graph->commandList()) {
        if (!command) continue;
        // A command of type "Bar" named "Sales" is called: the Bar command "Sales". Without a name
        // the quoted part is left out.
        std::string which = "the " + command->type() + " command";
        if (!command->name().empty()) which += " \"" + command->name() + "\"";
        if (command->hasErrorExplanation()) problems.push_back(which + ": " + *command->errorExplanation());
        // A stored column reference that found no column leaves its part of the graph out.
        for (const auto& input : command->allObjects())
            if (auto* selector = dynamic_cast<KRColumnSelectorController*>(input.get());
                selector && selector->lostItsStoredColumn())
                problems.push_back(which + ": the column of its setting \"" + command->nameForObject(*selector) +
                                   "\" is not in the table");
    }
    return problems;
}

bool AmbrelBatchDocument::writeDocument(const std::string& path, std::string* error) {
    return doc_->writeToPath(path, error);
}
