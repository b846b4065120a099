/*
 * Sets up a document with one graph and one anchored image command in it, and lets tests change
 * settings by key without recording undo. The document's file path and its refusal of changes are
 * plain fields, so a test can switch them midway. Drawing goes through a layout description that
 * tests build separately and hand to the command.
 */
#pragma once
// The anchored image tests' document, drawing information and fixture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace anchored_test {

// A document whose file is a package folder, so "Graphics/<name>" can be read.
class PackageDocument : public graph_test::GraphDocument {
public:
    // The path is empty until a test names a package folder, which has to happen before content is
    // read from it.
    std::string documentFilePath() const override { return path; }
    void updateChangeCountDone() override { ++changesOutsideUndo; }
    // As an embedding delegate that refuses interactive changes.
    bool allowInteractiveChangeFor(const KRDependencyBase*, const platform::PropertyList&) override { return !refuseChanges; }
    std::string path;
    int changesOutsideUndo = 0;
    bool refuseChanges = false;
};

// The plot region leaves margins inside the 500 by 400 drawing: 50 at the left and right, 40 and
// 60 at the other two sides.
inline std::shared_ptr<VQ1DAdezDrawingInfo> layoutInfo(VQRect plot = VQRect{50, 40, 400, 300}) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(0, 1);
    info->setYLinearShiftScale(0, 1);
    info->setGraphRegion(plot);
    info->setAxisRect(plot);
    info->setDrawRegion(VQRect{0, 0, 500, 400});
    info->setDrawingToScreen(true);
    info->setFinalScale(1);
    return info;
}

// Compares exactly, without a tolerance, so it suits sizes and places that involve no rounding.
inline bool same(_Point2D a, _Point2D b) { return a.x == b.x && a.y == b.y; }

inline std::shared_ptr<platform::BitmapImage> bitmap(int w, int h) { return platform::BitmapImage::createRGBA(w, h); }

// The order of the members matters: the image is made from the graph, and the graph from the
// document.
struct AnchoredImageFixture : ::testing::Test {
    PackageDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<KRAnchoredImageCommand> image = make();

    std::shared_ptr<KRAnchoredImageCommand> make() {
        auto c = KRAnchoredImageCommand::createNewFor(graph.get());
        graph->appendCommand(c);
        return c;
    }
    void number(const std::string& key, const std::string& text) {
        image->number(key).setNumberStringRecordUndo(text, false);
    }
    void tag(const std::string& key, int32_t t) { image->menu(key).setTagRecordUndo(t, false); }
    std::shared_ptr<VQDrawingGroup> draw(const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        KRClickRegions regions;
        KRDrawingScratch scratch;
        return image->computeDrawingObjectForScale(info, scratch);
    }
};

}  // namespace anchored_test
