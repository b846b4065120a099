// The table's column list as the document window shows it, with groups: a
// group's triangle shows or hides the group's members in the list (Option
// for every nested group too), the state is saved with the columns, and
// Shift or Command (Control on a display) clicks add rows to the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnDivider.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {

// Puts a real column list into a window, nested as window, content, scroll view and list, so that
// clicks can be sent to the window and find their row by position. A test fills the table first
// and then calls show().
struct ColumnListGroupRows : Fixture {
    ColumnListGroupRows() {
        window->setFrame({0, 0, 300, 800});
        window->setContentView(content);
        content->setFrame({0, 0, 300, 800});
        content->addSubview(scroll);
        scroll->setFrame({0, 0, 300, 800});
        scroll->setContentSize(300, 800);
        scroll->setDocumentView(viewList);
    }
    ~ColumnListGroupRows() override {
        // The held modifiers are shared by the whole process, so they are cleared here in case a
        // test ended before it let go of them.
        platform::EventQueue::setCurrentModifiers({});
        hide();
    }
    // The list shows that table's columns (in place of another's).
    void show(DataDocumentTable& t) {
        // There is one list view for all tables, so the table shown before must be disconnected
        // before another one is connected.
        hide();
        t.columnController().connectViewList(viewList);
        shown = &t;
        // The rows are looked at right after show(), with no turn of a run loop between, so they
        // have to be laid out here.
        t.columnController().forceViewReset();
    }
    void hide() {
        // With nothing shown there is nothing to disconnect, so a test may call hide() itself and
        // the destructor may call it again.
        if (shown) shown->columnController().disconnectViewList();
        shown = nullptr;
    }
    // The rows the list shows, top to bottom, by column name ("/" for a group end).
    std::vector<std::string> shownRows(DataDocumentTable& t) {
        std::vector<std::pair<double, std::string>> rows;
        for (AmbrelColumn* c : t.allColumns()) {
            const auto& panel = c->settingsPanel();
            // A column counts as shown when its panel lies directly in this list. Members of a
            // closed group have no panel or one that is not in the list, and are passed over.
            if (!panel || panel->superview() != viewList.get()) continue;
            rows.emplace_back(panel->frameOrigin().y, c->collapserType() == 2 ? "/" : c->name().value_or("?"));
        }
        const bool flipped = viewList->isFlipped();
        // In a flipped view y grows downwards, so the top row has the smallest y; otherwise it has
        // the largest.
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const auto& a, const auto& b) { return flipped ? a.first < b.first : a.first > b.first; });
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(r.second);
        return out;
    }
    std::vector<std::string> shownRows() { return shownRows(table()); }
    // The user clicks the group's triangle, with Option held when asked.
    void clickTriangle(KRDataColumnCollapserOpen& g, bool option = false) {
        ASSERT_TRUE(g.disclosureButton()) << "the group's row has no triangle";
        // click() carries no event, so Option is set as the modifier held at that moment. It is
        // let go right after, or later clicks would count as Option clicks too.
        platform::KeyModifiers held;
        held.option = option;
        platform::EventQueue::setCurrentModifiers(held);
        g.disclosureButton()->click();
        platform::EventQueue::setCurrentModifiers({});
    }
    // A press and release near the left end of the column's row. The row
    // follows the press until the release unless the press alone decides
    // (Command on a selected row); then the release reaches the window.
    void clickRow(AmbrelColumn& c, unsigned flags = 0) {
        auto row = table().columnController().viewForItem(sharedColumn(c));
        ASSERT_TRUE(row);
        // Converting to no view gives window coordinates, which mouse events use. The point is 40
        // from the row's left end and halfway down.
        const platform::GraphicsPoint at = row->convertPointToView({40, row->height() / 2}, nullptr);
        const auto& selected = table().columnController().selectedControllers();
        // Plain and Shift clicks are followed until the release, and so is Command on a row that
        // is not selected. Command on a selected row is decided by the press alone.
        const bool tracked = !(flags & platform::ModifierFlags::kCommand) ||
                             std::find(selected.begin(), selected.end(), sharedColumn(c)) == selected.end();
        const auto up = platform::Event::mouse(platform::EventType::LeftMouseUp, at, flags);
        // The release must be waiting before the press is sent: a followed press does not return
        // from sendEvent until it has seen the release.
        if (tracked) platform::EventTracking::post(up);
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, at, flags));
        if (!tracked) window->sendEvent(up);
    }
    // The controller works with shared entries, so the one it already holds for this column is
    // looked up. The result is null when the column is not in the list.
    VQEntryPtr sharedColumn(AmbrelColumn& c) {
        for (const auto& e : table().columnController().controllers())
            if (e.get() == &c) return e;
        return nullptr;
    }
    std::vector<std::string> selectedNames() {
        std::vector<std::string> out;
        // The names come in the order of the list, not of the clicks: clicking a, c and then b
        // gives a, b, c.
        for (const auto& e : table().columnController().selectedControllersListOrder())
            if (auto* c = dynamic_cast<AmbrelColumn*>(e.get())) out.push_back(c->name().value_or("?"));
        return out;
    }
    // a, G1 [b, G2 [c], d], G3 [e]: nested groups and a group that ends the list.
    void makeGroups() {
        // With "#" at index 0 the columns stand as a 1, G1 2, b 3, G2 4, c 5, end of G2 6, d 7,
        // end of G1 8, G3 9, e 10, end of G3 11. Tests that reach columns by index rely on this
        // order.
        numbers("a", {"1"});
        g1 = group("G1");
        numbers("b", {"2"});
        g2 = group("G2");
        numbers("c", {"3"});
        // This ends the innermost group, G2. The next close(), after d, ends G1.
        close();
        numbers("d", {"4"});
        close();
        g3 = group("G3");
        numbers("e", {"5"});
        close();
        // As a group the user adds: open.
        for (auto* g : {g1.get(), g2.get(), g3.get()}) g->setOpen(true);
    }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> viewList = std::make_shared<VQViewList>();
    // Not owned: the table must live until hide() has disconnected it.
    DataDocumentTable* shown = nullptr;
    std::shared_ptr<KRDataColumnCollapserOpen> g1, g2, g3;
};

