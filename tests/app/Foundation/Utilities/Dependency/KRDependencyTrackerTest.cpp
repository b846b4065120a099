// The "Suppliers" and "Clients" menus over stand-ins for columns, commands
// and variables: which objects are listed, in which order and under which
// headings, the submenus of entries with their own, where the arrow points
// and what choosing an entry does.
#include "app/Foundation/Utilities/Dependency/KRDependencyTracker.h"

#include <gtest/gtest.h>

#include <map>

#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/UI/View.h"
#include "tests/app/AppTestSupport.h"

namespace {

// One node of the dependency graph that a menu can also list. It answers the tracker straight from
// the public fields below, so a test changes a field and the next highlight sees the new value.
class Tracked : public KRDependencyBase, public KRTrackedObject {
public:
    Tracked(KRTrackedKind kind, int64_t tag, std::string title, int64_t order = 0)
        : kind_(kind), tag_(tag), title_(std::move(title)), order_(order) {}
    std::string className() const override { return "Tracked"; }
    KRTrackedKind trackedKind() const override { return kind_; }
    int64_t trackedTag() override { return tag_; }
    std::string trackedTitle() override { return title_; }
    int64_t trackedOrder() override { return order_; }
    KRDependencyTracker& supplierTracker() override { return trackers_.suppliers(); }
    KRDependencyTracker& clientTracker() override { return trackers_.clients(); }
    bool trackedAsDirectClient() const override { return directClient; }
    platform::View* trackedRowView() override { return row.get(); }
    platform::View* trackedPointView() override { return icon.get(); }
    KRTrackedObject* trackedGroup() override { return group; }
    bool trackedInCurrentGraph() override { return inCurrentGraph; }
    platform::View* trackedGraphRowView() override { return graphRow.get(); }
    bool trackedIsAnimation() override { return animation; }
    bool trackedRowInVisiblePart() override { return rowVisible; }
    void trackedSelect() override { ++selected; }

