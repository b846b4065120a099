// Pictures of picture settings in saved documents: a package keeps each as a
// numbered file in "Graphics", a single file as a data block named by its
// SHA-256; both read back after reopening, and a graph file whose picture
// name leaves "Graphics" reads no file outside it.
#include <fstream>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "platform/Digest/Digest.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace {

// A command holding one picture setting, as a command with an image fill does.
class PictureCommand : public KRDrawingCommand {
public:
    // The same string keys the registry entry and is what type() returns, so a stored command of
    // this type leads back to the factory the fixture installs.
    static constexpr const char* kType = "Picture Test";
    std::string className() const override { return "PictureCommand"; }
    std::string type() const override { return kType; }
    void finishConnections() override {
        connectWithName(picture, "Graphic");
        KRDrawingCommand::finishConnections();
    }
    // Made together with the command, so it is never null when finishConnections connects it or a
    // test reaches through it.
    std::shared_ptr<KRImageInputController> picture = std::make_shared<KRImageInputController>();
};

struct PicturesTest : document_test::Fixture {
    // Opening a saved document has to build a PictureCommand from its stored type, so the factory
    // is in place before any test runs. replaceKind hands back the one it displaced, which is kept
    // for the destructor.
    PicturesTest() {
        previous = KRCommandRegistry::shared().replaceKind(PictureCommand::kType, [](DataDocumentDrawing* g) {
            return DataDrawingCommand::createNewFor<PictureCommand>(g);
        });
    }
    // The registry is shared by the whole process. Without putting the earlier factory back, tests
    // that run later would still get PictureCommand for this type.
    ~PicturesTest() override { KRCommandRegistry::shared().replaceKind(PictureCommand::kType, previous); }

    // A document whose command holds a 40 x 30 PNG picture.
    std::unique_ptr<AmbrelDocument> withPicture() {
        auto bitmap = platform::BitmapImage::createRGBA(40, 30);
        // Four bytes a pixel, rows taken as packed without padding: byte 1 is green, byte 3 alpha.
        // Pixel 1, for example, sets bytes 5 and 7. Red and blue are left as createRGBA made them.
        for (int64_t i = 0; i < 40 * 30; ++i) {
            bitmap->mutableBitmapData()[4 * i + 1] = 200;
            bitmap->mutableBitmapData()[4 * i + 3] = 255;
        }
        bitmap->setSize(40, 30);
        // These encoded bytes are the reference the tests compare with, so the member must be
        // filled before a test reads png.
        png = *platform::ImageIO::encodePNG(*bitmap);
        const fs::path file = folder / "green.png";
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before setImageFromFile opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        auto doc = AmbrelDocument::makeEmpty(false);
        auto* graph = static_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        auto command = DataDrawingCommand::createNewFor<PictureCommand>(graph);
        graph->appendCommand(command);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns the document.
        EXPECT_TRUE(command->picture->setImageFromFile(file));
        return doc;
    }
    // Gives the picture of the first PictureCommand in the current graph, or null when there is no
    // graph or no such command, as when the stored type was rebuilt as another class. The pointer
    // belongs to the command, so the document must outlive it.
    static KRImageInputController* pictureOf(AmbrelDocument& doc) {
        auto* graph = static_cast<DataDocumentDrawingGraph*>(doc.currentGraph());
        if (!graph) return nullptr;
        for (const auto& c : graph->commandList())
            if (auto* command = dynamic_cast<PictureCommand*>(c.get())) return command->picture.get();
        return nullptr;
    }
    KRCommandRegistry::Factory previous;
    std::vector<uint8_t> png;
};

}  // namespace

TEST_F(PicturesTest, APackageKeepsThePictureAsAFileInGraphics) {
    auto doc = withPicture();
    const fs::path path = folder / "pictures.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    // Fatal, because file_size below throws when the file is missing.
    ASSERT_TRUE(fs::exists(path / "Graphics" / "Graphic 1.png"));
    std::vector<uint8_t> stored(fs::file_size(path / "Graphics" / "Graphic 1.png"));
    std::ifstream(path / "Graphics" / "Graphic 1.png", std::ios::binary)
        .read(reinterpret_cast<char*>(stored.data()), std::streamsize(stored.size()));
    // Compared byte for byte: a picture decoded and encoded again could look the same and still
    // fail here.
    EXPECT_EQ(stored, png);
    // The graph names the file; it holds no stored temporary path.
    auto graphList = platform::PropertyListCodec::readFile(path / graphFile(path, 0));
    ASSERT_TRUE(graphList);
    // Turned into XML text whatever format the graph file has, so that plain string searches work
    // on it.
    const std::string text = platform::PropertyListCodec::toXML(*graphList);
    EXPECT_NE(text.find("Graphic 1.png"), std::string::npos);
    EXPECT_EQ(text.find("Stored File"), std::string::npos);

    auto reopened = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(reopened) << error;
    KRImageInputController* picture = pictureOf(*reopened);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(picture->uncroppedGraphicSize().x, 40);
    EXPECT_EQ(picture->imageData(), png);

    // Saved again elsewhere: the picture goes along, still numbered 1.
    const fs::path again = folder / "again.ambrl";
    ASSERT_TRUE(reopened->writeToPath(again.string(), &error)) << error;
    EXPECT_TRUE(fs::exists(again / "Graphics" / "Graphic 1.png"));
    // A second file here would mean that the numbering went on from the first package or that the
    // picture was written twice.
    EXPECT_FALSE(fs::exists(again / "Graphics" / "Graphic 2.png"));
}

