// The document's own exports (one graph to a file, the flagged graphs into a
// folder) write every format the export settings offer, from a graph no
// view shows: the qxg description and JPEG 2000 too, which are drawn from
// the graph's drawing for the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <tuple>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFileController.h"
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFilePanel.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFileView.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Settings/Settings.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace fs = std::filesystem;
using views_test::contains;
using views_test::requireTool;
using views_test::run;

namespace {

// Gives an empty string for a file that cannot be opened as well as for one of no bytes, so the
// tests' checks for emptiness also catch an export that wrote no file.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first bytes a file of the format starts with; empty where no short
// signature tells the format.
std::string signatureOf(const std::string& ending) {
    if (ending == "pdf") return "%PDF-";
    if (ending == "png") return "\x89PNG";
    if (ending == "jpg") return "\xFF\xD8\xFF";
    // The length has to be given here: the signature begins with zero bytes, and a string made
    // from the bare literal would end at the first of them and come out empty.
    if (ending == "jp2") return std::string("\0\0\0\x0CjP  ", 8);
    // An empty signature matches the start of whatever file it is compared with, so for such an
    // ending the exports are checked for having content but not for how they begin.
    return "";
}

// A document with the column x and two flagged graphs, "First" and "Second". Tests that need a
// document with a file on disk make their own and use just the folder from here.
struct DocumentExport : document_test::Fixture {
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(true);
    // Points at the entry of "First" inside the document's list. The document owns it, so the
    // pointer is good only while that entry stays in the list.
    KRGraphEntry* graph = nullptr;

