// The path editor: entries from the values selected in the viewer's tree
// (one chain of arrays per editor), the preview table and the part names.
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"
#include "app/Model/Columns/GroupFromFile/KRJSONTreeRows.h"
#include "platform/UI/TableView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {
using Node = std::shared_ptr<KRJSONDebugEntry>;

// The node under the viewer's top level by keys; digits pick an array element by index.
Node node(KRJSONViewer& viewer, std::initializer_list<std::string> keys) {
    Node at;
    for (const std::string& key : keys) {
        const KRJSONDebugEntry* parent = at.get();
        Node found;
        const bool index = key.find_first_not_of("0123456789") == std::string::npos;
        for (int64_t i = 0; i < viewer.numberOfChildrenOfItem(parent); ++i) {
            Node child = viewer.childOfItem(i, parent);
            if (index ? std::to_string(i) == key : child->key() == key) found = child;
        }
        EXPECT_TRUE(found) << key;
        if (!found) return nullptr;
        at = found;
    }
    return at;
}

std::vector<std::string> descriptions(const KRDataColumnGroup_ParsePropertyList& editor) {
    std::vector<std::string> out;
    for (const auto& e : editor.entries()) out.push_back(e->description());
    return out;
}

const char* kDocument = R"({"title": "run", "data": [{"t": 1, "v": 2}, {"t": 3, "v": 4}],
                           "other": [{"w": 5}]})";
}  // namespace

TEST(KRJSONPathEditorTest, SelectionAddsValuesAlongOneChainOfArrays) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setJSONString(kDocument);
    KRJSONViewer& viewer = editor->viewer();

    // Values of two arrays in one call: the first array met wins; containers
    // and a value selected twice add nothing more.
    viewer.setSelectedObjects({node(viewer, {"data", "0", "t"}), node(viewer, {"other", "0", "w"}),
                               node(viewer, {"data"}), node(viewer, {"data", "1", "t"}), node(viewer, {"data", "0", "v"})});
    EXPECT_EQ(editor->addColumnsFromSelection(), 2);
    EXPECT_EQ(descriptions(*editor), (std::vector<std::string>{"{} : [data] : {} : t", "{} : [data] : {} : v"}));

    // A root value fits the chain; a value of the other array does not.
    viewer.setSelectedObjects({node(viewer, {"title"}), node(viewer, {"other", "0", "w"})});
    EXPECT_EQ(editor->addColumnsFromSelection(), 1);
    viewer.setSelectedObjects({node(viewer, {"other", "0", "w"})});
    EXPECT_EQ(editor->addColumnsFromSelection(), 0);
    viewer.setSelectedObjects({node(viewer, {"data"})});
    EXPECT_EQ(editor->addColumnsFromSelection(), 0);

    // An entry for a value that has one already gets the repeated-name error.
    viewer.setSelectedObjects({node(viewer, {"data", "0", "t"})});
    EXPECT_EQ(editor->addColumnsFromSelection(), 1);
    EXPECT_EQ(editor->entries().back()->errorString(), "This name is already used, this column will not be imported");
    EXPECT_EQ(editor->parserEntries().size(), 3u);

    // The preview: one row per record, the root's title beside each.
    EXPECT_EQ(editor->numberOfRowsInPreview(), 2);
    EXPECT_EQ(editor->previewTitles(), (std::vector<std::string>{"t", "v", "title", "t"}));
    EXPECT_EQ(editor->previewValue("1", 1), "4");
    EXPECT_EQ(editor->previewValue("2", 1), "run");
    EXPECT_EQ(editor->previewValue("9", 0), "");
    EXPECT_EQ(editor->previewValue("#", 1), "2");

    // Moving and removing recompute at once; no entries leave no rows.
    editor->moveEntry(2, 0);
    EXPECT_EQ(editor->previewTitles().front(), "title");
    EXPECT_EQ(editor->entries()[3]->errorString(), "This name is already used, this column will not be imported");
    while (!editor->entries().empty()) editor->removeEntryAt(0);
    EXPECT_EQ(editor->numberOfRowsInPreview(), 0);
}

