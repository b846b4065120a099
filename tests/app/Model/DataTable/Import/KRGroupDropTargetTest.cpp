// Files dropped on a column group: the first overwrites the group's
// columns, what does not fit and every further file comes after the columns
// written last; an empty group takes them before its end. One undo step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/Import/KRGroupDropTarget.h"
#include "platform/UI/Dragging.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Each test writes its files to a folder under the system's temporary directory. The process id in
// its name keeps test runs going on side by side out of each other's files, and the destructor
// removes the folder with all it holds.
struct GroupDrop : table_test::Fixture {
    GroupDrop() : dir(std::filesystem::temp_directory_path() / ("ambrel-group-drop-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~GroupDrop() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& bytes) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Builds the group at the table's right end by appending: the opening marker, a one-row column
    // per member, then the closing marker. The order of these calls is what puts the members
    // inside the group.
    std::shared_ptr<KRDataColumnCollapserOpen> group(const std::vector<std::string>& members) {
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName("G");
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        for (const auto& m : members) numbers(m, {"0"});
        table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
        return g;
    }
    std::filesystem::path dir;
};

TEST_F(GroupDrop, TheFirstFileOverwritesTheMembersAndTheNextComesAfterIt) {
    numbers("outside", {"9"});
    auto g = group({"a", "b", "c"});
    KRGroupDropTarget target(table(), *g);
    EXPECT_EQ(target.dragEntered(), platform::DragOperation::kGeneric);
    target.dragHovering();
    EXPECT_TRUE(g->collapserOpen());
    const std::string one = file("one.csv", "p,q,r,s\n1,2,3,4\n");
    const std::string two = file("two.csv", "u\n5\n");
    // Four columns meet three members: p, q and r go over a, b and c, and s is added behind r. The
    // u of the second file then follows s, not c.
    target.dragReleased({one, two});
    EXPECT_EQ(names(), (Strings{"#", "outside", "G", "p", "q", "r", "s", "u", "Close Collapser"}));
    EXPECT_EQ(cells(*table().columnWithName("s")), (Strings{"4"}));
    EXPECT_EQ(cells(*table().columnWithName("u")), (Strings{"5"}));
    EXPECT_EQ(cells(*table().columnWithName("outside")), (Strings{"9"}));
    // One undo takes back both files, the overwritten titles and the added columns alike.
    doc.undo.undo();
    EXPECT_EQ(names(), (Strings{"#", "outside", "G", "a", "b", "c", "Close Collapser"}));
}

TEST_F(GroupDrop, AnEmptyGroupTakesTheColumnsBeforeItsEnd) {
    numbers("outside", {"9"});
    auto g = group({});
    // A column behind the closing marker shows that p and q go into the group and not to the
    // table's end.
    numbers("after", {"8"});
    KRGroupDropTarget target(table(), *g);
    target.dragReleased({file("one.csv", "p,q\n1,2\n")});
    EXPECT_EQ(names(), (Strings{"#", "outside", "G", "p", "q", "Close Collapser", "after"}));
    doc.readOnly = true;
    target.dragReleased({file("two.csv", "z\n1\n")});
    EXPECT_FALSE(table().columnWithName("z"));
}

}  // namespace
