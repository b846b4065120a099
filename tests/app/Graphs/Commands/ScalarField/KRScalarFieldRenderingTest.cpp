// A scalar field with labelled contours and its colour ramp legend, exported
// from the graph: as SVG rendered by rsvg-convert and compared with a
// reference picture reviewed once by eye, and as a one-page PDF.
#include <cmath>

#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;

struct FieldRendering : FieldFixture {
    // A 30 × 20 field of 1000 · sin x · cos y (whole numbers, which read alike in every locale) in
    // viridis, contours every 250 labelled every second one.
    void setUpField(int32_t legendPosition) {
        std::vector<std::string> values;
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 30; ++i) {
                values.push_back(std::to_string(std::lround(1000 * std::sin(i / 5.0) * std::cos(j / 4.0))));
            }
        uniform("0,0", "30,20", "1", values);
        command->predefinedRamp().setTagRecordUndo(20, false);
        command->includeContouring().setSelectionRecordUndo(true, false);
        command->contourValueOption().setTagRecordUndo(4, false);
        dynamic_cast<KRNumberInputController*>(command->objectWithName("Contour Value Stride"))
            ->setNumberStringRecordUndo("250", false);
        command->contourDrawValuesTextOption().setTagRecordUndo(3, false);
        dynamic_cast<KRNumberInputController*>(command->objectWithName("Contour Label Spacing"))
            ->setNumberStringRecordUndo("80", false);
        auto legend = std::dynamic_pointer_cast<KRColorRampLegendCommand>(command->createColorRampCommand());
        ASSERT_TRUE(legend);
        legend->legendPosition().setTagRecordUndo(legendPosition, false);
    }
};

TEST_F(FieldRendering, AFieldWithItsLegendRendersLikeItsReference) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    struct Chart {
        const char* name;
        int32_t position;
    };
    for (const Chart chart : {Chart{"field-legend-right.png", KRColorRampLegendCommand::kRight},
                              Chart{"field-legend-below.png", KRColorRampLegendCommand::kBelow}}) {
        SCOPED_TRACE(chart.name);
        setUpField(chart.position);
        command_test::compareChartWithReference(*graph, "scalarfield", chart.name, "AMBREL_WRITE_FIELD_REFERENCES");
        // The next chart starts from the field alone.
        graph->removeCommandAtIndexRecordUndo(int64_t(graph->commandList().size()) - 1);
    }
}

TEST_F(FieldRendering, AFieldExportsAsAOnePagePDF) {
    views_test::requireTool("/usr/bin/pdfinfo");
    setUpField(KRColorRampLegendCommand::kRight);
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph.get(), KRSize{300, 200}));
    const auto pdf = exporter.pdfData();
    ASSERT_TRUE(pdf);
    const auto dir = ambrel_test::freshDir("scalarfield-pdf");
    views_test::save(dir / "field.pdf", *pdf);
    const auto info = ambrel_test::run("/usr/bin/pdfinfo " + (dir / "field.pdf").string());
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("300 x 200 pts"), std::string::npos) << info.output;
}

}  // namespace