TEST(KRJSONPathEditorTest, RowNumbersAndPartNames) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    std::string many = "[";
    for (int i = 0; i < 1234; ++i) many += (i ? ",{\"x\":" : "{\"x\":") + std::to_string(i) + "}";
    editor->setJSONString(many + "]");
    editor->viewer().setSelectedObjects({node(editor->viewer(), {"0", "x"})});
    ASSERT_EQ(editor->addColumnsFromSelection(), 1);
    EXPECT_EQ(editor->numberOfRowsInPreview(), 1234);
    EXPECT_EQ(editor->previewValue("#", 999), "1,000");
    EXPECT_EQ(editor->previewValue("#", 0), "1");
    EXPECT_EQ(editor->previewValue("0", 1233), "1233");

    EXPECT_EQ(editor->keyForObject(editor.get()), "self");
    EXPECT_EQ(editor->keyForObject(editor->entries()[0].get()), "JSON-0");
    EXPECT_EQ(editor->targetForKey("JSON-0"), editor->entries()[0].get());
    for (const char* bad : {"JSON-1", "JSON--1", "JSON-x", "other"}) EXPECT_EQ(editor->targetForKey(bad), nullptr) << bad;

    // Text that is no JSON list or dictionary: nothing to preview; why goes to the log.
    platform::SystemLog::clearForTesting();
    editor->setJSONString("not json");
    EXPECT_EQ(editor->numberOfRowsInPreview(), 0);
    const auto logged = platform::SystemLog::recentLines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("error = ", 0), 0u) << logged[0];
    EXPECT_GT(logged[0].size(), std::string("error = ").size());
    // No text, or a document that parses, logs nothing.
    editor->setJSONString(std::nullopt);
    editor->setJSONString("[1]");
    EXPECT_EQ(platform::SystemLog::recentLines().size(), 1u);
}

// Why the viewer shows nothing is said in the problem line above the tree;
// a document that shows a tree clears it.
TEST(KRJSONPathEditorTest, TheProblemLineSaysWhyTheTreeIsEmpty) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    auto line = std::make_shared<platform::TextField>();
    editor->connectViews(nullptr, nullptr);
    editor->connectProblemField(line);
    const struct {
        std::string text;
        std::string says;
    } cases[] = {{"not json", "The file is not JSON."}, {R"({"a": )", "The file is not JSON."},
                 {std::string(1000, '['), "The file is not JSON: nested too deeply."},
                 {"  \n", "The file is empty."}, {"42", "The file holds no JSON list or dictionary."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        editor->setJSONString(c.text);
        EXPECT_EQ(editor->jsonProblem(), c.says);
        EXPECT_EQ(line->stringValue(), editor->jsonProblem());
        EXPECT_FALSE(line->isHidden());
    }
    editor->setJSONString(std::string(kDocument));
    EXPECT_EQ(editor->jsonProblem(), "");
    EXPECT_TRUE(line->isHidden());
    // A caller that could not read its file says so in the same line.
    editor->setJSONString(std::nullopt);
    EXPECT_EQ(editor->jsonProblem(), "");
    editor->setJSONProblem("The file x.json cannot be read.");
    EXPECT_EQ(line->stringValue(), "The file x.json cannot be read.");
    EXPECT_FALSE(line->isHidden());
}

