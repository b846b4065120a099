// The starter templates installed with the program: where they are found,
// what their guide gives them, and how the gallery shows them without an
// example service.
#include "app/Settings/Templates/KRInstalledTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "app/Settings/Templates/KRTemplateEntry.h"
#include "app/Settings/Templates/KRTemplateView.h"
#include "platform/Settings/Settings.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using K = KROpenTemplateController;

// Two levels above the test data lies the source tree, with the real gallery, guide and pictures.
fs::path sourceFolder() { return ambrel_test::dataDir().parent_path().parent_path(); }

void touch(const fs::path& file, const std::string& text = "x") {
    // Opening an output stream creates a file but not its folders, so these come first. An
    // existing file is overwritten.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A gallery of three documents, a guide naming two of them (and one outside
// the gallery), and one picture.
fs::path smallGallery() {
    const fs::path root = ambrel_test::freshDir("installed-gallery");
    // "bars" and "scatter" have sections in the guide below; "zeta-plot" has none and so tests the
    // fallback.
    for (const char* name : {"scatter", "bars", "zeta-plot"}) touch(root / "examples/gallery" / (std::string(name) + ".ambrls"));
    // Data beside a document, which must not be listed as a template of its own.
    touch(root / "examples/gallery/scatter.csv");
    touch(root / "examples/dates.ambrls");
    fs::create_directories(root / "docs/images/gallery");
    // A real PNG, since the gallery test needs a bitmap from it. It is named "points", not
    // "scatter", so only the guide's image line can lead to it.
    fs::copy_file(sourceFolder() / "docs/images/gallery/scatter.png", root / "docs/images/gallery/points.png");
    // The indented command line ties a section to its document through the path after -script. The
    // bar chart has no image line, and its "Columns" paragraph must stay out of the description.
    touch(root / "docs/gallery.md",
          "# Gallery\n\nIntro text.\n\n"
          "## Bar chart\n\nOne bar a row,\nfrom the second column.\n\nColumns: a, b.\n\n"
          "    ambrl examples/gallery/bars.csv -script examples/gallery/bars.ambrls -output bars.png\n\n"
          "## Date axis\n\n![Date axis](images/gallery/dates.png)\n\nDates.\n\n"
          "    ambrl examples/dates.csv -script examples/dates.ambrls -output dates.png\n\n"
          "## Scatter\n\n![Scatter](images/gallery/points.png)\n\nPoints of one column against another.\n\n"
          "    ambrl examples/gallery/scatter.csv -script examples/gallery/scatter.ambrls -output s.png\n");
    return root;
}

}  // namespace

