// The document's print command: the current graph on one page at the
// canvas's fixed size, or at the graph's own size.
#include <fstream>
#include <string>

#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/support/TestSupport.h"

using document_test::Fixture;

namespace {

struct DocumentPrinting : Fixture {};

// Both sizes have width 360, so only the height, 240 against 216, shows which source was used.
TEST_F(DocumentPrinting, TheCurrentGraphUsesTheCanvasSizeOrTheGraphsOwn) {
    auto doc = AmbrelDocument::makeEmpty(true);
    numbers(*doc, "x", {"1", "2", "3"});
    DataDocumentDrawing* graph = doc->currentGraph();
    ASSERT_TRUE(graph);
    // With the canvas options untouched, the printed size follows this view size.
    graph->setDrawingViewSize(360, 240);
    EXPECT_EQ(doc->printedGraphSize(), (KRSize{360, 240}));
    KRCanvasSettings& canvas = *graph->canvasSettingsCommand();
    canvas.drawingSizeOption()->setTagRecordUndo(2, false);
    // At 72 points to the inch, 5 by 3 inches becomes 360 by 216, which replaces the view's 360 by
    // 240.
    canvas.drawingSize()->setPointStringRecordUndo("5 inch, 3 inch", false);
    EXPECT_EQ(doc->printedGraphSize(), (KRSize{360, 216}));

    const std::vector<uint8_t> pdf = doc->printedDocument();
    // Guards the five-byte range read from the start of the data below.
    ASSERT_GT(pdf.size(), 5u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    const std::filesystem::path file = folder / "printed.pdf";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // pdfinfo opens the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    const auto info = ambrel_test::run("/usr/bin/pdfinfo " + file.string());
    EXPECT_NE(info.output.find("Pages:           1"), std::string::npos) << info.output;
}

}  // namespace
