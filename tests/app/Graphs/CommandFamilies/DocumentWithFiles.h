#pragma once
// A document whose graph keeps files of its own in a package: an anchored
// image and a canvas background filled with a picture (both "Graphics"),
// and a text block ("Text").
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"

namespace document_test {

// A PNG of one colour.
inline std::string onePNGColour(int width, int height, uint8_t red, uint8_t green) {
    auto bitmap = platform::BitmapImage::createRGBA(width, height);
    for (int64_t i = 0; i < int64_t(width) * height; ++i) {
        bitmap->mutableBitmapData()[4 * i] = red;
        bitmap->mutableBitmapData()[4 * i + 1] = green;
        bitmap->mutableBitmapData()[4 * i + 3] = 255;
    }
    bitmap->setSize(width, height);
    const std::vector<uint8_t> png = *platform::ImageIO::encodePNG(*bitmap);
    return std::string(png.begin(), png.end());
}

// The canvas's background, a fill that may hold a picture.
inline KRFillStyleInputController* canvasBackgroundOf(DataDocumentDrawingGraph& graph) {
    KRCanvasSettings* canvas = graph.canvasSettingsCommand();
    return canvas ? dynamic_cast<KRFillStyleInputController*>(canvas->objectWithName("Background")) : nullptr;
}

// The document, its pictures read from `picture`, its note written into `folder`.
inline std::unique_ptr<AmbrelDocument> documentWithFiles(const std::filesystem::path& folder,
                                                         const std::filesystem::path& picture) {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    EXPECT_TRUE(graph);
    if (!graph) return doc;
    auto image =
        std::dynamic_pointer_cast<KRAnchoredImageCommand>(KRCommandRegistry::shared().create("Anchored Image", graph));
    graph->appendCommand(image);
    image->setImageFromFile(picture);
    KRFillStyleInputController* fill = canvasBackgroundOf(*graph);
    EXPECT_TRUE(fill && fill->imageSelector() && fill->imageSelector()->setImageFromFile(picture));
    if (fill) {
        fill->fillStyle().setTagRecordUndo(KRFillStyleInputController::kGraphic, false);
        fill->imagePosition()->setTagRecordUndo(2, false);
    }
    const std::filesystem::path note = folder / "note.rtf";
    std::ofstream(note) << KRTextBlockFiles::rtfForPlainText("A note of its own");
    EXPECT_TRUE(graph->addTextBlockFromFile(note, nullptr));
    return doc;
}

}  // namespace document_test
