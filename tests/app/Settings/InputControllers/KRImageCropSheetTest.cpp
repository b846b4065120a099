// The crop sheet of a picture setting: the picture's place in the crop view,
// the drag zones in their order, dragging edges, corners, the inside and the
// anchor lines with their limits, and one undo step on accepting.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"

using PL = platform::PropertyList;

namespace {

struct CropSheet : style_test::StyleFixture {
    CropSheet() {
        image = inPlot(std::make_shared<KRImageInputController>(), "Graphic");
        auto rect = VQDrawingPathRectangle::createWithRect(VQRect{0, 0, 400, 200});
        rect->setCurveStyle(VQDrawingStyleCurve::color(VQColor::rgb(0, 0.5, 0), true));
        image->setImage(*KRImageInputController::drawingFileForm(*VQDrawingGroup::createWithDrawingObject(rect),
                                                                 _Point2D{400, 200}));
        image->cropImage();
    }
    // A drag from one point to another; the zone it took.
    std::string drag(_Point2D from, _Point2D to) {
        PL extra = PL::dictionary();
        image->mouseDownAt(from, extra);
        image->mouseMoved(to, extra);
        image->mouseUpWithData(extra);
        const PL* zone = extra.get("Dragging");
        return zone ? zone->asString() : "";
    }
    std::string zoneAt(_Point2D p) {
        PL extra = PL::dictionary();
        image->mouseDownAt(p, extra);
        const PL* zone = extra.get("Dragging");
        return zone ? zone->asString() : "";
    }
    std::shared_ptr<KRImageInputController> image;
};

void expectRect(const VQRect& got, const VQRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.width, want.width, 1e-9);
    EXPECT_NEAR(got.height, want.height, 1e-9);
}

}  // namespace

TEST_F(CropSheet, ThePictureIsCentredOnHalfPointsWithTheCropInIt) {
    ASSERT_TRUE(image->cropSheetIsOpen());
    ASSERT_TRUE(image->cropDrawing());
    // 480 x 360 view: scale min(460 / 400, 340 / 200) = 1.15.
    expectRect(image->rectInView(), {10.5, 65.5, 460, 230});
    expectRect(image->croppingRectInView(), {10.5, 65.5, 460, 230});
    image->setCroppingRect({0.25, 0.25, 0.5, 0.5});
    expectRect(image->croppingRectInView(), {125.5, 123.5, 230, 115});
    // The drawing: the picture, the veil and the outline; the anchor lines only when switched on.
    image->recreateImageInCropWindow();
    EXPECT_EQ(image->cropDrawing()->graphic()->count(), 3u);
    image->setDrawXAnchor(true);
    image->setDrawYAnchor(true);
    EXPECT_EQ(image->cropDrawing()->graphic()->count(), 5u);
}

TEST_F(CropSheet, ZonesAreTestedInTheirOrder) {
    image->setCroppingRect({0.25, 0.25, 0.5, 0.5});  // C = {125.5, 123.5, 230, 115}
    image->setXAnchorValue(0.5);                      // x = 240.5, inside C
    struct Case {
        _Point2D p;
        const char* zone;
    };
    const Case cases[] = {{{125.5, 123.5}, "Lower Left"}, {{355.5, 123.5}, "Lower Right"}, {{128, 238}, "Upper Left"},
                          {{352, 236}, "Upper Right"},    {{123, 180}, "Left"},           {{358, 180}, "Right"},
                          {{200, 121}, "Bottom"},         {{200, 240}, "Top"},            {{240.5, 180}, "Center"},
                          {{240.5, 20}, ""}};
    // Without anchor lines a click on the anchor's place inside C drags the rectangle.
    for (const Case& c : cases) EXPECT_EQ(zoneAt(c.p), c.zone) << c.p.x << "," << c.p.y;
    image->setDrawXAnchor(true);
    EXPECT_EQ(zoneAt({240.5, 180}), "X Anchor");
    EXPECT_EQ(zoneAt({240.5, 20}), "X Anchor");
}