// A path that reaches no value of the document is flagged like a bad name
// (the name's error first); a document where it finds values lifts it.
TEST(KRJSONPathEditorTest, APathThatFindsNothingShowsTheRedDot) {
    const std::string kFound = "This path finds no value in the file, its column will be empty";
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setJSONString(std::string(kDocument));
    editor->viewer().setSelectedObjects({node(editor->viewer(), {"data", "0", "v"})});
    ASSERT_EQ(editor->addColumnsFromSelection(), 1);
    KRDataColumnGroupFromJSON_Entry& entry = *editor->entries()[0];
    const KRDataColumnGroupFromJSON_Entry::RowView& row = entry.containingView();
    EXPECT_FALSE(entry.errorString());

    // Records without "v": the path finds nothing.
    editor->setJSONString(std::string(R"({"data": [{"t": 1}, {"t": 2}]})"));
    EXPECT_EQ(entry.errorString(), kFound);
    ASSERT_TRUE(row.dot);
    EXPECT_EQ(row.dot->imageName(), "RedDot");
    // Without a document the problem line speaks, not the paths.
    editor->setJSONString(std::string("not json"));
    EXPECT_FALSE(entry.errorString());
    EXPECT_EQ(row.dot->imageName(), "");
    // An empty name is said first; once named the path's error shows again.
    editor->setJSONString(std::string(R"({"data": [{"t": 1}]})"));
    row.nameField->setStringValue("");
    row.nameField->sendAction();
    EXPECT_EQ(entry.errorString(), "Name is empty");
    row.nameField->setStringValue("v");
    row.nameField->sendAction();
    EXPECT_EQ(entry.errorString(), kFound);
    editor->setJSONString(std::string(kDocument));
    EXPECT_FALSE(entry.errorString());
    EXPECT_EQ(row.dot->imageName(), "");
}

// The gear of an entry's row removes the path or moves it one place; a move
// past either end is not offered.
TEST(KRJSONPathEditorTest, TheRowsGearRemovesAndMovesThePath) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setJSONString(std::string(kDocument));
    editor->viewer().setSelectedObjects({node(editor->viewer(), {"data", "0", "t"}), node(editor->viewer(), {"data", "0", "v"}),
                                         node(editor->viewer(), {"title"})});
    ASSERT_EQ(editor->addColumnsFromSelection(), 3);
    auto names = [&] { return editor->previewTitles(); };
    auto item = [](const std::shared_ptr<platform::Menu>& menu, const std::string& title) {
        const int at = menu->indexOfItemWithTitle(title);
        return at < 0 ? nullptr : menu->items()[size_t(at)];
    };
    auto first = editor->entries()[0];
    auto menu = first->gearMenu();
    ASSERT_TRUE(item(menu, "Move Up"));
    EXPECT_FALSE(item(menu, "Move Up")->isEnabled());
    EXPECT_TRUE(item(menu, "Move Down")->isEnabled());
    item(menu, "Move Down")->choose();
    EXPECT_EQ(names(), (std::vector<std::string>{"v", "t", "title"}));
    EXPECT_FALSE(item(editor->entries()[2]->gearMenu(), "Move Down")->isEnabled());
    item(editor->entries()[2]->gearMenu(), "Move Up")->choose();
    EXPECT_EQ(names(), (std::vector<std::string>{"v", "title", "t"}));

    // Removed, the entry's gear offers nothing; the preview has one column less.
    auto removed = editor->entries()[0];
    item(removed->gearMenu(), "Remove Path")->choose();
    EXPECT_EQ(names(), (std::vector<std::string>{"title", "t"}));
    EXPECT_TRUE(removed->gearMenu()->items().empty());

    // The row's gear button pops the menu up.
    platform::Menu::resetForTesting();
    editor->entries()[0]->containingView().gear->sendAction();
    ASSERT_TRUE(platform::Menu::lastPopUp().menu);
    EXPECT_GE(platform::Menu::lastPopUp().menu->indexOfItemWithTitle("Remove Path"), 0);
}

