// The data-store link window of a column group: which group it shows, the
// URL Name and Sequence typed into its fields (one undo step each, bad
// input refused), the structure with the columns the group holds, the
// columns it makes and the link it ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/KRDataObjectPackage.h"
#include "app/Model/DataTable/KRGroupDataLink.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Windows/DataStore/KRGroupLinkWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/OpenPanel.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Rows = std::vector<std::pair<std::string, std::string>>;

struct GroupLinkWindow : table_test::Fixture {
    GroupLinkWindow() : dir(fs::temp_directory_path() / ("ambrel-linkwindow-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        doc.filePath = (dir / "doc.ambrel").string();
        // A package beside the document: the text column t, the number column b.
        auto t = KRDataColumnString::createFromListForDocument({"a", "b"}, &doc);
        t->setName("t");
        auto b = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({4, 5}), krcol::makeMask(2, 1), 2,
                                                                 &doc);
        b->setName("b");
        EXPECT_TRUE(KRDataObjectPackage::write({t.get(), b.get()}, (dir / "data.dobject").string()));
    }
    ~GroupLinkWindow() override {
        KRGroupLinkWindow::shared().close();
        fs::remove_all(dir);
    }
    void show() {
        KRGroupLinkWindow::shared().show([this] { return &table(); });
    }
    platform::Button* button(const std::string& title) {
        for (const auto& view : KRGroupLinkWindow::shared().window()->contentView()->subviews())
            if (auto* b = dynamic_cast<platform::Button*>(view.get()); b && b->title() == title) return b;
        return nullptr;
    }
    static KRGroupDataLink& linkOf(KRDataColumnCollapserOpen& g) { return dynamic_cast<KRGroupDataLink&>(*g.dataLink()); }

    fs::path dir;
};

TEST_F(GroupLinkWindow, TheGroupOfTheSelectionIsShown) {
    texts("before", {"x"});
    auto first = group("First");
    close();
    auto second = group("Second");
    auto inner = group("Inner");
    auto member = texts("m", {"y"});
    close();
    close();
    KRGroupLinkWindow& window = KRGroupLinkWindow::shared();
    EXPECT_EQ(KRGroupLinkWindow::groupOfSelection(table()), first.get()) << "without a selection: the first group";
    table().selectColumnNumbers({table().indexOfColumn(member.get())});
    EXPECT_EQ(KRGroupLinkWindow::groupOfSelection(table()), inner.get());
    table().selectColumnNumbers({table().indexOfColumn(second.get())});
    show();
    EXPECT_EQ(window.group(), second.get());
    // A group taken out of the table is no longer shown.
    table().removeColumns({table().indexOfColumn(second.get())});
    EXPECT_EQ(window.group(), nullptr);
}

TEST_F(GroupLinkWindow, TypedLinkAndSequenceAndTheButtons) {
    auto g = group("G");
    close();
    show();
    KRGroupLinkWindow& window = KRGroupLinkWindow::shared();
    EXPECT_TRUE(window.structureRows().empty());
    // Connect, then the URL Name typed: linked, one undo step.
    ASSERT_TRUE(button("Connect"));
    button("Connect")->sendAction();
    window.urlField()->enter("./data.dobject");
    KRGroupDataLink& link = linkOf(*g);
    ASSERT_TRUE(link.isLinked());
    EXPECT_EQ(g->urlNameField()->stringValue(), "./data.dobject");
    EXPECT_EQ(window.structureRows(), (Rows{{"t", "Text"}, {"b", "Numbers"}}));
    EXPECT_TRUE(window.message().empty());
    // A place with no object says so; Undo takes the typed name back.
    window.urlField()->enter("./missing.dobject");
    EXPECT_NE(window.message().find("missing.dobject"), std::string::npos);
    doc.undo.undo();
    EXPECT_EQ(g->urlNameField()->stringValue(), "./data.dobject");
    EXPECT_TRUE(link.isLinked());

    // Select… asks for a package; the chosen one becomes the URL Name.
    fs::copy(dir / "data.dobject", dir / "other.dobject", fs::copy_options::recursive);
    button("Select\u2026")->sendAction();
    std::shared_ptr<platform::OpenPanel> open = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(open);
    open->userChooses({(dir / "other.dobject").string()});
    EXPECT_EQ(g->urlNameField()->stringValue(), (dir / "other.dobject").string());
    EXPECT_TRUE(link.isLinked());
    window.follow();
    EXPECT_EQ(window.urlField()->stringValue(), (dir / "other.dobject").string());
    doc.undo.undo();

    // A sequence that is no number is refused and changes nothing.
    window.sequenceField()->enter("first");
    EXPECT_NE(window.message().find("number"), std::string::npos);
    EXPECT_EQ(g->sequenceField()->currentString(), "0");
    window.sequenceField()->enter("3");
    EXPECT_EQ(g->sequenceField()->currentString(), "3");
    EXPECT_EQ(link.elementNumber(), 0) << "one table only: the last is chosen";

    // The columns made; the list marks them; a second press makes none.
    button("Create All Columns")->sendAction();
    EXPECT_EQ(names(), (Strings{"#", "G", "t", "b", "Close Collapser"}));
    EXPECT_EQ(window.structureRows(), (Rows{{"t", "Text \u2014 in the group"}, {"b", "Numbers \u2014 in the group"}}));
    button("Create All Columns")->sendAction();
    EXPECT_FALSE(window.message().empty());
    EXPECT_EQ(names(), (Strings{"#", "G", "t", "b", "Close Collapser"}));

    // Disconnect ends the link (saved as the connection type); Undo makes it again.
    button("Disconnect")->sendAction();
    EXPECT_EQ(link.connectionMade(), 0);
    EXPECT_FALSE(link.isLinked());
    ASSERT_TRUE(button("Connect"));
    doc.undo.undo();
    EXPECT_TRUE(link.isLinked());
    // The window follows an undo made elsewhere.
    EXPECT_FALSE(button("Disconnect"));
    window.follow();
    EXPECT_TRUE(button("Disconnect"));
}

}  // namespace