    std::shared_ptr<platform::View> row, icon, graphRow;
    // Not owned: the test keeps the group alive as long as this points at it.
    KRTrackedObject* group = nullptr;
    bool directClient = true, inCurrentGraph = true, animation = false, rowVisible = true;
    int selected = 0;

private:
    KRTrackedKind kind_;
    int64_t tag_;
    std::string title_;
    int64_t order_;
    // Both trackers live inside the object they describe and are destroyed with it, which is what
    // the last test relies on.
    KRDependencyTrackers trackers_{*this};
};

// A setting inside an owner, as every input is.
class Setting : public KRDependencyBase, public KRTrackedSetting {
public:
    // The owner may itself be a Setting, which forms a chain up to a tracked object. Both pointers
    // are held raw, so owner and command must outlive the setting's use.
    explicit Setting(KRDependencyBase* owner, KRDependencyBase* command = nullptr, bool answersCommand = false)
        : owner_(owner), command_(command), answersCommand_(answersCommand) {}
    KRDependencyBase* trackedOwner() override { return owner_; }
    bool answersTrackedCommand() override { return answersCommand_; }
    KRDependencyBase* trackedCommand() override { return command_; }

private:
    KRDependencyBase* owner_;
    KRDependencyBase* command_;
    bool answersCommand_;
};

// A column setting: it stands for its choice.
class Selector : public Setting, public KRTrackedSelector {
public:
    using Setting::Setting;
    // Read anew on each call. Null stands for a selector in which nothing has been chosen.
    KRDependencyBase* trackedSelection() override { return chosen; }
    KRDependencyBase* chosen = nullptr;
};

class TrackingDocument : public app_test::TestDocument {
public:
    // Kind and tag together form the key, so a command 1 and a column 1 can exist side by side.
    // Erasing an entry makes an object count as gone while the object itself still lives.
    KRTrackedObject* trackedObjectWithTag(KRTrackedKind kind, int64_t tag) override {
        auto it = objects.find({kind, tag});
        return it == objects.end() ? nullptr : it->second;
    }
    std::map<std::pair<KRTrackedKind, int64_t>, KRTrackedObject*> objects;
};

struct Trackers : ::testing::Test {
    // The arrow is static state shared by all tests, so one left over from an earlier test would
    // change what isShown() and pointsAt() answer here.
    Trackers() { KRFloatingArrow::resetForTesting(); }
    // A view in a window: only such a view gets an arrow.
    std::shared_ptr<platform::Window> shownWindow = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> shownView() {
        auto view = std::make_shared<platform::View>();
        view->setWindow(shownWindow);
        return view;
    }
    ~Trackers() override {
        // This body runs before any member is destroyed, so each node leaves the document while
        // doc and the other nodes still exist.
        for (auto& n : nodes) n->setDocument(nullptr);
    }
    // Makes an object the document can find by kind and tag. The map holds only a raw pointer;
    // ownership stays with nodes until the fixture ends. A second object with the same kind and
    // tag would replace the first in the map.
    std::shared_ptr<Tracked> make(KRTrackedKind kind, int64_t tag, const std::string& title, int64_t order = 0) {
        auto t = std::make_shared<Tracked>(kind, tag, title, order);
        t->setDocument(&doc);
        doc.objects[{kind, tag}] = t.get();
        nodes.push_back(t);
        return t;
    }
    template <class T, class... A>
    std::shared_ptr<T> node(A&&... args) {
        // Unlike make(), this enters nothing in doc.objects, so a lookup by tag never finds such a
        // node. Keeping it in nodes also keeps owners alive that are known elsewhere only by raw
        // pointer.
        auto n = std::make_shared<T>(std::forward<A>(args)...);
        n->setDocument(&doc);
        nodes.push_back(n);
        return n;
    }
    // The submenu the tracker attaches to a menu item, opened.
    std::shared_ptr<platform::Menu> opened(KRDependencyTracker& tracker, uint64_t type = 2) {
        // Each call makes a new item with a new submenu, so a test calls this again after changing
        // the connections. A menu returned earlier stays valid for as long as the test holds it.
        item = platform::MenuItem::create("Suppliers");
        tracker.connectToMenuItemTrackerType(*item, type);
        item->submenu()->open();
        return item->submenu();
    }
    TrackingDocument doc;
    std::vector<std::shared_ptr<KRDependencyBase>> nodes;
    std::shared_ptr<platform::MenuItem> item;
};

}  // namespace

TEST_F(Trackers, SuppliersAreTheObjectsBehindSettingsAndSelectorsChoices) {
    auto command = make(KRTrackedKind::Command, 1, "Plot");
    auto column = make(KRTrackedKind::Column, 10, "x");
    auto selector = node<Selector>(command.get());
    // The argument is the supplier: here the command depends on the selector. Read every
    // connectAsSupplier call in these tests in this direction.
    command->connectAsSupplier(selector.get());
    auto menu = opened(command->supplierTracker());
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"None"})) << "no column chosen";
    EXPECT_EQ(menu->title(), "Track suppliers");

    // The command is never connected to the column itself. The column is reached only through the
    // selector's current choice, which is why the first menu was empty but for its placeholder.
    selector->chosen = column.get();
    auto variable = make(KRTrackedKind::Variable, 20, "rate");
    auto width = node<Setting>(command.get());  // an expression setting that reads the variable
    width->connectAsSupplier(variable.get());
    // The variable is two steps away: command to width, width to rate. The setting between them is
    // passed through and gets no entry of its own.
    command->connectAsSupplier(width.get());
    menu = opened(command->supplierTracker());
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"Columns:", "x", "-", "Variables:", "rate"}));
    // Headings and separators count as items: 0 is "Columns:", 1 is x, 2 is the separator, 3 is
    // "Variables:" and 4 is rate.
    EXPECT_EQ(menu->itemAtIndex(1)->tag(), 10);
    EXPECT_EQ(menu->itemAtIndex(1)->action(), "selectColumn:");
    EXPECT_EQ(menu->itemAtIndex(4)->action(), "selectVariable:");
}