TEST(InstalledTemplates, TheFolderIsTheInstalledOneOrTheSourceFolderAboveABuild) {
    const fs::path base = ambrel_test::freshDir("installed-roots");
    touch(base / "prefix/share/doc/ambrel/examples/gallery/a.ambrls");
    touch(base / "source/examples/gallery/a.ambrls");
    fs::create_directories(base / "elsewhere/bin");
    struct Case {
        // The program file itself is never created; the search has only its path and the folders
        // around it to go by.
        fs::path program;
        // No value means that no gallery is to be found from that program.
        std::optional<fs::path> root;
    } cases[] = {
        {base / "prefix/bin/ambrel", base / "prefix/share/doc/ambrel"},
        {base / "source/build/app/ambrel", base / "source"},
        {base / "source/ambrel", base / "source"},
        {base / "elsewhere/bin/ambrel", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = KRInstalledTemplates::rootBeside(c.program.string());
        // The expected path is turned into an optional string, so "none" and a wrong folder are
        // both caught by one comparison.
        EXPECT_EQ(found, c.root ? std::optional<std::string>(c.root->string()) : std::nullopt) << c.program;
    }
}

TEST(InstalledTemplates, TheGuideGivesOrderTitlesDescriptionsAndPictures) {
    const fs::path root = smallGallery();
    const auto found = KRInstalledTemplates::templatesIn(root.string());
    ASSERT_EQ(found.size(), 3u);  // the date axis lies outside the gallery
    EXPECT_EQ(found[0].path, (root / "examples/gallery/bars.ambrls").string());
    EXPECT_EQ(found[0].title, "Bar chart");
    // The guide breaks this sentence over two lines; they are joined with a space, and the
    // description ends with the first paragraph.
    EXPECT_EQ(found[0].description, "One bar a row, from the second column.");
    EXPECT_EQ(found[0].picture, "");  // neither the guide's nor one of its name
    EXPECT_EQ(found[1].title, "Scatter");
    // The guide's image path is taken relative to the guide's own folder:
    // images/gallery/points.png becomes docs/images/gallery/points.png under the root.
    EXPECT_EQ(found[1].picture, (root / "docs/images/gallery/points.png").string());
    EXPECT_EQ(found[1].description, "Points of one column against another.");
    // Not in the guide: last, its title from its name.
    EXPECT_EQ(found[2].title, "Zeta plot");
    EXPECT_EQ(found[2].description, "");
    // A root that does not exist gives an empty list, not an error.
    EXPECT_TRUE(KRInstalledTemplates::templatesIn((root / "nothing").string()).empty());
}

// What the program ships: every starter template has its section in the guide and a picture.
TEST(InstalledTemplates, EveryShippedTemplateHasItsGuidesTitleAndPicture) {
    const auto found = KRInstalledTemplates::templatesIn(sourceFolder().string());
    // Counted from the folder itself, so the test keeps up when templates are added or removed.
    size_t documents = 0;
    for (const auto& entry : fs::directory_iterator(sourceFolder() / "examples/gallery"))
        documents += entry.path().extension() == ".ambrls";
    // With an empty folder the sizes would agree at 0 and the loop would check nothing; the last
    // check also needs a first element.
    ASSERT_GT(documents, 0u);
    ASSERT_EQ(found.size(), documents);
    for (const auto& t : found) {
        EXPECT_TRUE(fs::is_regular_file(t.picture)) << t.path;
        EXPECT_FALSE(t.description.empty()) << t.path;
    }
    EXPECT_EQ(found[0].title, "Scatter");
}

TEST(InstalledTemplates, TheGalleryShowsThemWithNoExampleService) {
    const fs::path root = smallGallery();
    // This root holds for the whole process, not just this gallery, so the end of the test sets it
    // back.
    KRInstalledTemplates::setRootForTesting(root.string());
    platform::Settings::remove(K::kServiceAddressSetting);
    // The stored category is read from the settings; "All" keeps an earlier selection from hiding
    // rows.
    platform::Settings::setString(K::kSelectedCategorySetting, "All");
    auto gallery = K::create();
    gallery->setSupportFolder(ambrel_test::freshDir("installed-support").string());
    std::vector<std::string> opened;
    gallery->setTemplateOpener([&](const std::string& path) { opened.push_back(path); });
    gallery->showWindow();
    // The window's check for examples may end later than showWindow, so the main loop is run until
    // it is over before rows are counted.
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return !gallery->checkingExamplesOnServer(); }));
    ASSERT_EQ(gallery->numberOfFileRows(), 3);
    // Index 1 follows the guide's order: the bar chart comes first, the template without a section
    // last.
    EXPECT_EQ(gallery->entriesInCategory()[1]->textForDescription(), "Scatter");

    // The search finds them by their description too.
    gallery->applySearch("points");
    ASSERT_EQ(gallery->numberOfFileRows(), 1);
    EXPECT_EQ(gallery->entriesInCategory()[0]->textForDescription(), "Scatter");
    // Rows count within the search result, so row 0 is now Scatter, not the bar chart.
    auto card = gallery->viewForFileRow(0);
    EXPECT_EQ(card->categoryName().stringValue(), "Starter template");
    EXPECT_TRUE(card->timeStamp().stringValue().empty());

    // The picture: the guide's PNG shrunk into the card's frame.
    auto picture = card->entry()->preview();
    // The preview is a group within a group, with the bitmap second in the inner one. A cast to
    // the wrong type gives null, which the assertions catch before use.
    auto inside = std::dynamic_pointer_cast<VQDrawingGroup>(picture->objectAtIndex(0));
    ASSERT_TRUE(inside);
    auto bitmap = std::dynamic_pointer_cast<VQDrawingBitmap>(inside->objectAtIndex(1));
    ASSERT_TRUE(bitmap);
    // The frame allows 170 by 110, and the lower bound catches a picture shrunk far too much. A
    // 4:3 picture, for example, would be limited by its height: 110 high and about 147 wide.
    EXPECT_LE(bitmap->drawInside().width, 170);
    EXPECT_LE(bitmap->drawInside().height, 110);
    EXPECT_GT(bitmap->drawInside().width, 100);

    card->openTemplate();
    // The opener set above receives the document's own path, not that of its picture or data.
    EXPECT_EQ(opened, std::vector<std::string>{(root / "examples/gallery/scatter.ambrls").string()});

    // A card without a picture shows the plain white card (no bitmap).
    gallery->applySearch("");
    auto bars = gallery->viewForFileRow(0);
    auto barsInside = std::dynamic_pointer_cast<VQDrawingGroup>(bars->entry()->preview()->objectAtIndex(0));
    ASSERT_TRUE(barsInside);
    EXPECT_FALSE(std::dynamic_pointer_cast<VQDrawingBitmap>(barsInside->objectAtIndex(barsInside->count() - 1)));
    gallery->windowWillClose();
    // Without a value the override ends, so later tests do not look in this test's folder.
    KRInstalledTemplates::setRootForTesting(std::nullopt);
    platform::Settings::remove(K::kSelectedCategorySetting);
}