using ListRows = std::vector<std::string>;

}  // namespace

TEST_F(ColumnListGroupRows, TheTriangleHidesAndShowsTheGroupsMembers) {
    makeGroups();
    show(table());
    const ListRows all{"#", "a", "G1", "b", "G2", "c", "/", "d", "/", "G3", "e", "/"};
    ASSERT_EQ(shownRows(), all);
    // Taken after the list is shown, so the comparison at the end covers just the clicks on the
    // triangles.
    const size_t steps = doc.undo.undoCount();
    struct Case {
        const char* what;
        std::vector<KRDataColumnCollapserOpen*> clicks;
        ListRows shown;
    };
    // Closing a group hides its end row along with its members, so the "/" goes too. Its own start
    // row stays, since it holds the triangle that opens it again.
    const std::vector<Case> cases{
        {"outer group closed", {g1.get()}, {"#", "a", "G1", "G3", "e", "/"}},
        {"nested group closed", {g2.get()}, {"#", "a", "G1", "b", "G2", "d", "/", "G3", "e", "/"}},
        {"last group of the list closed", {g3.get()}, {"#", "a", "G1", "b", "G2", "c", "/", "d", "/", "G3"}},
        {"nested closed, then the outer closed and opened: the nested one stays closed",
         {g2.get(), g1.get(), g1.get()},
         {"#", "a", "G1", "b", "G2", "d", "/", "G3", "e", "/"}},
        {"closed and opened again", {g1.get(), g1.get()}, all},
    };
    for (const Case& c : cases) {
        // The clicks run in the order given, and the groups are opened again from the outside in:
        // G2's row has to be back in the list before its triangle can be used.
        for (KRDataColumnCollapserOpen* g : c.clicks) clickTriangle(*g);
        EXPECT_EQ(shownRows(), c.shown) << c.what;
        // Back to every group open for the next case.
        for (KRDataColumnCollapserOpen* g : {g1.get(), g2.get(), g3.get()})
            if (!g->isOpen()) clickTriangle(*g);
        ASSERT_EQ(shownRows(), all) << "after " << c.what;
    }
    EXPECT_EQ(g2->disclosureButton()->state(), platform::Button::kOn);
    EXPECT_EQ(doc.undo.undoCount(), steps) << "showing or hiding rows is no change of the document";
}

