// The printed page of a graph (margin, crop marks, the print command's
// document) and the print panel's crop-marks option.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Foundation/Views/Printing/KRPrintingView.h"
#include "app/Foundation/Views/Printing/MBPrintPanelAccessoryController.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Printer/Printer.h"
#include "platform/Settings/Settings.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using namespace views_test;

namespace {

// The option is written as an explicit true or false, so the page tests do not depend on what a
// missing key means or on a remembered setting.
platform::PrintInfo withCropMarks(bool on) {
    platform::PrintInfo info;
    info.dictionary.set(MBPrintPanelAccessoryController::kCropMarksKey, platform::PropertyList::boolean(on));
    return info;
}

// The printed document rasterised at 4 pixels per point.
std::shared_ptr<platform::BitmapImage> printedPage(const std::vector<uint8_t>& pdf, const std::string& name,
                                                   std::string* pageSize) {
    auto dir = ambrel_test::freshDir(name);
    save(dir / "p.pdf", pdf);
    auto info = run("/usr/bin/pdfinfo " + (dir / "p.pdf").string());
    // Without a "Page size:" line the tool's whole output is handed back, so the failed comparison
    // shows what the tool said.
    const auto at = info.output.find("Page size:");
    *pageSize = at == std::string::npos ? info.output : info.output.substr(at, info.output.find('\n', at) - at);
    // 288 dots per inch over 72 points per inch are the 4 pixels per point that pixelAt is given.
    // With -singlefile the image is named p.png, without a page number, which is the name decoded
    // next.
    run("/usr/bin/pdftoppm -png -r 288 -singlefile " + (dir / "p.pdf").string() + " " + (dir / "p").string());
    return platform::ImageIO::decodeFile(dir / "p.png");
}

// The darkest red sample within one point of (x, y) (points, lower left).
int darkestNear(const platform::BitmapImage& page, double x, double y) {
    int darkest = 255;
    // A step of 0.25 points is one pixel at this scale, so the 9 x 9 samples cannot step over a
    // line as thin as a crop mark.
    for (double dx = -1; dx <= 1; dx += 0.25)
        for (double dy = -1; dy <= 1; dy += 0.25) darkest = std::min(darkest, pixelAt(page, x + dx, y + dy, 4).r);
    return darkest;
}

}  // namespace

TEST(KRPrintingView, ThePageIsTheDrawingWithAMarginOfTen) {
    // The page follows the size it is given and not the figure's own extent: 1 x 1 makes a 21 x 21
    // page although the figure reaches 280 points to the right.
    for (KRSize size : {KRSize{400, 300}, KRSize{1, 1}, KRSize{612, 792}}) {
        auto view = KRPrintingView::createWithGraphic(figure(), size);
        EXPECT_EQ(view->frame().width, size.width + 20);
        EXPECT_EQ(view->frame().height, size.height + 20);
        EXPECT_EQ(view->drawingSize(), size);
        EXPECT_EQ(view->theGraphic()->shiftBy().x, 10);
        EXPECT_EQ(view->theGraphic()->shiftBy().y, 10);
        // The figure's three objects stay together as one, so a single shift places them all.
        EXPECT_EQ(view->theGraphic()->count(), 1u);
    }
}

TEST(KRPrintingView, CropMarksAreFourTenPointCornersAtTheDrawing) {
    auto marks = KRPrintingView::cropMarks({400, 300});
    ASSERT_TRUE(marks);
    // The marks are in page coordinates: with the margin of 10 on both sides, 400 x 300 spans 420
    // x 320 from the page's own corner.
    const VQRect box = marks->path()->boundingRectangle();
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 420);
    EXPECT_EQ(box.height, 320);
    ASSERT_TRUE(marks->curveStyle());
    EXPECT_DOUBLE_EQ(marks->curveStyle()->lineWidth(), 0.25);
}

