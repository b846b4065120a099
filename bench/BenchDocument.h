/*
 * Provides a document reduced to a table and a graph, with helpers that make columns and drawing
 * information for it. The document keeps no listeners, records no undo and knows no parameters, so
 * commands work on the table's data alone. A caller constructs the document, creates the graph
 * with it and stores that in graph, then adds columns to the table; the column helpers return a
 * column without adding it.
 */
#pragma once
// The least document the benchmarks of graph commands need: a data table
// and one graph, every other question answered neutrally.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

class BenchDocument : public KRDocumentLink {
public:
    BenchDocument() : dataTable(this) {}
    ~BenchDocument() override {
        // The graph is released first, while the table and the document are still whole. The table
        // member is destroyed only after this body, so its pointer to the document is cleared
        // here.
        graph.reset();
        dataTable.setDocument(nullptr);
    }
    bool hasStartedAnUndoStream() const override { return false; }
    void startingAnUndoStream() override {}
    void endingAnUndoStream() override {}
    // There is no manager to record with, so settings are best changed with their record-undo
    // argument false.
    platform::UndoManager* documentUndoManager() override { return nullptr; }
    platform::UndoManager* undoManager() override { return nullptr; }
    bool isUndoing() const override { return false; }
    bool isReadOnly() const override { return false; }
    bool beingRead() const override { return false; }
    void objectDidBeginEditing(KRDependencyBase&) override {}
    void objectDidEndEditing(KRDependencyBase&) override {}
    // Messages are dropped: an exception reported this way leaves no trace in a benchmark's
    // output.
    void presentExceptionMessage(const std::exception&, const std::optional<std::string>&) override {}
    void addListenerForSelector(KRDocumentListener*, KRDocumentNotice) override {}
    void removeListenerForSelector(KRDocumentListener*, KRDocumentNotice) override {}
    KRVariableLink* parameterWithNameRelativeTo(const std::string&, const KRVariableLink*) override { return nullptr; }
    std::vector<std::string> listOfNumericalParameters() override { return {}; }
    std::optional<double> valueForParameter(const std::string&) override { return std::nullopt; }
    std::optional<std::string> stringForParameter(const std::string&) override { return std::nullopt; }
    bool valueParameterIsValid(const std::string&) override { return false; }
    KRVariableLink* valueParameterForName(const std::string&) override { return nullptr; }
    // Null until the caller has stored a graph.
    DataDocumentDrawing* currentGraph() override { return graph.get(); }
    KRDataTableLink* table() override { return &dataTable; }
    void updateAllOutOfDateMenus() override {}
    void updateGraphicNowIfNeeded() override {}
    void updateNonGeometricCommands() override {}
    void forceViewReset() override {}
    void recalculateKeyViewLoop() override {}

    DataDocumentTable dataTable;
    std::shared_ptr<DataDocumentDrawingGraph> graph;
};

// Drawing information that maps the box linearly onto a width × height frame
// at the origin, for a PDF (scale 1) or a bitmap of 2 pixels per point.
inline std::shared_ptr<VQ1DAdezDrawingInfo> benchLinearInfo(double width, double height, const Box2D& box, bool pdf) {
    auto i = std::make_shared<VQ1DAdezDrawingInfo>();
    const VQRect frame{0, 0, width, height};
    i->setBoundingBox(box);
    // All regions are the same frame, so no margin is set aside for axes and the box fills the
    // whole picture.
    i->setGraphRegion(frame);
    i->setAxisRegion(frame);
    i->setDrawRegion(frame);
    i->setAxisRect(frame);
    // The shift is added before scaling: for x from -1 to 1 on a width of 640 the shift is 1 and
    // the scale 320, so 0 lands at 320 and 1 at 640. The box must have an extent in both
    // directions, as each is a divisor.
    i->setXLinearShiftScale(-box.xmin, width / (box.xmax - box.xmin));
    i->setYLinearShiftScale(-box.ymin, height / (box.ymax - box.ymin));
    i->setDestinationIsResolutionIndependentResolutionScale(pdf, pdf ? 1 : 2);
    i->setPrepareForScale(pdf ? 1 : 2);
    return i;
}

// A number column of rows 0 .. rows-1 of a function, written with 17 digits.
inline std::shared_ptr<KRDataColumnSpecified> benchColumnOfFunction(BenchDocument& doc, long rows,
                                                                    double (*value)(long)) {
    std::vector<std::string> texts;
    texts.reserve(size_t(rows));
    for (long i = 0; i < rows; ++i) {
        char b[32];
        // Seventeen significant digits are enough to read back the identical double, and the
        // longest such text, with sign and exponent, fits well within 32 bytes.
        std::snprintf(b, sizeof b, "%.17g", value(i));
        texts.emplace_back(b);
    }
    return KRDataColumnSpecified::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(texts),
                                                                    nullptr, &doc);
}

// A number column of the values of a file of raw doubles, kept without texts
// (6 decimals shown).
inline std::shared_ptr<KRDataColumnSpecified> benchColumnOfRawDoubles(BenchDocument& doc, const std::string& path) {
    // Opened at its end so that tellg gives the size in bytes; the position must return to 0
    // before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<int64_t>(in.tellg());
    in.seekg(0);
    // Only whole doubles count: 20 bytes give 2 values, and the last 4 bytes are not read. The
    // values are taken in the machine's own byte order.
    const int64_t n = bytes / 8;
    auto numbers = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n));
    in.read(reinterpret_cast<char*>(numbers->mutableDoublePointer()), n * 8);
    auto included = VQCharacterArrayContainer::createArrayOfLength(n);
    auto decimals = VQCharacterArrayContainer::createArrayOfLength(n);
    // Both arrays hold one byte per row, which is why memset can fill them: every row is included
    // and has the same number of decimals.
    std::memset(included->mutableCharPointer(), 1, static_cast<size_t>(n));
    std::memset(decimals->mutableCharPointer(), 6, static_cast<size_t>(n));
    auto column = KRDataColumnSpecified::createEmptyFor(&doc);
    column->replaceDataWithFixedDecimals(numbers, included, decimals);
    return column;
}
