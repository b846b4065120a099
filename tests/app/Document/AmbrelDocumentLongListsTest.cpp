// Documents whose column list and graph list are long: thousands of columns,
// many of them in groups nested two deep, and thousands of graph groups. The
// package opens with every entry in its place, the groups balanced, the data
// of every column, and the last column selected as a column appended last is.
#include <fstream>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Document/KRGraphListEntry.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 3000;
constexpr int kGraphGroups = 3000;

struct LongListsTest : document_test::Fixture {
    // Pairs of columns: every third pair in a group, every ninth in a group
    // inside that one. Each entry's kind: 'c' a column, '(' a group start,
    // ')' a group end.
    static std::string shape() {
        std::string kinds;
        for (int i = 0; i < kColumns / 2; ++i) {
            const bool outer = i % 3 == 0, inner = i % 9 == 0;
            if (outer) kinds += '(';
            if (inner) kinds += '(';
            kinds += "cc";
            if (inner) kinds += ')';
            if (outer) kinds += ')';
        }
        return kinds;
    }
    static std::string kindsOf(AmbrelDocument& doc) {
        std::string kinds;
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (!c->isRowNumberColumn()) kinds += c->collapserType() == 1 ? '(' : c->collapserType() == 2 ? ')' : 'c';
        return kinds;
    }
};

}  // namespace

TEST_F(LongListsTest, ThousandsOfColumnsGroupsAndGraphGroupsOpenInPlace) {
    const std::string kinds = shape();
    auto doc = AmbrelDocument::makeEmpty(false);
    std::vector<std::shared_ptr<AmbrelColumn>> columns;
    int made = 0;
    for (char k : kinds) {
        if (k == '(') {
            auto start = KRDataColumnCollapserOpen::createEmptyFor(doc.get());
            start->setName("group " + std::to_string(columns.size()));
            columns.push_back(start);
        } else if (k == ')') {
            columns.push_back(KRDataColumnCollapserClose::createEmptyFor(doc.get()));
        } else {
            const std::string n = std::to_string(made++);
            auto c = KRDataColumnSpecified::createFromListForDocument({n, "-" + n, n + ".5"}, doc.get());
            c->setName("c" + n);
            columns.push_back(c);
        }
    }
    doc->dataTable().appendColumnsRecordUndo(columns, false);
    ASSERT_EQ(kindsOf(*doc), kinds);
    const fs::path path = folder / "long.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;

    // The graph list: the document's graph, then the graph groups (empty,
    // each a start and its end), as a stored document lists them.
    const fs::path contentPath = path / "Content.plist";
    auto content = platform::PropertyListCodec::readFile(contentPath);
    ASSERT_TRUE(content);
    platform::PropertyList views = *content->get("Drawing Views");
    ASSERT_EQ(views.asArray().size(), 1u);
    for (int g = 0; g < kGraphGroups; ++g) {
        views.push(platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Group Open")},
                                                       {"Open", platform::PropertyList::boolean(true)},
                                                       {"Name", platform::PropertyList::string("G" + std::to_string(g))}}));
        views.push(platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Group Close")}}));
    }
    content->set("Drawing Views", views);
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(contentPath, *content, platform::PropertyListCodec::Format::Binary));

    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(kindsOf(*back), kinds);
    EXPECT_TRUE(back->dataTable().groupsAreBalanced());
    const auto all = back->dataTable().allColumns();
    ASSERT_EQ(all.size(), kinds.size() + 1);
    int seen = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        AmbrelColumn* c = all[i + 1];
        if (kinds[i] != 'c') continue;
        const std::string n = std::to_string(seen++);
        ASSERT_EQ(c->name().value_or(""), "c" + n) << i;
        ASSERT_EQ(cells(c), (std::vector<std::string>{n, "-" + n, n + ".5"})) << i;
    }
    EXPECT_EQ(seen, kColumns);
    // The groups hold what they held: the first one its inner group and two columns.
    auto* first = dynamic_cast<KRDataColumnCollapserOpen*>(all[1]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->columnsInsideThisGroup(), (std::vector<AmbrelColumn*>{all[2], all[3], all[4], all[5]}));
    EXPECT_EQ(back->dataTable().selectedColumnIndexes(), (DataDocumentTable::IndexSet{int64_t(kinds.size())}));
    EXPECT_EQ(back->dataTable().columnSelectedInList(), all.back());

    ASSERT_EQ(back->numberOfGraphs(), 1 + 2 * kGraphGroups);
    for (int g = 0; g < kGraphGroups; ++g) {
        const auto& open = back->listOfAllGraphs()[size_t(1 + 2 * g)];
        ASSERT_EQ(open->entryType(), "Group Open") << g;
        ASSERT_EQ(static_cast<KRGraphGroupOpen*>(open.get())->name(), "G" + std::to_string(g)) << g;
        ASSERT_EQ(back->listOfAllGraphs()[size_t(2 + 2 * g)]->entryType(), "Group Close") << g;
    }
}