TEST_F(CropSheet, DragsStopAtTheSmallestSideAndAtThePicture) {
    // The left edge past the right one stops 4 points short of it.
    EXPECT_EQ(drag({10.5, 180}, {1000, 180}), "Left");
    expectRect(image->croppingRectangle(), {456.0 / 460, 0, 4.0 / 460, 1});

    image->setCroppingRect({0.25, 0.25, 0.5, 0.5});
    EXPECT_EQ(drag({240, 180}, {2000, 2000}), "Center");
    expectRect(image->croppingRectangle(), {0.5, 0.5, 0.5, 0.5});
    EXPECT_EQ(drag({300, 250}, {-2000, -2000}), "Center");
    expectRect(image->croppingRectangle(), {0, 0, 0.5, 0.5});

    // The upper right corner pulled beyond the picture stops at its edges.
    EXPECT_EQ(drag({240.5, 180.5}, {900, 900}), "Upper Right");
    expectRect(image->croppingRectangle(), {0, 0, 1, 1});

    // A click outside every zone shows the alert until the mouse goes up, and the drag moves nothing.
    image->setCroppingRect({0.25, 0.25, 0.5, 0.5});
    PL extra = PL::dictionary();
    image->mouseDownAt({20, 20}, extra);
    EXPECT_TRUE(KRFloatingAlert::alertDisplayed());
    EXPECT_EQ(KRFloatingAlert::text(), KRImageInputController::kCropAlert);
    image->mouseMoved({200, 200}, extra);
    image->mouseUpWithData(extra);
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());
    expectRect(image->croppingRectangle(), {0.25, 0.25, 0.5, 0.5});
}

TEST_F(CropSheet, AnchorsStayBetweenZeroAndOne) {
    image->setDrawXAnchor(true);
    image->setDrawYAnchor(true);
    EXPECT_EQ(drag({10.5, 20}, {5000, 20}), "X Anchor");
    EXPECT_DOUBLE_EQ(image->xAnchor(), 1);
    EXPECT_EQ(drag({470.5, 20}, {-5000, 20}), "X Anchor");
    EXPECT_DOUBLE_EQ(image->xAnchor(), 0);
    // The y line at 65.5 lies on the bottom edge, which comes first: move the crop off it.
    image->setCroppingRect({0.5, 0.5, 0.5, 0.5});
    EXPECT_EQ(drag({5, 65.5}, {5, 65.5 + 115}), "Y Anchor");
    EXPECT_DOUBLE_EQ(image->yAnchor(), 0.5);
    EXPECT_EQ(drag({5, 180.5}, {5, 9000}), "Y Anchor");
    EXPECT_DOUBLE_EQ(image->yAnchor(), 1);
}

TEST_F(CropSheet, AcceptingRecordsOneStepAndCancellingPutsTheValuesBack) {
    const size_t steps = doc.undo.undoCount();
    image->acceptCrop();
    EXPECT_FALSE(image->cropSheetIsOpen());
    EXPECT_EQ(doc.undo.undoCount(), steps);  // nothing dragged, nothing recorded

    image->setDrawXAnchor(true);
    image->setDrawYAnchor(true);
    image->cropImage();
    drag({10.5, 180}, {125.5, 180});  // left edge to a quarter
    drag({10.5, 20}, {240.5, 20});    // x anchor to the middle
    const int changes = plot->changes;
    image->cancelCrop();
    expectRect(image->croppingRectangle(), {0, 0, 1, 1});
    EXPECT_EQ(image->xAnchor(), 0);
    EXPECT_EQ(plot->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoCount(), steps);

    image->cropImage();
    drag({10.5, 180}, {125.5, 180});
    drag({10.5, 20}, {240.5, 20});
    image->setCroppingRect({0.25, 0.5, 0.75, 0.5});
    image->setYAnchorValue(0.25);
    image->acceptCrop();
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    doc.undo.undo();
    expectRect(image->croppingRectangle(), {0, 0, 1, 1});
    EXPECT_EQ(image->xAnchor(), 0);
    EXPECT_EQ(image->yAnchor(), 0);
    doc.undo.redo();
    expectRect(image->croppingRectangle(), {0.25, 0.5, 0.75, 0.5});
    EXPECT_DOUBLE_EQ(image->xAnchor(), 0.5);
    EXPECT_DOUBLE_EQ(image->yAnchor(), 0.25);
}

TEST_F(CropSheet, AReadOnlyDocumentOpensNoSheet) {
    image->cancelCrop();
    doc.readOnly = true;
    image->cropImage();
    EXPECT_FALSE(image->cropSheetIsOpen());
}