TEST_F(Trackers, ClientsAreTheColumnsCommandsAndVariablesTheirSettingsBelongTo) {
    auto rate = make(KRTrackedKind::Variable, 20, "rate");
    auto column = make(KRTrackedKind::Column, 10, "scaled");
    auto expression = node<Setting>(column.get());  // the column's expression setting
    expression->connectAsSupplier(rate.get());
    auto command = make(KRTrackedKind::Command, 1, "Fit", 5);
    // The outer setting is held only by nodes once this statement ends. The owner chain runs from
    // inner to the outer setting to command, so "Fit" has to be found two owners up.
    auto inner = node<Setting>(node<Setting>(command.get()).get());  // a setting inside a setting
    inner->connectAsSupplier(rate.get());
    // It says it answers its command but has none, so the entry must come from its owner. That is
    // the column again, which expression has already brought in.
    auto lineRow = node<Setting>(column.get(), nullptr, true);  // answers its command: none here
    lineRow->connectAsSupplier(rate.get());
    auto style = make(KRTrackedKind::Command, 2, "Style", -1);
    // Its order of -1 would put it ahead of "Fit" with 5 if it were listed, so the expected titles
    // would show the difference at once.
    style->directClient = false;  // not a graph command
    style->connectAsSupplier(rate.get());
    auto graph = node<KRDependencyBase>();  // neither column, command nor variable
    graph->connectAsSupplier(rate.get());
    // A variable connected with no setting between is listed as itself, in contrast to style and
    // graph above.
    auto other = make(KRTrackedKind::Variable, 21, "twice");
    other->connectAsSupplier(rate.get());

    auto menu = opened(rate->clientTracker(), 1);
    EXPECT_EQ(menu->title(), "Track clients");
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"Commands:", "Fit", "-", "Columns:", "scaled", "-", "Variables:",
                                                      "twice"}))
        << "the column once, through its expression and its line";
}

TEST_F(Trackers, EntriesAreOrderedByTheirPlaceAndThoseWithListsOfTheirOwnOpenFurther) {
    auto column = make(KRTrackedKind::Column, 10, "x");
    struct Place {
        int64_t tag, graph, position;
    } places[] = {{1, 1, 3}, {2, 1, 0}, {3, 0, 5}};
    // The orders come to 10003, 10000 and 5, which gives c0.5, c1.0, c1.3. Creation order and tags
    // both differ from that, so neither could produce the expected list by chance.
    for (const Place& p : places) {
        auto c = make(KRTrackedKind::Command, p.tag, "c" + std::to_string(p.graph) + "." + std::to_string(p.position),
                      p.graph * 10000 + p.position);
        c->connectAsSupplier(column.get());
    }
    auto menu = opened(column->clientTracker(), 4);
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"Commands:", "c0.5", "c1.0", "c1.3"}));
    EXPECT_FALSE(menu->itemAtIndex(1)->submenu()) << "a command without clients of its own";

    auto derived = make(KRTrackedKind::Column, 11, "y");
    derived->connectAsSupplier(column.get());
    auto reader = make(KRTrackedKind::Command, 4, "reads y");
    reader->connectAsSupplier(derived.get());
    // The first menu was made before derived existed, so the list is opened anew. The new column
    // follows the commands under its own heading and is therefore the last item.
    menu = opened(column->clientTracker(), 4);
    ASSERT_EQ(app_test::menuTitles(*menu).back(), "y");
    auto sub = menu->items().back()->submenu();
    ASSERT_NE(sub, nullptr) << "a column with clients of its own";
    EXPECT_EQ(sub->title(), "Track clients");
    // The nested menu is opened by itself before its entries are checked. It lists the clients of
    // y, not those of x.
    sub->open();
    EXPECT_EQ(app_test::menuTitles(*sub), (std::vector<std::string>{"Commands:", "reads y"}));
}

