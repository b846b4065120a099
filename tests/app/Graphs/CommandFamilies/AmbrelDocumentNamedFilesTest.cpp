// Files that a stored document names (a picture's stored file or its file in
// "Graphics", an anchored image's stored and clipboard files, a text block's
// file) pointed outside the document: by an absolute path, through "..", by
// a link planted in the package or the temporary area. The document opens
// the normal way; the outside file is not read, not drawn in an export and
// not copied into the package on the next save.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Graphs/CommandFamilies/DocumentWithFiles.h"

namespace fs = std::filesystem;
using PL = platform::PropertyList;

namespace named_files {

std::string contentsOfFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct NamedFiles : document_test::Fixture {
    NamedFiles() {
        fs::create_directories(outside / "Text 1.rtfd");
        std::ofstream(secret, std::ios::binary) << document_test::onePNGColour(9, 7, 255, 0);
        std::ofstream(outside / "Text 1.rtfd" / "TXT.rtf") << KRTextBlockFiles::rtfForPlainText(kSecretText);
        std::ofstream(good, std::ios::binary) << document_test::onePNGColour(10, 10, 0, 255);
        area = VQContainerFileName::nameOfGlobalTemporaryDirectory();
        planted = area / ("planted-" + std::to_string(::getpid()) + ".png");
        fs::create_symlink(secret, planted);
    }
    ~NamedFiles() override {
        for (const fs::path& made : {planted, area / stored, area / clipboard}) fs::remove(made);
    }

    // A package whose graph holds an anchored image, a canvas background
    // filled with a picture and a text block, all read from files of its own.
    fs::path makePackage(const std::string& name) {
        auto doc = document_test::documentWithFiles(folder, good);
        const fs::path path = folder / name;
        std::string error;
        EXPECT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        return path;
    }

    // The stored entry of the first command of `type` in the package's graph,
    // changed by `edit` and written back.
    void editCommand(const fs::path& package, const std::string& type, const std::function<void(PL&)>& edit) {
        const fs::path file = package / graphFile(package, 0);
        std::optional<PL> graph = platform::PropertyListCodec::readFile(file);
        ASSERT_TRUE(graph && graph->get("Commands"));
        PL* commands = graph->get("Commands");
        for (size_t i = 0; i < commands->size(); ++i) {
            PL* entry = commands->at(i);
            const PL* t = entry->get("Type");
            if (!t || !t->isString() || t->asString() != type) continue;
            edit(*entry);
            ASSERT_TRUE(platform::PropertyListCodec::writeFile(file, *graph));
            return;
        }
        FAIL() << "no command " << type;
    }

    template <typename T>
    static T* commandOf(AmbrelDocument& doc) {
        auto* graph = doc.currentGraph();
        if (graph)
            for (const auto& c : graph->commandList())
                if (auto* command = dynamic_cast<T*>(c.get())) return command;
        return nullptr;
    }
    static KRImageInputController* fillPictureOf(AmbrelDocument& doc) {
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc.currentGraph());
        KRFillStyleInputController* fill = graph ? document_test::canvasBackgroundOf(*graph) : nullptr;
        return fill ? fill->imageSelector() : nullptr;
    }

    // Whether any file under the folder holds these bytes.
    static bool anyFileHolds(const fs::path& under, const std::string& bytes) {
        for (const auto& entry : fs::recursive_directory_iterator(under))
            if (entry.is_regular_file() && contentsOfFile(entry.path()).find(bytes) != std::string::npos) return true;
        return false;
    }
    // The graph exported as a PNG: whether any pixel of it is near the
    // colour (the outside picture's red, the document's own green).
    bool exportDraws(AmbrelDocument& doc, uint8_t red, uint8_t green) {
        const fs::path png = folder / "export.png";
        for (const KRExportFormat& format : KRExportFormats::all())
            if (std::string(format.ending) == "png" && format.writer) doc.exportSettings().selectFormat(format.tag);
        doc.currentGraphEntry()->drawing()->setDrawingViewSize(300, 200);
        EXPECT_TRUE(doc.exportGraph(*doc.currentGraphEntry(), png.string()));
        const std::string bytes = contentsOfFile(png);
        auto image = platform::ImageIO::decodePNG(bytes.data(), bytes.size());
        EXPECT_TRUE(image);
        if (!image || image->bitsPerSample() != 8 || image->samplesPerPixel() < 3) return false;
        const auto near = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) < 60; };
        for (int y = 0; y < image->pixelsHigh(); ++y)
            for (int x = 0; x < image->pixelsWide(); ++x) {
                const uint8_t* p = image->row(y) + int64_t(x) * image->samplesPerPixel();
                if (near(p[0], red) && near(p[1], green) && near(p[2], 0)) return true;
            }
        return false;
    }

    static constexpr const char* kSecretText = "The secret note from outside";
    const fs::path outside = folder / "outside";
    const fs::path secret = outside / "secret.png";
    const fs::path good = folder / "good.png";
    fs::path area, planted;
    // Files the test puts into the temporary area, as the program's own.
    const std::string stored = "stored-" + std::to_string(::getpid()) + ".png";
    const std::string clipboard = "clipboard-" + std::to_string(::getpid()) + ".plist";
};

}  // namespace named_files

using namespace named_files;

