// Sharing the current graph: what each kind of service is handed (the
// title, the promotional text for a short post, a PDF file for e-mail, the
// picture at twice the size otherwise), the share menu and the picture kept
// for the service's animation until a share fails.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/UI/Application.h"
#include "platform/Settings/Settings.h"
#include "platform/Sharing/SharingService.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;
using platform::SharingItem;
using platform::SharingService;

namespace {

// A service that keeps what it was handed and answers as it is told.
struct Recording {
    std::vector<std::vector<SharingItem>> handed;
    std::optional<std::string> failure;
    bool takesText = true;
    std::shared_ptr<SharingService> service(SharingService::Kind kind, std::optional<std::string> name) {
        return std::make_shared<SharingService>(
            kind, std::move(name),
            [this](const std::vector<SharingItem>& items) {
                handed.push_back(items);
                return failure;
            },
            [this](const std::vector<SharingItem>& items) {
                for (const SharingItem& item : items)
                    if (item.kind == SharingItem::Kind::Text && !takesText) return false;
                return true;
            });
    }
};

struct DocumentSharing : document_test::Fixture {
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(true);
    void SetUp() override {
        numbers(*doc, "x", {"1", "2", "3"});
        if (doc->numberOfGraphs() == 0) doc->addNewGraph();
        doc->currentGraphEntry()->drawing()->setDrawingViewSize(300, 200);
    }
    ~DocumentSharing() override {
        SharingService::resetForTesting();
        platform::Settings::resetForTesting();
    }
    bool share(const std::shared_ptr<SharingService>& service) {
        auto item = platform::MenuItem::create("item");
        item->setRepresentedObject(service);
        return doc->selectSharingServiceImage(*item);
    }
};

}  // namespace

TEST_F(DocumentSharing, EmailGetsTheTitleAndAPDFNamedByIt) {
    Recording mail;
    doc->setGraphName(0, "Growth");
    ASSERT_TRUE(share(mail.service(SharingService::Kind::ComposeEmail, "Mail")));
    ASSERT_EQ(mail.handed.size(), 1u);
    const std::vector<SharingItem>& items = mail.handed[0];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "Growth");
    ASSERT_EQ(items[1].kind, SharingItem::Kind::File);
    EXPECT_EQ(fs::path(items[1].text).filename(), "Growth.pdf");
    std::ifstream pdf(items[1].text, std::ios::binary);
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    fs::remove_all(fs::path(items[1].text).parent_path());
    // The picture at the graph's size, centred where the graph is.
    ASSERT_TRUE(doc->sharingImage());
    EXPECT_EQ(doc->sharingImage()->pixelsWide(), 300);
    EXPECT_EQ(doc->sharingSourceFrameOnScreen(items[1]), (platform::GraphicsRect{0, 0, 300, 200}));
    EXPECT_EQ(doc->sharingSourceFrameOnScreen(items[0]), platform::GraphicsRect{});
    EXPECT_EQ(doc->sharingTransitionImage(items[0]), nullptr);

    // An unnamed graph of an untitled document: "untitled".
    doc->setGraphName(0, "");
    ASSERT_TRUE(share(mail.service(SharingService::Kind::ComposeEmail, "Mail")));
    EXPECT_EQ(mail.handed[1][0].text, "");
    EXPECT_EQ(fs::path(mail.handed[1][1].text).filename(), "untitled.pdf");
    fs::remove_all(fs::path(mail.handed[1][1].text).parent_path());
}

TEST_F(DocumentSharing, OtherServicesGetThePictureAndShortPostsThePromotionalText) {
    platform::Settings::setString(AmbrelDocument::kSocialHandleSetting, "@graphs");
    Recording post, other;
    doc->setGraphName(0, "Growth");
    ASSERT_TRUE(share(post.service(SharingService::Kind::PostOnTwitter, "Post")));
    ASSERT_EQ(post.handed.at(0).size(), 2u);
    EXPECT_EQ(post.handed[0][0].text, "Growth Created with @graphs");
    ASSERT_EQ(post.handed[0][1].kind, SharingItem::Kind::Image);
    EXPECT_EQ(post.handed[0][1].image->pixelsWide(), 600);
    EXPECT_EQ(post.handed[0][1].image->pointWidth(), 300);
    doc->setGraphName(0, "");
    ASSERT_TRUE(share(post.service(SharingService::Kind::PostOnTwitter, "Post")));
    EXPECT_EQ(post.handed.at(1)[0].text, "Created with @graphs");

    // A service that takes no text gets the picture alone.
    other.takesText = false;
    ASSERT_TRUE(share(other.service(SharingService::Kind::Other, "Photos")));
    ASSERT_EQ(other.handed.at(0).size(), 1u);
    EXPECT_EQ(other.handed[0][0].kind, SharingItem::Kind::Image);
    EXPECT_TRUE(doc->sharingImage());
    // A failed share drops the picture.
    other.failure = "refused";
    ASSERT_TRUE(share(other.service(SharingService::Kind::Other, "Photos")));
    EXPECT_FALSE(doc->sharingImage());
}

