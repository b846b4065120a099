// Every way of making a column names it, so that no list of columns (the
// variables' and commands' pop-ups, the column list) shows a blank entry:
// the kinds of the plus menu by their kind's name, numbered when taken;
// the shortcuts of a column's gear menu after the column; pasted and
// imported columns whose text gives no title by their kind's name.
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Menu.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

namespace fs = std::filesystem;

struct NewColumnNames : Fixture {
    NewColumnNames() : doc(AmbrelDocument::makeEmpty(false)) {
        KRComputedColumns::registerKinds();
        auto a = KRDataColumnSpecified::createFromListForDocument({"3", "1", "2"}, doc.get());
        a->setName("a");
        auto label = KRDataColumnString::createFromListForDocument({"one", "two", "three"}, doc.get());
        label->setName("label");
        doc->dataTable().insertColumnsAt({a, label}, 1, false);
        doc->undoManager()->removeAllActions();
    }
    DataDocumentTable& table() { return doc->dataTable(); }
    AmbrelColumn& column(const std::string& name) {
        AmbrelColumn* found = table().columnWithName(name);
        EXPECT_TRUE(found) << name;
        return *found;
    }
    // The names of the columns after the first `from` entries.
    std::vector<std::string> namesFrom(size_t from) {
        std::vector<std::string> out;
        const auto all = table().allColumns();
        for (size_t i = from; i < all.size(); ++i) out.push_back(all[i]->name().value_or(""));
        return out;
    }
    std::unique_ptr<AmbrelDocument> doc;
};

}  // namespace

TEST_F(NewColumnNames, ThePlusMenusKindsTakeTheirKindsNameNumberedWhenTaken) {
    const std::pair<const char*, const char*> cases[] = {
        {"addNumberColumn:", "Number"},       {"addStringColumn:", "Text"},
        {"addExpressionColumn:", "Expression"}, {"addDateColumn:", "Date"},
        {"addExpressionStringColumn:", "Text Expression"}, {"addBinaryColumn:", "Binary"},
    };
    for (const auto& [action, name] : cases) {
        AmbrelColumn* first = doc->performColumnAction(action);
        AmbrelColumn* second = doc->performColumnAction(action);
        ASSERT_TRUE(first && second) << action;
        EXPECT_EQ(first->name().value_or(""), name) << action;
        EXPECT_EQ(second->name().value_or(""), std::string(name) + " 2") << action;
    }
    // A named column keeps its name; undoing the add takes the column and its name away.
    const size_t before = table().allColumns().size();
    doc->undo();
    EXPECT_EQ(table().allColumns().size(), before - 1);
    EXPECT_EQ(doc->performColumnAction("addBinaryColumn:")->name().value_or(""), "Binary 2");
    // Dividers separate columns in the list and are no column of any pop-up: they stay unnamed.
    EXPECT_EQ(doc->performColumnAction("addDivider:")->name().value_or("x"), "");
}

TEST_F(NewColumnNames, ShortcutsNameTheirColumnAfterTheSource) {
    using K = KRExpressionShortcut;
    const std::pair<K, const char*> shortcuts[] = {
        {K::Scale, "a scaled"},           {K::UnitNormalize, "a scaled to [0,1]"},
        {K::Accumulate, "a accumulated"}, {K::RowAverage, "a averaged over 10 rows"},
        {K::Log, "log a"},                {K::Delta, "a change"},
        {K::ChangeFromStart, "a change from start"}, {K::Normalize, "a normalized"},
        {K::Sort, "a sorted"},            {K::AddNoise, "a with noise"},
    };
    std::set<std::string> made;
    for (const auto& [kind, name] : shortcuts) {
        auto e = table().createExpressionShortcut(&column("a"), kind);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->name().value_or(""), name);
        made.insert(e->name().value_or(""));
    }
    EXPECT_EQ(made.size(), std::size(shortcuts));
    // The same shortcut again is told apart; a formula of a nameless source reads "untitled".
    EXPECT_EQ(table().createExpressionShortcut(&column("a"), K::Scale)->name().value_or(""), "a scaled 2");
    auto sorted = table().createExpressionShortcut(&column("a"), K::Sort);
    EXPECT_EQ(sorted->valueAtRow(0), 1) << "the named column still computes";
    // One undo takes the shortcut's column away, name and all.
    doc->undo();
    EXPECT_FALSE(table().columnWithName("a sorted 2"));

    // The date shortcuts of a date column's gear menu.
    AmbrelColumn* date = doc->performColumnAction("addDateColumn:");
    ASSERT_TRUE(date);
    date->setName("when");
    KRColumnMenus menus(table(), *date);
    auto item = platform::MenuItem::create("Extract Hour");
    menus.performAction("createExpressionExtractHour:", *item);
    EXPECT_TRUE(table().columnWithName("when hour"));
    menus.performAction("createExpressionColumnDeltaDays:", *item);
    EXPECT_TRUE(table().columnWithName("when change (days)"));

    // A mapping column is named like the column it shows.
    const size_t count = table().allColumns().size();
    auto key = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, doc.get());
    key->setName("a");
    auto value = KRDataColumnString::createFromListForDocument({"x", "y"}, doc.get());
    value->setName("value");
    table().insertColumnsAt({key, value}, int64_t(count), false);
    auto map = table().addMapWithColumn(table().allColumns()[1], key.get(), value.get());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->name().value_or(""), "value");
}

TEST_F(NewColumnNames, PastedAndImportedColumnsWithoutTitlesTakeTheirKindsName) {
    struct Case {
        const char* what;
        const char* text;  // pasted, or the file imported
        bool pasted;
    };
    const Case cases[] = {
        {"pasted numbers", "1\t2\n3\t4\n", true},
        {"pasted texts and numbers", "x\t5\ny\t6\n", true},
        {"a file without titles", "1,2\n3,4\n", false},
        {"a file with a blank title", "p,,r\n1,2,3\n", false},
    };
    // Text rows are pasted by the line import, as the program sets it up.
    DataDocumentTable::setPaster([](DataDocumentTable& t) { return KRTablePaste(t).paste(); });
    const fs::path folder = fs::temp_directory_path() / ("ambrel-names-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const Case& c : cases) {
        const size_t before = table().allColumns().size();
        table().selectColumnNumbers({});  // new columns, not the selected ones overwritten
        if (c.pasted) {
            auto board = platform::Pasteboard::generalPasteboard();
            board->clearContents();
            ASSERT_TRUE(board->setStringForType(c.text, platform::Pasteboard::kStringType));
            doc->paste();
        } else {
            const fs::path file = folder / "lines.csv";
            std::ofstream(file) << c.text;
            KRTableImporter(table()).importFileWithNameBinary(file.string(), false);
        }
        const std::vector<std::string> names = namesFrom(before);
        ASSERT_FALSE(names.empty()) << c.what << ": nothing came in";
        for (const std::string& name : names) EXPECT_FALSE(name.empty()) << c.what;
        if (std::string(c.what) == "a file with a blank title") {
            ASSERT_EQ(names.size(), 3u);
            EXPECT_EQ(names[0], "p") << "the titles given stay";
            EXPECT_EQ(names[1].rfind("Number", 0), 0u) << names[1];
            EXPECT_EQ(names[2], "r");
        }
    }
    fs::remove_all(folder);
    DataDocumentTable::setPaster(nullptr);
}