TEST_F(NamedFiles, NoNamedFileOutsideTheDocumentIsReadDrawnOrCopied) {
    // The outside file by an absolute path, through "..", by a link planted in
    // the temporary area and by one planted in the package.
    const fs::path throughDots = area / ".." / fs::relative(secret, area.parent_path());
    ASSERT_TRUE(fs::equivalent(throughDots, secret));
    const std::vector<std::string> storedFiles{secret.string(), throughDots.string(), planted.string()};
    struct Case {
        std::string what;
        std::string type;
        std::function<void(PL&)> edit;
        bool plantInGraphics = false;
        bool keepsItsPicture = false;  // the hostile name is a second file beside a good one
    };
    std::vector<Case> cases;
    for (const std::string& stored : storedFiles) {
        cases.push_back({"anchored image, Stored File " + stored, "Anchored Image",
                         [stored](PL& e) { e.set("Image", PL::dictionary({{"Stored File", PL::string(stored)}})); }});
        cases.push_back({"picture fill, Stored File " + stored, "Canvas Settings", [stored](PL& e) {
                             e.get("Background")->set("Graphic", PL::dictionary({{"Stored File", PL::string(stored)}}));
                         }});
    }
    cases.push_back({"anchored image, File planted in Graphics", "Anchored Image",
                     [](PL& e) { e.set("Image", PL::dictionary({{"File", PL::string("planted.png")}})); }, true});
    cases.push_back({"picture fill, File planted in Graphics", "Canvas Settings",
                     [](PL& e) {
                         e.get("Background")->set("Graphic", PL::dictionary({{"File", PL::string("planted.png")}}));
                     },
                     true});
    // A clipboard file beside a stored file of the temporary area.
    fs::copy_file(good, area / stored, fs::copy_options::overwrite_existing);
    for (const std::string& outsideName : storedFiles)
        cases.push_back({"anchored image, Clipboard File " + outsideName, "Anchored Image",
                         [file = area / stored, outsideName](PL& e) {
                             e.set("Image", PL::dictionary({{"Stored File", PL::string(file.string())},
                                                            {"Clipboard File", PL::string(outsideName)}}));
                         },
                         false, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path package = makePackage("hostile.ambrl");
        editCommand(package, c.type, c.edit);
        if (c.plantInGraphics) fs::create_symlink(secret, package / "Graphics" / "planted.png");

        std::string error;
        auto doc = AmbrelDocument::openDocument(package.string(), &error);
        ASSERT_TRUE(doc) << error;
        KRAnchoredImageCommand* image = commandOf<KRAnchoredImageCommand>(*doc);
        KRImageInputController* fill = fillPictureOf(*doc);
        ASSERT_TRUE(image && fill);
        // Not read: the hostile setting holds no picture, the other its own.
        if (c.type == "Anchored Image") {
            EXPECT_EQ(image->hasImageContent(), c.keepsItsPicture);
            EXPECT_TRUE(fill->hasPicture());
        } else {
            EXPECT_FALSE(fill->hasPicture());
            EXPECT_TRUE(image->hasImageContent());
        }
        // Not linked into the temporary area or anywhere else.
        EXPECT_EQ(fs::hard_link_count(secret), 1u);
        // Not drawn.
        EXPECT_FALSE(exportDraws(*doc, 255, 0));
        // Not copied into the next save.
        const fs::path saved = folder / "saved.ambrl";
        ASSERT_TRUE(doc->writeToPath(saved.string(), &error)) << error;
        EXPECT_FALSE(anyFileHolds(saved, contentsOfFile(secret)));
        EXPECT_EQ(fs::hard_link_count(secret), 1u);
        doc.reset();
        fs::remove_all(package);
        fs::remove_all(saved);
    }
    // The same keys naming files of the temporary area are read and saved.
    std::ofstream(area / clipboard) << "the clipboard content of the picture";
    const fs::path package = makePackage("own clipboard.ambrl");
    editCommand(package, "Anchored Image", [&](PL& e) {
        e.set("Image", PL::dictionary({{"Stored File", PL::string((area / stored).string())},
                                       {"Clipboard File", PL::string((area / clipboard).string())}}));
    });
    std::string error;
    auto doc = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(doc) << error;
    KRAnchoredImageCommand* image = commandOf<KRAnchoredImageCommand>(*doc);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->hasImageContent());
    const fs::path saved = folder / "saved.ambrl";
    ASSERT_TRUE(doc->writeToPath(saved.string(), &error)) << error;
    EXPECT_TRUE(anyFileHolds(saved, "the clipboard content of the picture"));
}

// The files of a well-formed document are read, drawn and saved again.
TEST_F(NamedFiles, TheDocumentsOwnFilesAreRead) {
    const fs::path package = makePackage("own.ambrl");
    std::string error;
    auto doc = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(doc) << error;
    KRAnchoredImageCommand* image = commandOf<KRAnchoredImageCommand>(*doc);
    KRImageInputController* fill = fillPictureOf(*doc);
    ASSERT_TRUE(image && fill);
    EXPECT_TRUE(image->hasImageContent());
    EXPECT_TRUE(fill->hasPicture());
    EXPECT_TRUE(exportDraws(*doc, 0, 255));
    KRTextBlockController* block = commandOf<KRTextBlockController>(*doc);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->containingView()->plainText(), "A note of its own");
    const fs::path saved = folder / "saved.ambrl";
    ASSERT_TRUE(doc->writeToPath(saved.string(), &error)) << error;
    EXPECT_TRUE(anyFileHolds(saved, contentsOfFile(good)));
}

// A text block whose "Text" folder is a link out of the package reads nothing.
TEST_F(NamedFiles, ATextBlockReadsNoTextThroughALinkOutOfThePackage) {
    const fs::path package = makePackage("text.ambrl");
    fs::remove_all(package / "Text");
    fs::create_directory_symlink(outside, package / "Text");
    std::string error;
    auto doc = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(doc) << error;
    KRTextBlockController* block = commandOf<KRTextBlockController>(*doc);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->containingView()->plainText().find(kSecretText), std::string::npos);
    const fs::path saved = folder / "saved.ambrl";
    ASSERT_TRUE(doc->writeToPath(saved.string(), &error)) << error;
    EXPECT_FALSE(anyFileHolds(saved, kSecretText));
}
