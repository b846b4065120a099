// The batch mode over the document.
#include "app/Document/AmbrelBatchDocument.h"

#include "app/DataTable/DataDocumentTable.h"

void AmbrelBatchDocument::registerOpener() {
    KRBatchDocument::setOpener([](const std::string& path, std::string* error) -> std::unique_ptr<KRBatchDocument> {
        auto doc = AmbrelDocument::makeEmpty(true);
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
    doc_->startingAChangeEvent();
    auto written = doc_->dataTable().overwriteByImportingFileOverwriteColumnsSingleSheet(path, targets, sheet);
    doc_->endingAChangeEvent();
    if (!written) {
        if (error) *error = "nothing could be read from it";
        return std::nullopt;
    }
    return std::vector<int>(written->begin(), written->end());
}

void AmbrelBatchDocument::recomputeNumberOfRows() { doc_->dataTable().recomputeNumberOfRows(); }

std::pair<double, double> AmbrelBatchDocument::drawingViewSize() { return size_; }

void AmbrelBatchDocument::setDrawingViewSize(double width, double height) { size_ = {width, height}; }

void AmbrelBatchDocument::changeParameter(const std::string& name, const std::string& value) {
    doc_->changeParameterWithValue(name, value);
}

void AmbrelBatchDocument::overwriteColorSchemesFromCommandLine(const std::vector<std::string>& overrides) {
    doc_->overwriteColorSchemesFromCommandLine(overrides);
}

std::vector<int> AmbrelBatchDocument::flaggedGraphNumbers() {
    std::vector<int> list;
    for (int64_t i = 0; i < doc_->numberOfGraphs(); ++i)
        if (doc_->listOfAllGraphs()[size_t(i)]->flagged()) list.push_back(int(i));
    return list;
}

void AmbrelBatchDocument::selectGraphNumber(int number) { doc_->selectGraphNumber(number); }

std::string AmbrelBatchDocument::nameOfGraph() {
    KRGraphEntry* g = doc_->currentGraphEntry();
    return g ? g->name() : std::string();
}

bool AmbrelBatchDocument::exportCurrentGraph(const std::string&, const std::string&, const KRBatchExportOptions&,
                                             std::string* error) {
    if (error) *error = "graphs cannot be drawn by this build yet";
    return false;
}

bool AmbrelBatchDocument::writeDocument(const std::string& path, std::string* error) {
    return doc_->writeToPath(path, error);
}