TEST_F(DocumentSharing, AServiceWithoutANameSharesNothingAndTheMenuListsTheServices) {
    VQMessageCenter::resetForTesting();
    Recording nameless;
    EXPECT_FALSE(share(nameless.service(SharingService::Kind::Other, std::nullopt)));
    EXPECT_TRUE(nameless.handed.empty());
    bool said = false;
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        said = said || m.shortDescription() == "Does not respond to name";
    EXPECT_TRUE(said);

    Recording a, b;
    SharingService::registerService(a.service(SharingService::Kind::ComposeEmail, "Mail"));
    SharingService::registerService(b.service(SharingService::Kind::Other, "Photos"));
    auto menu = doc->shareMenu();
    ASSERT_EQ(menu->numberOfItems(), 2);
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "Photos");
    EXPECT_EQ(menu->itemAtIndex(1)->action(), "selectSharingServiceImage:");
    ASSERT_TRUE(doc->selectSharingServiceImage(*menu->itemAtIndex(0)));
    EXPECT_EQ(a.handed.size(), 1u);
    fs::remove_all(fs::path(a.handed[0][1].text).parent_path());
    // An item without a service does nothing.
    EXPECT_FALSE(doc->selectSharingServiceImage(*platform::MenuItem::create("plain")));
}

// The online example: the index is the table's first text block with text,
// the thumbnail the current graph fitted into 170 x 110 points; a document
// without a file cannot be shared (a beep).
TEST_F(DocumentSharing, AnExampleIsIndexedByTheFirstTextBlockAndShowsTheGraphSmall) {
    auto empty = KRDataColumnTextBlock::createEmptyFor(doc.get());
    auto block = KRDataColumnTextBlock::createEmptyFor(doc.get());
    block->setStringVersion("Growth of cells");
    doc->dataTable().insertColumnsAt({empty, block}, 0, false);
    KRAmbrelExampleController::Source source = doc->exampleSource();
    EXPECT_EQ(source.indexText, std::optional<std::string>("Growth of cells"));
    EXPECT_EQ(source.uuid, doc->uuid());
    EXPECT_TRUE(source.bookmark.empty());  // the location goes only when the user allows it
    ASSERT_TRUE(source.thumbnailPNG);
    auto thumbnail = platform::ImageIO::decode(*source.thumbnailPNG);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->pixelsWide(), 170);  // one cell: 300 x 200 shrunk by 110/200, centred
    EXPECT_EQ(thumbnail->pixelsHigh(), 110);

    platform::Application::resetForTesting();
    EXPECT_FALSE(doc->shareAsExampleFile());  // never saved
    EXPECT_EQ(platform::Application::beepCount(), 1);
}

// What is shared is the file: a document with changes is saved first, so the
// copy holds them.
TEST_F(DocumentSharing, AnExampleWithUnsavedChangesIsSavedBeforeItIsShared) {
    const std::string file = (folder / "shared.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPathOfType(file, "Ambrel Document", AmbrelDocument::SaveOperation::SaveAs, &error)) << error;
    EXPECT_FALSE(doc->stringForExampleIndex());
    auto block = KRDataColumnTextBlock::createEmptyFor(doc.get());
    block->setStringVersion("Index text");
    doc->dataTable().insertColumnsAt({block}, 0, false);
    doc->updateChangeCountDone();
    ASSERT_TRUE(doc->isDocumentEdited());
    EXPECT_EQ(doc->stringForExampleIndex(), std::optional<std::string>("Index text"));
    ASSERT_TRUE(doc->shareAsExampleFile());
    EXPECT_FALSE(doc->isDocumentEdited());
    auto again = AmbrelDocument::openDocument(file, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->stringForExampleIndex(), std::optional<std::string>("Index text"));
    EXPECT_FALSE(AmbrelDocument::makeEmpty(false)->pngContentForThumbnail(170, 110));  // no graph
}

namespace {

// The strip of shared thumbnails: one cell per flagged graph, else one per
// graph, each the width of the rectangle asked for.
TEST_F(DocumentSharing, TheSharedThumbnailIsAStripOfTheFlaggedGraphsElseOfAll) {
    doc->addNewGraph(false, true);
    doc->addNewGraph(false, true);
    std::vector<KRGraphEntry*> graphs;
    for (const auto& entry : doc->listOfAllGraphs())
        if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get())) {
            graph->drawing()->setDrawingViewSize(300, 200);
            graphs.push_back(graph);
        }
    ASSERT_GE(graphs.size(), 3u);
    auto stripOf = [&] {
        auto png = doc->pngContentForThumbnail(170, 110);
        return png ? platform::ImageIO::decode(*png) : nullptr;
    };
    // A 300 x 200 graph fits its cell 165 x 110, centred on white: covered in
    // the middle of each cell, bare at the cell's left edge.
    auto alphaAt = [](const platform::BitmapImage& image, int x, int y) {
        if (!image.hasAlpha()) return 255;
        const uint8_t* pixel = image.bitmapData() + y * image.bytesPerRow() + x * image.samplesPerPixel();
        return int(pixel[image.samplesPerPixel() - 1]);
    };
    auto all = stripOf();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->pixelsWide(), 170 * int(graphs.size()));
    EXPECT_EQ(all->pixelsHigh(), 110);
    for (int cell = 0; cell < int(graphs.size()); ++cell) {
        EXPECT_EQ(alphaAt(*all, 170 * cell + 85, 55), 255) << cell;
        EXPECT_EQ(alphaAt(*all, 170 * cell, 55), 0) << cell;
    }

    graphs[1]->setFlagged(true);
    auto flagged = stripOf();
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->pixelsWide(), 170);
    EXPECT_EQ(flagged->pixelsHigh(), 110);
}

}  // namespace