TEST_F(PicturesTest, ASingleFileKeepsThePictureAsADataBlockNamedByItsDigest) {
    auto doc = withPicture();
    // Only the ending differs from the package test: ".ambrls" selects the single file, ".ambrl"
    // the folder.
    const fs::path path = folder / "pictures.ambrls";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    auto reopened = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(reopened) << error;
    KRImageInputController* picture = pictureOf(*reopened);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind(), KRImageInputController::Kind::Bitmap);
    EXPECT_EQ(picture->imageData(), png);
    // The expected digest is computed from the original PNG bytes, not from what was read back, so
    // it checks the stored name and the content independently.
    EXPECT_EQ(picture->imageSha(), platform::Digest::sha256Hex(png.data(), png.size()));
}

TEST_F(PicturesTest, APictureNameLeavingGraphicsIsRefused) {
    auto doc = withPicture();
    const fs::path path = folder / "hostile.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    const fs::path graph = path / graphFile(path, 0);
    auto graphList = platform::PropertyListCodec::readFile(graph);
    ASSERT_TRUE(graphList);
    std::string xml = platform::PropertyListCodec::toXML(*graphList);
    const size_t at = xml.find("Graphic 1.png");
    // Must hold before the replacement, since replace throws when given npos as its position.
    ASSERT_NE(at, std::string::npos);
    // Seen from "Graphics", this name leads one level up, to a file in the package folder itself.
    xml.replace(at, std::string("Graphic 1.png").size(), "../Content.plist");
    // Replaces the whole graph file with the edited XML; the stream is closed here, before the
    // document is opened.
    std::ofstream(graph, std::ios::trunc) << xml;

    // Cleared after the save and just before opening, so the message found below can only come
    // from the reopening.
    app_test::clearMessages();
    auto reopened = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(reopened) << error;
    KRImageInputController* picture = pictureOf(*reopened);
    ASSERT_TRUE(picture);
    // The refusal costs only the picture: the document opens and the command is there, with its
    // setting empty.
    EXPECT_FALSE(picture->hasPicture());
    EXPECT_TRUE(app_test::received("The picture file name \"../Content.plist\" was refused."));
}

// The canvas's backgrounds offer a picture fill (its foreground does not); a
// background picture is drawn into the graph and saved with the package like
// any other picture.
TEST_F(PicturesTest, TheCanvasBackgroundHoldsAPictureThroughASave) {
    auto doc = withPicture();
    auto* graph = static_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    KRCanvasSettings* canvas = graph->canvasSettingsCommand();
    auto* background = dynamic_cast<KRFillStyleInputController*>(canvas->objectWithName("Background"));
    auto* axis = dynamic_cast<KRFillStyleInputController*>(canvas->objectWithName("Axis Background"));
    auto* foreground = dynamic_cast<KRFillStyleInputController*>(canvas->objectWithName("FG"));
    // A cast gives null both for a missing name and for an object of another class, so this one
    // check covers both.
    ASSERT_TRUE(background && axis && foreground);
    EXPECT_TRUE(background->fillStyle().containsTag(KRFillStyleInputController::kGraphic));
    EXPECT_TRUE(axis->imageSelector());
    EXPECT_FALSE(foreground->fillStyle().containsTag(KRFillStyleInputController::kGraphic));
    EXPECT_FALSE(foreground->imageSelector());

    ASSERT_TRUE(background->imageSelector());
    ASSERT_TRUE(background->imageSelector()->setImageFromFile(folder / "green.png"));
    background->fillStyle().setTagRecordUndo(KRFillStyleInputController::kGraphic, false);
    // Position 2 fits the 40 x 30 picture into the rectangle, centred.
    background->imagePosition()->setTagRecordUndo(2, false);
    const VQRect rect{0, 0, 400, 200};
    auto drawn = canvas->addBackground(rect, false);
    ASSERT_TRUE(drawn);
    const VQRect box = drawn->boundingRectangle();
    // The scales are 400 / 40 = 10 and 200 / 30 = 6.67; the smaller one fits. The width is 40 * 20
    // / 3 = 266.67, the height the full 200, and centring leaves (400 - 266.67) / 2 = 66.67 at the
    // left.
    EXPECT_NEAR(box.width, 800.0 / 3, 1e-6);
    EXPECT_NEAR(box.height, 200, 1e-6);
    EXPECT_NEAR(box.x, 200 - 400.0 / 3, 1e-6);

    const fs::path path = folder / "canvas.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    EXPECT_TRUE(fs::exists(path / "Graphics" / "Graphic 1.png"));
    // Two files, because withPicture's command holds a picture of its own beside the background's,
    // even though both came from the same PNG.
    EXPECT_TRUE(fs::exists(path / "Graphics" / "Graphic 2.png"));
    auto reopened = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(reopened) << error;
    KRCanvasSettings* again = static_cast<DataDocumentDrawingGraph*>(reopened->currentGraph())->canvasSettingsCommand();
    auto* readBack = dynamic_cast<KRFillStyleInputController*>(again->objectWithName("Background"));
    ASSERT_TRUE(readBack && readBack->imageSelector());
    // The kind of fill and the picture are separate settings, and both have to survive for the
    // background to be drawn again.
    EXPECT_EQ(readBack->fillStyle().whichTagSelected(), KRFillStyleInputController::kGraphic);
    EXPECT_EQ(readBack->imageSelector()->imageData(), png);
    EXPECT_TRUE(again->addBackground(rect, false));
}