// An entry's row: name and path, the type's image, and the red dot that
// comes and goes with the name's error and explains it when clicked.
TEST(KRJSONPathEditorTest, EntryRowsShowTheirErrorWithARedDot) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setJSONString(kDocument);
    editor->viewer().setSelectedObjects({node(editor->viewer(), {"data", "0", "t"})});
    ASSERT_EQ(editor->addColumnsFromSelection(), 1);
    KRDataColumnGroupFromJSON_Entry& first = *editor->entries()[0];
    EXPECT_FALSE(first.viewExists());
    const KRDataColumnGroupFromJSON_Entry::RowView& row = first.containingView();
    EXPECT_EQ(&first.containingView(), &row);  // made once
    EXPECT_EQ(row.nameField->stringValue(), "t");
    EXPECT_EQ(row.pathField->stringValue(), first.description());
    EXPECT_EQ(row.typeImage, "Column Number");
    first.setEntryType(KRDataColumnGroupFromJSON_Entry::kDate);
    EXPECT_EQ(row.typeImage, "Column Date");
    EXPECT_FALSE(row.dot);

    // A second entry of the same name is flagged; renaming the first lifts it.
    editor->viewer().setSelectedObjects({node(editor->viewer(), {"data", "1", "t"})});
    ASSERT_EQ(editor->addColumnsFromSelection(), 1);
    KRDataColumnGroupFromJSON_Entry& second = *editor->entries()[1];
    const KRDataColumnGroupFromJSON_Entry::RowView& row2 = second.containingView();
    ASSERT_TRUE(row2.dot);
    EXPECT_EQ(row2.dot->imageName(), "RedDot");
    EXPECT_EQ(row2.dot->frame(), (platform::GraphicsRect{2, row2.view->frame().height - 9, 7, 7}));
    KRFloatingAlert::removeAlert();
    row2.dot->sendAction();
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), "This name is already used, this column will not be imported");
    KRFloatingAlert::removeAlert();
    row.nameField->setStringValue("time");
    row.nameField->sendAction();
    EXPECT_EQ(first.columnName(), "time");
    EXPECT_EQ(editor->previewTitles(), (std::vector<std::string>{"time", "t"}));
    EXPECT_EQ(row2.dot->imageName(), "");
    row2.dot->sendAction();
    EXPECT_FALSE(KRFloatingAlert::isShown());
    second.clearView();
    EXPECT_FALSE(second.viewExists());
}

// The tree as table rows: every node in tree order, indented by depth; the
// rows chosen in the table are what the add button takes.
TEST(KRJSONPathEditorTest, TreeRowsListEveryNodeAndChooseForTheAddButton) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setJSONString(kDocument);
    KRJSONTreeRows rows;
    rows.bind(&editor->viewer());
    platform::TableView& table = *rows.table();
    // data, its two records (counted from 1) with t and v each, other, its record with w, title.
    ASSERT_EQ(rows.numberOfRowsInTableView(table), 11);
    const std::vector<std::string> keys = {"data",   "   1",       "      t", "      v", "   2",  "      t",
                                           "      v", "other", "   1",     "      w", "title"};
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(rows.tableViewObjectValue(table, "Key", int64_t(i)), keys[i]);
    EXPECT_EQ(rows.tableViewObjectValue(table, "Value", 3), "2");
    EXPECT_EQ(rows.tableViewObjectValue(table, "Key", 11), "");

    // The second record's v and the first's t, chosen in the table: two paths, in tree order.
    table.selectRowIndexes({6, 2}, false);
    rows.tableViewSelectionDidChange(table);
    EXPECT_EQ(editor->addColumnsFromSelection(), 2);
    EXPECT_EQ(descriptions(*editor), (std::vector<std::string>{"{} : [data] : {} : t", "{} : [data] : {} : v"}));

    // Another document read: the rows follow, nothing stays chosen.
    editor->setJSONString(std::string(R"({"a": 1})"));
    rows.reload();
    EXPECT_EQ(rows.numberOfRowsInTableView(table), 1);
    rows.tableViewSelectionDidChange(table);
    EXPECT_TRUE(editor->viewer().selectedObjects().empty());
    rows.bind(nullptr);
    EXPECT_EQ(rows.numberOfRowsInTableView(table), 0);
}