TEST(KRPrintingView, ThePrintedDocumentShowsTheGraphForPrintWithOrWithoutMarks) {
    requireTool("/usr/bin/pdfinfo");
    requireTool("/usr/bin/pdftoppm");
    for (bool marks : {true, false}) {
        // A new graph for each pass, so its records hold the requests of one document only.
        FigureGraph graph;
        const auto pdf = KRPrintingView::printedDocument(&graph, {300, 200}, withCropMarks(marks));
        ASSERT_FALSE(pdf.empty());
        // The graph is asked once, at scale 1, and told that the drawing is meant for printing.
        ASSERT_EQ(graph.destinations.size(), 1u);
        EXPECT_EQ(graph.destinations[0], "Print");
        EXPECT_EQ(graph.scales[0], 1);

        std::string pageSize;
        auto page = printedPage(pdf, marks ? "print-marks" : "print-plain", &pageSize);
        ASSERT_TRUE(page);
        EXPECT_EQ(pageSize, "Page size:       612 x 792 pts (letter)");
        // Zero margins: the 320-point page sits at the top left of the paper.
        const double top = 792 - 220;
        // Takes points of the 320 x 220 page from its lower left corner, which lies 572 points
        // above the bottom of the paper.
        auto at = [&](double x, double y) { return pixelAt(*page, x, top + y, 4); };
        // The red block of the figure at (30, 40) lies 10 points further in.
        EXPECT_GT(at(80, 80).r, 200);
        EXPECT_LT(at(80, 80).g, 60);
        // With the margin the block covers 40 to 140 by 50 to 110. Without it the block would
        // start at (30, 40) and this point would be red, with hardly any green.
        EXPECT_GT(at(35, 45).g, 240);  // outside the block
        // The marks' legs, 10 points long, end at the drawing's corners.
        for (auto [x, y] : {std::pair{5.0, 10.0}, {10.0, 5.0}, {315.0, 10.0}, {310.0, 215.0}, {5.0, 210.0}}) {
            // Each point is the middle of a leg, and together they touch all four corners of the
            // drawing, (10, 10) to (310, 210). darkestNear reads paper coordinates, hence the
            // added top.
            const int darkest = darkestNear(*page, x, top + y);
            // A line of 0.25 points may come out grey rather than black, so a mark only has to be
            // clearly darker than paper.
            if (marks)
                EXPECT_LT(darkest, 200) << x << "," << y;
            else
                EXPECT_GT(darkest, 250) << x << "," << y;
        }
        // Nothing reaches into the drawing's corner region beyond the marks.
        EXPECT_GT(darkestNear(*page, 20, top + 20), 250);
    }
}

TEST(MBPrintPanelAccessoryController, TheFirstPrintShowsCropMarksAndRemembersThem) {
    // A first print means that no choice is stored; one left by another test would be taken up
    // instead.
    platform::Settings::resetForTesting();
    platform::PrintInfo info;
    MBPrintPanelAccessoryController panel;
    panel.setRepresentedObject(&info);
    EXPECT_TRUE(panel.printCropMarks());
    EXPECT_TRUE(MBPrintPanelAccessoryController::cropMarksIn(info));
    // The value has to be present in the settings, not just read as a default.
    ASSERT_TRUE(platform::Settings::value("MBPrintCropMarks"));
    EXPECT_TRUE(platform::Settings::boolean("MBPrintCropMarks"));
    EXPECT_EQ(panel.cropMarksBox().state(), platform::Button::kOn);
    ASSERT_EQ(panel.localizedSummaryItems().size(), 1u);
    EXPECT_EQ(panel.localizedSummaryItems()[0].name, "Print Crop Marks");
    EXPECT_EQ(panel.localizedSummaryItems()[0].description, "On");

    // Unticking the box turns them off in the job and for the next print.
    panel.cropMarksBox().click();
    EXPECT_FALSE(panel.printCropMarks());
    EXPECT_FALSE(platform::Settings::boolean("MBPrintCropMarks"));
    EXPECT_EQ(panel.localizedSummaryItems()[0].description, "Off");

    // The new job and the new controller share only the settings with the first pair, so the "off"
    // they show can come from nowhere else.
    platform::PrintInfo next;
    MBPrintPanelAccessoryController again;
    again.setRepresentedObject(&next);
    EXPECT_FALSE(again.printCropMarks());
    EXPECT_EQ(again.cropMarksBox().state(), platform::Button::kOff);
    EXPECT_EQ(MBPrintPanelAccessoryController::keyPathsForValuesAffectingPreview(),
              std::vector<std::string>{"printCropMarks"});
    platform::Settings::resetForTesting();
}

TEST(KRPrintingView, AJobThePrintServiceRefusesSaysWhy) {
    // No print service listens on this port: the hand-off fails with a reason.
    ::setenv("CUPS_SERVER", "127.0.0.1:9", 1);
    FigureGraph graph;
    std::string error;
    EXPECT_FALSE(KRPrintingView::printGraph(&graph, {300, 200}, withCropMarks(true), "nowhere", &error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the next message cannot be a leftover of the refused job.
    error.clear();
    // A document without bytes is refused with a fixed text, while the reason above is only
    // required not to be empty.
    EXPECT_FALSE(platform::Printer::printPDF({}, "nowhere", "t", &error));
    EXPECT_EQ(error, "Nothing to print");
    ::unsetenv("CUPS_SERVER");
}