    void SetUp() override {
        numbers(*doc, "x", {"1", "2", "3"});
        while (doc->numberOfGraphs() < 2) doc->addNewGraph();
        const char* names[] = {"First", "Second"};
        for (int64_t i = 0; i < 2; ++i) {
            doc->setGraphName(i, names[i]);
            doc->setGraphFlagged(i, true);
            // The list holds entries of several kinds, hence the cast. The drawing gets its size
            // by hand, 300 by 200, because no view is there to give it one.
            if (auto* g = dynamic_cast<KRGraphEntry*>(doc->listOfAllGraphs()[size_t(i)].get()))
                g->drawing()->setDrawingViewSize(300, 200);
        }
        graph = dynamic_cast<KRGraphEntry*>(doc->listOfAllGraphs()[0].get());
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // graph without checking it again.
        ASSERT_TRUE(graph);
    }
};

// exportGraphic takes no graph and writes the current one, so a graph is selected first. The same
// settings then fail for an absent folder and succeed for an existing one, which leaves the path
// as the one cause of the failure.
TEST_F(DocumentExport, AFailedExportOfTheCurrentGraphSaysWhy) {
    doc->selectGraphNumber(0);
    doc->exportSettings().selectFormat(1);
    std::string why;
    EXPECT_FALSE(doc->exportGraphic((folder / "missing" / "graph.pdf").string(), &why));
    // The reason has to contain the name of the absent folder, and the failed export must not have
    // created that folder on the way.
    EXPECT_NE(why.find("missing"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(folder / "missing"));
    why.clear();
    EXPECT_TRUE(doc->exportGraphic((folder / "graph.pdf").string(), &why)) << why;
    EXPECT_EQ(bytesOf(folder / "graph.pdf").substr(0, 5), "%PDF-");
}

TEST_F(DocumentExport, OneGraphIsWrittenInEveryFormatTheSettingsOffer) {
    KRExportAccessory& settings = doc->exportSettings();
    int tried = 0;
    for (const KRExportFormat& format : KRExportFormats::all()) {
        // An entry with tag 0 or without a writer is passed over and not counted, so the count at
        // the end covers just the formats that can be written to a file.
        if (format.tag == 0 || !format.writer) continue;
        ++tried;
        settings.selectFormat(format.tag);
        // The tag is part of the name, so two formats with the same ending get two files and
        // neither can be judged by what the other left behind.
        const fs::path path = folder / ("graph" + std::to_string(format.tag) + "." + format.ending);
        ASSERT_TRUE(doc->exportGraph(*graph, path.string())) << format.name;
        const std::string bytes = bytesOf(path);
        ASSERT_FALSE(bytes.empty()) << format.name;
        // Compares as many bytes as the signature has: five for a PDF, and none where the
        // signature is empty, which then holds for any content.
        EXPECT_EQ(bytes.substr(0, signatureOf(format.ending).size()), signatureOf(format.ending)) << format.name;
        if (format.kind == KRExportKind::Description) {
            EXPECT_NE(bytes.find("Graphic"), std::string::npos);
        }
    }
    // Keeps the loop from passing with nothing tried. The number has to follow when a format with
    // a writer is added to the list or taken from it.
    EXPECT_EQ(tried, 12);
}

TEST_F(DocumentExport, TheFlaggedGraphsGoIntoAFolderInJPEG2000AndAsADescription) {
    KRExportAccessory& settings = doc->exportSettings();
    for (int tag : {3, 11, 12}) {
        settings.selectFormat(tag);
        // A folder for each tag, so that files written in an earlier round cannot stand in for
        // missing ones in a later round.
        const fs::path into = folder / ("tag" + std::to_string(tag));
        fs::create_directories(into);
        // The result is the number of graphs written. Both graphs were flagged in SetUp, and their
        // names become the file names, such as "First" followed by the format's ending.
        EXPECT_EQ(doc->exportFlaggedGraphsIntoFolder(into.string()), 2) << tag;
        const std::string ending = KRExportFormats::withTagOrPDF(tag).ending;
        for (const char* name : {"First", "Second"})
            EXPECT_FALSE(bytesOf(into / (std::string(name) + "." + ending)).empty()) << tag << " " << name;
    }
}

}  // namespace

TEST_F(DocumentExport, ASavedDocumentIsSharedAsAZipArchiveInAFolderOfItsOwn) {
    requireTool("/usr/bin/unzip");
    EXPECT_FALSE(doc->shareAsZipArchive());  // untitled: nothing to share
    auto saved = AmbrelDocument::makeEmpty(false);
    const fs::path package = folder / "Shared.ambrl";
    std::string error;
    ASSERT_TRUE(saved->writeToPath(package.string(), &error)) << error;
    // The share is asked of the document opened from the package, which has a file to archive,
    // unlike the fixture's untitled one.
    auto opened = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(opened) << error;
    auto first = opened->shareAsZipArchive();
    ASSERT_TRUE(first);
    EXPECT_EQ(fs::path(first->archive).filename(), "Shared.ambrl.zip");
    // The panel offers the archive for dragging out.
    auto* panel = dynamic_cast<VQDraggableFilePanel*>(opened->sharePanel().get());
    ASSERT_TRUE(panel && panel->controller());
    EXPECT_EQ(panel->controller()->fileNameField()->stringValue(), "Shared.ambrl.zip");
    // Listing the archive reads its entries without unpacking it. They have to begin with the
    // package's own folder, so that unpacking gives back a package and not its loose files.
    const std::string listing = run("/usr/bin/unzip -l " + first->archive).output;
    EXPECT_TRUE(contains(listing, "Shared.ambrl/Content.plist")) << listing;
    // A new share replaces the last one's folder.
    auto second = opened->shareAsZipArchive();
    ASSERT_TRUE(second);
    // A path kept from an earlier share is of no use after the next one: the new archive lies in
    // another folder and the old one is deleted.
    EXPECT_NE(fs::path(second->archive).parent_path(), fs::path(first->archive).parent_path());
    EXPECT_FALSE(fs::exists(first->archive));
}

// A document edited since it was saved is saved before it is archived, so
// that the archive holds what the user sees; a save to another file leaves
// the document's own file behind and the changes unsaved.
TEST_F(DocumentExport, UnsavedChangesAreSavedBeforeTheArchiveIsMade) {
    requireTool("/usr/bin/unzip");
    const fs::path package = folder / "Edited.ambrl";
    std::string error;
    ASSERT_TRUE(AmbrelDocument::makeEmpty(false)->writeToPath(package.string(), &error)) << error;
    auto opened = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(opened) << error;
    EXPECT_FALSE(opened->isDocumentEdited());
    // The variable is added between the start and the end of an undo stream, and this one step is
    // what turns the freshly opened document into an edited one.
    opened->startingAnUndoStream();
    opened->createNumberVariable("added", nullptr);
    opened->endingAnUndoStream();
    EXPECT_TRUE(opened->isDocumentEdited());
    ASSERT_TRUE(opened->writeToPath((folder / "Copy.ambrl").string(), &error)) << error;
    EXPECT_TRUE(opened->isDocumentEdited());

    ASSERT_TRUE(opened->shareAsZipArchive());
    EXPECT_FALSE(opened->isDocumentEdited());
    // Reads the package from disk again, not the archive, to show that the share wrote the change
    // into the document's own file.
    auto reread = AmbrelDocument::openDocument(package.string(), &error);
    ASSERT_TRUE(reread) << error;
    EXPECT_NE(reread->parameterWithNameRelativeTo("added", nullptr), nullptr);
}

// The writer of the exports per parameter value: the name's own extension
// chooses the format, and a name without one gets the chosen format's ending.
TEST_F(DocumentExport, OneGraphWriterTakesTheFormatFromTheName) {
    DataDocumentDrawing& drawing = *graph->drawing();
    platform::PropertyList settings = platform::PropertyList::dictionary();
    // Format 1 goes along with all the names below but decides only where the name's extension
    // names no format.
    settings.set(KRExportAccessory::kFormatKey, platform::PropertyList::integer(1));
    // Pairs of the name given and the file expected. "shown.SVG" is recognised in capitals and
    // keeps them. The ".5" of "v1.5" counts as an extension, so nothing is added to the name, but
    // it names no format, so the content is the chosen PDF.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain", "plain.pdf"}, {"shown.SVG", "shown.SVG"}, {"v1.5", "v1.5"}, {"bitmap.png", "bitmap.png"}};
    for (const auto& [name, file] : cases) {
        ASSERT_TRUE(KRExportAccessory::saveGraph(drawing, folder / name, settings)) << name;
        ASSERT_TRUE(fs::exists(folder / file)) << file;
    }
    EXPECT_EQ(bytesOf(folder / "v1.5").substr(0, 5), "%PDF-");
    EXPECT_NE(bytesOf(folder / "shown.SVG").find("<svg"), std::string::npos);
    requireTool("/usr/bin/pdfinfo");
    // An outside reader has to accept the file, which says more than its first bytes do. The
    // quotes keep the path one word for the shell.
    const auto pdf = run("/usr/bin/pdfinfo '" + (folder / "plain.pdf").string() + "'");
    EXPECT_EQ(pdf.status, 0) << pdf.output;
    EXPECT_TRUE(contains(pdf.output, "Page size:"));
    requireTool("/usr/bin/pngcheck");
    const auto png = run("/usr/bin/pngcheck '" + (folder / "bitmap.png").string() + "'");
    EXPECT_EQ(png.status, 0) << png.output;
}

// The choices made in the document's export settings travel to that writer
// whole: a name without an extension gets the chosen format.
TEST_F(DocumentExport, TheChosenExportSettingsDecideWhatTheOneGraphWriterWrites) {
    DataDocumentDrawing& drawing = *graph->drawing();
    KRExportAccessory& chosen = doc->exportSettings();
    chosen.setDpiText("72");
    chosen.setShouldAntiAlias(false);
    const std::vector<std::tuple<int, std::string, std::string>> cases{
        {7, "as-jpeg", "as-jpeg.jpg"}, {9, "as-png", "as-png.png"}, {8, "as-svg", "as-svg.svg"}};
    for (const auto& [tag, name, file] : cases) {
        chosen.selectFormat(tag);
        // Taken anew in each round, after the format is selected, because the list holds the
        // choices as they stood when it was made.
        const platform::PropertyList settings = chosen.chosenSettings();
        EXPECT_EQ(settings.get(KRExportAccessory::kFormatKey)->asReal(), tag);
        EXPECT_FALSE(settings.get(KRExportAccessory::kAntialiasKey)->asBool());
        ASSERT_TRUE(KRExportAccessory::saveGraph(drawing, folder / name, settings)) << name;
        ASSERT_TRUE(fs::exists(folder / file)) << file;
    }
    // The ending alone would not show that the right writer ran, so the contents are looked at
    // too.
    EXPECT_EQ(bytesOf(folder / "as-jpeg.jpg").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_NE(bytesOf(folder / "as-svg.svg").find("<svg"), std::string::npos);
    requireTool("/usr/bin/pngcheck");
    const auto png = run("/usr/bin/pngcheck '" + (folder / "as-png.png").string() + "'");
    EXPECT_EQ(png.status, 0) << png.output;
}

namespace {

TEST_F(DocumentExport, TheDataExportPanelProposesANameAndWritesTheTableWhereChosen) {
    // The export stores its choices in the application's settings, which outlive the document.
    // They are cleared before the test and after it so that no other test meets them.
    platform::Settings::resetForTesting();
    // An untitled document proposes an empty name; its accessory restricts the panel.
    EXPECT_EQ(doc->exportData(), "");
    KRExportDataAccessory& accessory = doc->exportDataAccessory();
    EXPECT_TRUE(accessory.hasPanel());
    // Selecting the item from code is followed by a call to formatChanged, which brings the
    // allowed file types in line with the choice.
    accessory.format().selectItemWithTag(2);
    accessory.formatChanged();
    EXPECT_EQ(accessory.allowedFileTypes(), std::vector<std::string>{"csv"});
    const std::filesystem::path out = folder / "numbers.csv";
    doc->saveDataPanelDidEnd(out.string());
    // The file is read only after the exporter has finished; read earlier, it could still be
    // incomplete.
    doc->dataTable().exporter().waitUntilFinished();
    EXPECT_FALSE(accessory.hasPanel());
    EXPECT_EQ(platform::Settings::number(KRExportDataAccessory::kFormatKey), 2);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The column's name makes the first line and its values follow one to a line, the last one
    // ended by a line break too.
    EXPECT_EQ(text, "x\n1\n2\n3\n");
    // The next panel proposes the last name; a cancelled one writes nothing.
    EXPECT_EQ(doc->exportData(), "numbers");
    // An empty optional stands for a cancelled panel. The panel is closed as after a choice, and
    // the name proposed next is still the last one used.
    doc->saveDataPanelDidEnd(std::nullopt);
    EXPECT_FALSE(accessory.hasPanel());
    EXPECT_EQ(doc->exportData(), "numbers");
    platform::Settings::resetForTesting();
}

}  // namespace

// The share panel shows the package's thumbnail; a package without one shows
// the desktop's icon of the document's file (a folder's, as a package is one).
TEST_F(DocumentExport, TheSharePanelShowsTheThumbnailElseTheFilesIcon) {
    requireTool("/usr/bin/unzip");
    const fs::path package = folder / "Pictured.ambrl";
    std::string error;
    ASSERT_TRUE(AmbrelDocument::makeEmpty(false)->writeToPath(package.string(), &error)) << error;
    const fs::path thumbnail = package / "QuickLook" / "Thumbnail.png";
    for (const bool withThumbnail : {true, false}) {
        std::error_code ec;
        // Both rounds use the same package, so the second must lose the thumbnail the first put
        // there. The error code keeps a file that is not there from raising an exception.
        fs::remove(thumbnail, ec);
        if (withThumbnail) {
            fs::create_directories(thumbnail.parent_path());
            auto png = platform::ImageIO::encodePNG(*platform::BitmapImage::createRGBA(12, 8));
            ASSERT_TRUE(png);
            std::ofstream(thumbnail, std::ios::binary).write(reinterpret_cast<const char*>(png->data()),
                                                             static_cast<std::streamsize>(png->size()));
        }
        auto opened = AmbrelDocument::openDocument(package.string(), &error);
        ASSERT_TRUE(opened) << error;
        auto shared = opened->shareAsZipArchive();
        ASSERT_TRUE(shared && shared->picture) << withThumbnail;
        if (withThumbnail) {
            // The picture is the thumbnail's own path inside the package, not that of a copy.
            EXPECT_EQ(*shared->picture, thumbnail.string());
        } else {
            // Which icon is found depends on the desktop's icon theme, so either of two names for
            // a folder is accepted.
            const std::string name = fs::path(*shared->picture).filename().string();
            EXPECT_TRUE(name == "folder.png" || name == "inode-directory.png") << *shared->picture;
        }
        auto* panel = dynamic_cast<VQDraggableFilePanel*>(opened->sharePanel().get());
        ASSERT_TRUE(panel && panel->controller() && panel->controller()->view());
        // A path alone does not show that the picture can be read; the view has to hold an image
        // in both rounds.
        EXPECT_NE(panel->controller()->view()->imageToDraw(), nullptr) << withThumbnail;
    }
}