namespace {
// The controls a row shows, at any depth inside it.
size_t controlsIn(const platform::View& view) {
    // Each text field or button counts as one, and what lies inside it is counted as well, so a
    // control buried in a container view is not missed.
    size_t n = 0;
    for (const auto& v : view.subviews())
        n += (dynamic_cast<platform::TextField*>(v.get()) || dynamic_cast<platform::Button*>(v.get()) ? 1 : 0) +
             controlsIn(*v);
    return n;
}
}  // namespace

TEST_F(ColumnListGroupRows, AGroupsEndIsASlimRowWithNothingToNameOrShowLinedUpWithItsStart) {
    makeGroups();
    // Saved before the list is shown, so that it can be compared with the state after rows were
    // built and clicked.
    const platform::PropertyList unshown = table().columnListPropertyList();
    show(table());
    const auto all = table().allColumns();
    // The end of G2 (nested), of G1, and of G3 (which ends the list), with their starts.
    const std::vector<std::pair<size_t, size_t>> ends{{4, 6}, {2, 8}, {9, 11}};
    // For each pair, the start's row is the measure for the end's row: far fewer controls, about
    // half the height at most, and the same left edge, which for G2 includes its indent.
    for (auto [start, end] : ends) {
        SCOPED_TRACE(*all[start]->name());
        ASSERT_EQ(all[end]->collapserType(), 2);
        const auto& row = all[end]->settingsPanel();
        const auto& top = all[start]->settingsPanel();
        ASSERT_TRUE(row && top);
        EXPECT_EQ(controlsIn(*row), 0u) << "the end's row shows a field or button it has nothing for";
        EXPECT_FALSE(all[end]->listNameField());
        EXPECT_GT(controlsIn(*top), 2u) << "the start keeps its triangle, name and Show box";
        EXPECT_LT(row->height(), top->height() / 2 + 4) << "the end's row is a slim band, not a column's row";
        EXPECT_EQ(row->frameOrigin().x, top->frameOrigin().x) << "the end lines up with its start";
    }
    // It stays an entry of the list: a click selects it, so it can be dragged or deleted with the group.
    clickRow(*all[6]);
    const auto& selected = table().columnController().selectedControllersListOrder();
    ASSERT_EQ(selected.size(), 1u);
    // The entry must be the end column itself, not the group's start or a neighbour that the slim
    // row might have passed the click to.
    EXPECT_EQ(dynamic_cast<AmbrelColumn*>(selected[0].get()), all[6]);
    EXPECT_EQ(table().columnListPropertyList(), unshown) << "showing the rows changes nothing the table saves";
}

TEST_F(ColumnListGroupRows, OptionOnTheTriangleSetsEveryNestedGroup) {
    makeGroups();
    show(table());
    clickTriangle(*g1, true);
    EXPECT_FALSE(g1->isOpen());
    EXPECT_FALSE(g2->isOpen()) << "Option closes the nested group too";
    EXPECT_TRUE(g3->isOpen()) << "a group beside it keeps its state";
    EXPECT_EQ(shownRows(), (ListRows{"#", "a", "G1", "G3", "e", "/"}));
    clickTriangle(*g1);
    EXPECT_EQ(shownRows(), (ListRows{"#", "a", "G1", "b", "G2", "d", "/", "G3", "e", "/"}))
        << "without Option the nested group stays closed";
    // The group is closed without Option first, so the Option click after it is an opening one. G2
    // is still closed at that point and has to follow.
    clickTriangle(*g1);
    clickTriangle(*g1, true);
    EXPECT_TRUE(g2->isOpen()) << "Option opens the nested group again";
    EXPECT_EQ(shownRows(), (ListRows{"#", "a", "G1", "b", "G2", "c", "/", "d", "/", "G3", "e", "/"}));
}