TEST_F(Trackers, TheArrowPointsAtTheRowOrItsGroupOrItsGraphAsTheMenuAllows) {
    auto column = make(KRTrackedKind::Column, 10, "x");
    auto command = make(KRTrackedKind::Command, 1, "Plot");
    auto variable = make(KRTrackedKind::Variable, 20, "rate");
    for (auto* o : {command.get(), variable.get()}) o->connectAsSupplier(column.get());
    // The menu is opened once for the whole test. Everything set on the objects below is therefore
    // read when an entry is highlighted, not when the list was made.
    auto menu = opened(column->clientTracker(), 4);
    // Highlights the entry with the title and gives the view the arrow then points at, null when
    // there is no arrow.
    auto highlight = [&](const std::string& title) {
        menu->highlight(menu->indexOfItemWithTitle(title));
        return KRFloatingArrow::pointsAt();
    };

    command->row = shownView();
    command->icon = shownView();
    EXPECT_EQ(highlight("Plot"), command->icon.get());
    // Highlighting also scrolls the row into view, exactly once for one highlight.
    EXPECT_EQ(command->row->scrollRequestCount(), 1);
    // In a closed group: the group's icon.
    auto group = make(KRTrackedKind::Command, 2, "Group");
    group->row = shownView();
    group->icon = shownView();
    // The command keeps its icon, but without a row that icon is not used; the row decides whether
    // the group is asked.
    command->row.reset();
    command->group = group.get();
    EXPECT_EQ(highlight("Plot"), group->icon.get());
    // Another graph: its row in the graph list.
    command->inCurrentGraph = false;
    // The group is still set, so this also shows that being in another graph takes precedence over
    // being in a group.
    command->graphRow = shownView();
    EXPECT_EQ(highlight("Plot"), command->graphRow.get());
    EXPECT_EQ(command->graphRow->scrollRequestCount(), 1);

    // A variable without a row: only the animation variable's field.
    variable->icon = shownView();
    EXPECT_EQ(highlight("rate"), nullptr);
    variable->animation = true;
    EXPECT_EQ(highlight("rate"), variable->icon.get());
    EXPECT_EQ(highlight("Variables:"), nullptr) << "a heading points at nothing";
    // An index of -1 highlights no item, and the arrow shown for "rate" or any entry before must
    // go with it.
    menu->highlight(-1);
    EXPECT_FALSE(KRFloatingArrow::isShown());

    // A gone object gives no arrow and selects nothing.
    doc.objects.erase({KRTrackedKind::Command, 1});
    // The command is still alive and connected; only the lookup by kind and tag fails. That keeps
    // command->selected readable below and shows that an entry finds its object again at each
    // highlight and choice.
    EXPECT_EQ(highlight("Plot"), nullptr);
    menu->itemAtIndex(menu->indexOfItemWithTitle("Plot"))->choose();
    EXPECT_EQ(command->selected, 0);
}

