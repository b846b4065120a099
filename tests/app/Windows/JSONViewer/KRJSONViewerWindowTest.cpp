/*
 * Opens JSON files written on the spot in a viewer window and reads back its title, tree rows and
 * selection. The fixture flattens the rows to strings, so a whole tree is compared in one step.
 * Presses are built in the tree's coordinates, converted, and sent to the window, which has to
 * route them to the tree itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/Windows/JSONViewer/KRJSONViewerWindow.h"
#include "platform/UI/Event.h"
#include "platform/UI/View.h"

namespace {

struct JSONViewerWindow : ::testing::Test {
    // The process id keeps test runs going on at the same time out of each other's folders.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("jsonviewer-" + std::to_string(::getpid()));
    JSONViewerWindow() { std::filesystem::create_directories(folder); }
    ~JSONViewerWindow() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to a viewer.
        std::ofstream(path) << text;
        return path;
    }

    // A press at the middle of a tree row, `x` points from the row's left.
    static platform::Event pressOnRow(KRTextRowsView& tree, int64_t row, double x, int clicks = 1) {
        // Rows count down from the top while y grows upwards: the middle of row 2 lies 2.5 row
        // heights below the top edge. A row number past the last one is allowed and gives a point
        // below the rows.
        const platform::GraphicsPoint inView{x, tree.height() - KRTextRowsView::kRowHeight * (double(row) + 0.5)};
        platform::Event press =
            platform::Event::mouse(platform::EventType::LeftMouseDown, tree.convertPointToView(inView, nullptr));
        press.clickCount = clicks;
        return press;
    }

    static std::vector<std::string> texts(const std::vector<KRTextRowsView::Row>& rows) {
        std::vector<std::string> out;
        // The depth becomes leading spaces, so a wrong level shows up as a wrong string: depth 1
        // gives " a=x".
        for (const auto& row : rows) out.push_back(std::string(size_t(row.depth), ' ') + row.text + "=" + row.detail);
        return out;
    }
};

}  // namespace

TEST_F(JSONViewerWindow, TheRootIsOpenAndATrianglePressOpensAndClosesANode) {
    // The text has "b" before "a", yet the rows are expected with "a" first.
    auto shown = KRJSONViewerWindow::openFile(write("a.json", R"({"b": [1, 2], "a": "x"})"));
    EXPECT_EQ(shown->window()->title(), "JSON - a.json");
    EXPECT_EQ(texts(shown->treeRows()),
              (std::vector<std::string>{"Root=Dictionary with 2 entries", " a=x", " b=Array with 2 entries"}));
    EXPECT_EQ(shown->treeRows()[0].disclosure, KRTextRowsView::Row::Disclosure::Open);
    EXPECT_EQ(shown->treeRows()[2].disclosure, KRTextRowsView::Row::Disclosure::Closed);

    KRTextRowsView& tree = shown->tree();
    shown->window()->sendEvent(pressOnRow(tree, 2, 6 + 16 + 5));  // b's triangle
    // The three rows plus the two elements of b make five. The elements follow b directly, so the
    // first is at index 3, and its key counts from 1.
    EXPECT_EQ(texts(shown->treeRows()).size(), 5u);
    EXPECT_EQ(texts(shown->treeRows())[3], "  1=1");
    EXPECT_FALSE(tree.selectedRow());  // a triangle press selects nothing
    shown->window()->sendEvent(pressOnRow(tree, 2, 6 + 16 + 5));
    EXPECT_EQ(texts(shown->treeRows()).size(), 3u);

    // A press on the text selects the row, which becomes the viewer's selection.
    shown->window()->sendEvent(pressOnRow(tree, 1, 120));
    EXPECT_EQ(tree.selectedRow(), 1);
    ASSERT_EQ(shown->viewer().selectedObjects().size(), 1u);
    EXPECT_EQ(shown->viewer().selectedObjects()[0]->key(), "a");
    // A press below the rows clears it.
    shown->window()->sendEvent(pressOnRow(tree, 7, 120));
    // With b closed again the last row has index 2, so a press at row 7 hits none.
    EXPECT_FALSE(tree.selectedRow());
    EXPECT_TRUE(shown->viewer().selectedObjects().empty());
}

TEST_F(JSONViewerWindow, AFileThatIsNoJSONShowsNoTree) {
    for (const std::string& text : {std::string("not json at all"), std::string("42"), std::string()}) {
        auto shown = KRJSONViewerWindow::openFile(write("bad.json", text));
        EXPECT_TRUE(shown->treeRows().empty()) << text;
    }
    // A missing file still yields a window object, and only its empty tree tells of the failure.
    auto missing = KRJSONViewerWindow::openFile((folder / "none.json").string());
    EXPECT_TRUE(missing->treeRows().empty());
}