TEST_F(ColumnListGroupRows, AClosedGroupStaysClosedInTheSavedColumns) {
    makeGroups();
    show(table());
    // One nested group and one at the top level are closed, while G1 stays open, so that the saved
    // state must be right for each group by itself.
    clickTriangle(*g2);
    clickTriangle(*g3);
    const platform::PropertyList saved = table().columnListPropertyList();

    TableDocument reopened;
    ASSERT_TRUE(reopened.dataTable.fillFromColumnListPropertyList(saved));
    // The list moves from the first table to the reopened one, so the rows read below are built
    // from the saved columns alone.
    show(reopened.dataTable);
    EXPECT_EQ(shownRows(reopened.dataTable), (ListRows{"#", "a", "G1", "b", "G2", "d", "/", "G3"}));
    // Index 4 is G2. It counts all columns, including those that the list does not show.
    auto* start = reopened.dataTable.allColumns()[4];
    ASSERT_EQ(start->name(), "G2");
    ASSERT_TRUE(start->disclosureButton());
    EXPECT_EQ(start->disclosureButton()->state(), platform::Button::kOff) << "the triangle shows the saved state";
    start->disclosureButton()->click();
    // Opening G2 brings back c and its end. G3 was saved closed and stays so, which leaves e and
    // the last end out.
    EXPECT_EQ(shownRows(reopened.dataTable), (ListRows{"#", "a", "G1", "b", "G2", "c", "/", "d", "/", "G3"}));
    // The reopened document is local and goes away before the fixture does, so the list must let
    // go of its table here.
    hide();
}

TEST_F(ColumnListGroupRows, CommandAndShiftClicksAddRowsAndCommandTakesOneOut) {
    auto a = numbers("a", {"1"});
    auto b = numbers("b", {"2"});
    auto c = numbers("c", {"3"});
    show(table());
    clickRow(*a);
    EXPECT_EQ(selectedNames(), (ListRows{"a"}));
    clickRow(*c, platform::ModifierFlags::kCommand);
    EXPECT_EQ(selectedNames(), (ListRows{"a", "c"})) << "Command adds the row";
    // b lies between the two selected rows, and c was clicked before it. The result in list order
    // shows that Shift kept both of them.
    clickRow(*b, platform::ModifierFlags::kShift);
    EXPECT_EQ(selectedNames(), (ListRows{"a", "b", "c"})) << "Shift adds the row";
    clickRow(*a, platform::ModifierFlags::kCommand);
    EXPECT_EQ(selectedNames(), (ListRows{"b", "c"})) << "Command on a selected row takes it out";
    clickRow(*a);
    EXPECT_EQ(selectedNames(), (ListRows{"a"})) << "a plain click selects the row alone";
}

TEST_F(ColumnListGroupRows, ADividerIsALineWithNoNameOrShowBox) {
    numbers("a", {"1"});
    auto divider = KRDataColumnDivider::createEmptyFor(&doc);
    table().addDataColumnAtLocation(divider, table().numberOfColumns());
    numbers("b", {"2"});
    const platform::PropertyList unshown = table().columnListPropertyList();
    show(table());
    const auto& row = divider->settingsPanel();
    // The last column is b, an ordinary one, whose row gives the height that the divider's row is
    // measured against.
    const auto& column = table().allColumns().back()->settingsPanel();
    ASSERT_TRUE(row && column);
    EXPECT_EQ(controlsIn(*row), 0u) << "the divider's row shows a field or button it has nothing for";
    EXPECT_FALSE(divider->listNameField());
    EXPECT_LT(row->height(), column->height() / 2) << "a divider is a slim band, not a column's row";
    ASSERT_TRUE(divider->imageForColumn());
    // More than four times as wide as it is high, so a square icon, as an ordinary picture might
    // be, would fail.
    EXPECT_GT(divider->imageForColumn()->pixelsWide(), 4 * divider->imageForColumn()->pixelsHigh())
        << "its picture is a line across the row";
    clickRow(*divider);
    const auto& selected = table().columnController().selectedControllersListOrder();
    ASSERT_EQ(selected.size(), 1u) << "the divider stays an entry the user selects, drags and deletes";
    EXPECT_EQ(dynamic_cast<AmbrelColumn*>(selected[0].get()), divider.get());
    EXPECT_EQ(table().columnListPropertyList(), unshown) << "showing the rows changes nothing the table saves";
    EXPECT_EQ(divider->type(), "Divider");
}
