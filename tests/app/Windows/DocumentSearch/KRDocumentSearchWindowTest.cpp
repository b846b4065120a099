// The search window's result rows: a path control in each, whose press
// selects its row and whose double click opens its document once.
#include "app/Windows/DocumentSearch/KRDocumentSearchWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Document/Search/KRDocument_SearchAllFiles.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Event.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::PropertyList;

// A document here is a directory, holding a Graphs folder and a Content.plist with an empty
// Columns list. The ASSERT needs a void function and leaves only this helper when it fails, not
// the calling test.
void writeDocument(const fs::path& path) {
    fs::create_directories(path / "Graphs");
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(
        path / "Content.plist", PropertyList::dictionary({{"Columns", PropertyList::array()}})));
}

TEST(DocumentSearchWindow, EachResultRowHoldsAPathControlThatOpensItsDocument) {
    const fs::path root = ambrel_test::freshDir("document-search-window");
    writeDocument(root / "home/runs/alpha.ambrl");
    writeDocument(root / "home/runs/beta.ambrl");
    auto search = KRDocument_SearchAllFiles::create();
    // The cache file lies under support, beside the searched home folder and not within it.
    search->setHomeFolder((root / "home").string());
    search->setCacheFile((root / "support/CachedFileInformation.plist").string());
    std::vector<std::string> opened;
    // The opener is set on the class, not on this search, and holds a reference to the local list,
    // so it has to be cleared before the test returns.
    KRDocument_SearchAllFiles::setDocumentOpener([&](const std::string& p) {
        opened.push_back(p);
        return true;
    });
    search->findAllFilesOnDisk();
    // Results are ready only after the main loop has run, so the window is made and filled after
    // this wait.
    ASSERT_TRUE(ambrel_test::pumpUntil([&] { return search->ready(); }));
    KRDocumentSearchWindow window(search);
    window.follow();

    const auto& cells = window.pathCells();
    ASSERT_EQ(cells.size(), 2u);
    const std::string beta = (root / "home/runs/beta.ambrl").string();
    EXPECT_EQ(cells[1]->path(), beta);
    EXPECT_EQ(cells[1]->tag(), 100);
    EXPECT_EQ(cells[1]->components().back().name, "beta.ambrl");
    // The second row's cell lies in the second row, in the list.
    EXPECT_EQ(cells[1]->superview(), &window.results());
    // A null target view converts to window coordinates, which the mouse event below needs.
    const platform::GraphicsRect box = cells[1]->convertRectToView(cells[1]->bounds(), nullptr);
    platform::Event press = platform::Event::mouse(platform::EventType::LeftMouseDown,
                                                   {box.x + 10, box.y + box.height / 2});
    cells[1]->userClicksComponent(cells[1]->components().size() - 1, press);
    EXPECT_EQ(window.results().selectedRow(), 1);
    EXPECT_TRUE(opened.empty());  // a single click only selects
    press.clickCount = 2;
    // Component 0 is a leading part of the path, not the file name, yet the double click opens the
    // row's whole document. The exact list also shows that it opened once.
    cells[1]->userClicksComponent(0, press);
    EXPECT_EQ(opened, std::vector<std::string>{beta});

    // A narrower search leaves one row, and one path control.
    window.nameField().setStringValue("alp");
    // Setting the field's text is followed by the change notice, sent by hand, which runs the
    // narrower search.
    window.controlTextDidChange(window.nameField());
    ASSERT_EQ(window.pathCells().size(), 1u);
    EXPECT_EQ(window.pathCells()[0]->components().back().name, "alpha.ambrl");
    KRDocument_SearchAllFiles::setDocumentOpener(nullptr);
}

}  // namespace