TEST_F(Trackers, TheMenuAnObjectWasOpenedFromShowsNoArrowForItsOwnList) {
    auto column = make(KRTrackedKind::Column, 10, "x");
    column->row = shownView();
    column->icon = shownView();
    auto window = std::make_shared<platform::Window>();
    // The icon is moved to a window other than the one its row is in.
    column->icon->setWindow(window);
    auto variable = make(KRTrackedKind::Variable, 20, "rate");
    variable->row = shownView();
    variable->icon = shownView();
    auto command = make(KRTrackedKind::Command, 1, "Plot");
    command->row = shownView();
    command->icon = shownView();
    auto hub = make(KRTrackedKind::Variable, 30, "hub");
    for (auto* o : {static_cast<KRDependencyBase*>(column.get()), static_cast<KRDependencyBase*>(variable.get()),
                    static_cast<KRDependencyBase*>(command.get())})
        o->connectAsSupplier(hub.get());
    // A command list shows no arrow for commands and a variable list none for variables, while
    // each shows one for the other kind. Columns get an arrow from both column types. The "rate"
    // case that expects none follows one that left an arrow shown, so it also needs that arrow to
    // go.
    struct Case {
        uint64_t type;
        const char* title;
        bool arrow;
    } cases[] = {
        {KRDependencyTracker::kCommandList, "Plot", false},
        {KRDependencyTracker::kVariableList, "Plot", true},
        {KRDependencyTracker::kVariableList, "rate", false},
        {KRDependencyTracker::kCommandList, "rate", true},
        {KRDependencyTracker::kColumnElsewhere, "x", true},
        {KRDependencyTracker::kColumnGearButton, "x", true},
    };
    for (const Case& c : cases) {
        auto menu = opened(hub->clientTracker(), c.type);
        menu->highlight(menu->indexOfItemWithTitle(c.title));
        EXPECT_EQ(KRFloatingArrow::isShown(), c.arrow) << c.type << " " << c.title;
    }
    // From the column's gear button the list is not scrolled, and a row out of sight gets no arrow.
    const int scrolled = column->row->scrollRequestCount();
    auto menu = opened(hub->clientTracker(), KRDependencyTracker::kColumnGearButton);
    // Changed after the menu was opened, so visibility too is asked for at the highlight.
    column->rowVisible = false;
    menu->highlight(menu->indexOfItemWithTitle("x"));
    EXPECT_FALSE(KRFloatingArrow::isShown());
    // Compared with a count taken beforehand, because the cases above may already have scrolled
    // this row.
    EXPECT_EQ(column->row->scrollRequestCount(), scrolled);
    // A column's own icon that is in no window gets no arrow.
    column->icon->setWindow(nullptr);
    menu = opened(hub->clientTracker(), KRDependencyTracker::kColumnElsewhere);
    menu->highlight(menu->indexOfItemWithTitle("x"));
    EXPECT_FALSE(KRFloatingArrow::isShown());
}

TEST_F(Trackers, ChoosingAnEntrySelectsItAndRemovesTheArrow) {
    auto hub = make(KRTrackedKind::Variable, 30, "hub");
    auto column = make(KRTrackedKind::Column, 10, "x");
    column->connectAsSupplier(hub.get());
    auto menu = opened(hub->clientTracker(), 1);
    // The row is in no window and only the icon gets one. The arrow still appears, so the window
    // is required of the view pointed at, not of the row.
    column->row = std::make_shared<platform::View>();
    column->icon = std::make_shared<platform::View>();
    auto window = std::make_shared<platform::Window>();
    column->icon->setWindow(window);
    // Item 0 is the "Columns:" heading, so x is item 1.
    menu->highlight(1);
    ASSERT_TRUE(KRFloatingArrow::isShown());
    menu->itemAtIndex(1)->choose();
    EXPECT_EQ(column->selected, 1);
    EXPECT_FALSE(KRFloatingArrow::isShown());
}

TEST_F(Trackers, AMenuOutlivingItsTrackerNoLongerCallsIt) {
    std::shared_ptr<platform::Menu> menu;
    {
        // Made without make(), so nodes holds no reference and the objects really die at the end
        // of this block.
        auto column = std::make_shared<Tracked>(KRTrackedKind::Column, 1, "x");
        auto reader = std::make_shared<Tracked>(KRTrackedKind::Command, 2, "p");
        reader->connectAsSupplier(column.get());
        menu = opened(column->clientTracker(), 4);
        ASSERT_EQ(menu->delegate(), &column->clientTracker());
        // Disconnected first, so neither object is destroyed while still linked to the other.
        reader->disconnectAsSupplier(column.get());
    }
    // The menu is still held here and by the fixture's item. The tracker must have cleared itself
    // as delegate when it was destroyed, or opening the menu would call into freed memory.
    EXPECT_EQ(menu->delegate(), nullptr);
    // Entries hold their own target besides the menu's delegate, so each must be cleared as well.
    for (const auto& i : menu->items()) EXPECT_EQ(i->target(), nullptr);
    menu->open();  // nothing to call
}
