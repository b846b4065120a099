/*
 * Adapts one owned document to the interface the batch mode works with. The registered opener
 * reads a template and wraps it, and the overrides then forward to the document, its table or its
 * current graph. Naming, sizing, checking and exporting act on the current graph, so
 * selectGraphNumber has to come before them.
 */
#pragma once
// The batch mode's view of a document: a template opened for the command
// line, with its data imports, variables, colour schemes, graphs and saving.
#include <memory>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Shell/KRBatchDocument.h"

class AmbrelBatchDocument : public KRBatchDocument {
public:
    // Takes ownership; the pointer must not be null, since the methods use it without a test.
    explicit AmbrelBatchDocument(std::unique_ptr<AmbrelDocument> document) : doc_(std::move(document)) {}
    // Registers how the batch mode opens its templates.
    static void registerOpener();
    // The reference is valid only as long as this wrapper lives.
    AmbrelDocument& document() { return *doc_; }

    std::vector<int> displayedColumnIndexesExceptRowNumber() override;
    std::optional<std::vector<int>> importFile(const std::string& path, const std::vector<int>& columns,
                                               const std::optional<std::string>& sheet, std::string* error) override;
    void recomputeNumberOfRows() override;
    std::string columnName(int index) override;
    int64_t rowsInColumn(int index) override;
    std::pair<double, double> drawingViewSize() override;
    void setDrawingViewSize(double width, double height) override;
    bool changeParameter(const std::string& name, const std::string& value) override;
    std::string overwriteColorSchemesFromCommandLine(const std::vector<std::string>& overrides) override;
    std::vector<int> flaggedGraphNumbers() override;
    void selectGraphNumber(int number) override;
    std::string nameOfGraph() override;
    // The ending goes to the format lookup as given; it is not lowered here.
    bool exportCurrentGraph(const std::string& path, const std::string& loweredEnding,
                            const KRBatchExportOptions& options, std::string* error) override;
    std::vector<std::string> problemsOfCurrentGraph() override;
    bool writeDocument(const std::string& path, std::string* error) override;
    void disconnectBeforeClosing() override { doc_->disconnectBeforeClosing(); }

private:
    std::unique_ptr<AmbrelDocument> doc_;
};
