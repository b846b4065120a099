// Column settings against a real data table: the filter and the owner's
// say in it, following the column through moves, renames, removals and
// replacements, the saved and copied forms (the copy read by plistlib),
// resolving a copied reference by serial number, group path, position and
// name, columns dropped by name, cycles, and the initial selection.
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRGroupSelectorController.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "platform/UI/MenuRows.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"
#include "app/Foundation/SerialRemap/KRDocumentSaveScope.h"
#include "app/Foundation/SerialRemap/KRForeignListScope.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "platform/UI/TabView.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using app_test::received;

namespace {

// The table answers entries of every kind (group starts and ends too).
class GroupAwareTable : public DataDocumentTable {
public:
    using DataDocumentTable::DataDocumentTable;
    // Turns a lookup by position into the plain entryAt, so position 0 gives the row-number column
    // and position 4 may give a group start. Several tests compare held entries with the object
    // this returns.
    KRColumnLink* entryAtPosition(int64_t position) override { return entryAt(position); }
};

// A document around one real table. It delivers notices and column replacements at once, as direct
// calls, but only writes down requests for menu rebuilds, so a test decides when a rebuild runs
// and can count how often one was asked for.
class SelectorDocument : public app_test::TestDocument {
public:
    SelectorDocument() : dataTable(this) {}
    // The table was given a pointer to this document. It is told to forget it here, while the
    // document's own members still exist, because the table's destructor runs after this body.
    ~SelectorDocument() override { dataTable.setDocument(nullptr); }
    KRDataTableLink* table() override { return &dataTable; }
    void sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) override {
        // Iterates over a copy of the list: a listener may add or remove listeners while it
        // handles the notice, and that would invalidate iterators into the live container.
        auto list = listeners[notice];
        for (auto* l : list) send(*l);
    }
    // The document tells every owner, which passes it to its inputs.
    void replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn) override {
        // This is the route by which a setting learns that a column object was exchanged for
        // another, as when a number column is converted to text. It reaches just the inputs that
        // were pushed to the list by hand.
        for (auto* input : inputs) input->replacedColumnWithColumn(oldColumn, newColumn);
    }
    // Records the setting and does nothing more. A test that wants the rebuild calls
    // updateMenuContent itself.
    void needToUpdateColumnMenu(KRDependencyBase* setting) override { pendingMenus.push_back(setting); }

    // Non-owning pointers, and no code here erases one. An input pushed here has to stay alive for
    // as long as a column may still be replaced.
    std::vector<KRInputController*> inputs;
    std::vector<KRDependencyBase*> pendingMenus;
    // Declared last, so it is built after the lists above and destroyed before them.
    GroupAwareTable dataTable;
};

// An owner that may give its opinion on columns.
class FilteringOwner : public app_test::TestOwner {
public:
    // Adds the two column questions to those the base owner answers. Both must be claimed here for
    // the two overrides below to count as implemented by this owner.
    bool answers(KROwnerQuestion q) const override {
        return q == KROwnerQuestion::ColumnSelectorAllowColumn || q == KROwnerQuestion::NewColumnSelected ||
               app_test::TestOwner::answers(q);
    }
    // The reason is written for a refusal alone. With -1 or 1 the caller's string stays as it was,
    // so a test that reuses one string must not read it after those answers.
    int32_t columnSelectorAllowColumnReason(KRColumnSelectorController&, KRColumnLink&, std::string& reason) override {
        if (opinion == 0) reason = "Not this one";
        return opinion;
    }
    void newColumnSelected(KRColumnSelectorController&) override { ++told; }
    // Starts at -1, no opinion, so tests that don't touch it see the selector's own flags at work.
    int32_t opinion = -1;
    // Counts the calls of newColumnSelected. Tests compare it with an earlier reading and not with
    // a fixed total.
    int told = 0;
};

// Base fixture: one document, one owner and a table that begins with the row-number column at 0, x
// at 1, s at 2 and d at 3. Positions written in the tests count on from there, so another column
// added in this constructor would shift them all.
struct Columns : ::testing::Test {
    Columns() {
        // The state shared between tests is cleared first: recorded messages, the dependency
        // bookkeeping and work still queued on the main run loop. Queued work has to run before
        // this test's objects exist, or it would mix with what the test measures.
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        platform::RunLoop::main().drain();
        owner = std::make_shared<FilteringOwner>();
        owner->setDocument(&doc);
        x = numbers("x", {"1", "2"});  // position 1
        s = texts("s", {"a"});         // 2
        d = table().createDateColumnAfter("d", s.get());  // 3
        // Building the table may leave undo steps behind. They are dropped so that a test's undo()
        // reverts the test's own last action and not the creation of a column.
        doc.undo.removeAllActions();
    }
    // Taken apart from the inside out: the inputs let go of the document, then the owner does, and
    // then the queued work runs. This happens in the destructor body because doc and the columns
    // are still alive here.
    ~Columns() override {
        for (auto& [n, i] : owner->inputs) i->setDocument(nullptr);
        owner->setDocument(nullptr);
        platform::RunLoop::main().drain();
    }
    DataDocumentTable& table() { return doc.dataTable; }
    // Appends a number column. The insertion point is the current number of entries: with entries
    // 0 to 3 in the table the new column lands at 4, which is how the position remarks in the
    // tests are counted.
    std::shared_ptr<KRDataColumnSpecified> numbers(const std::string& name, const std::vector<std::string>& cells) {
        auto c = KRDataColumnSpecified::createFromListForDocument(cells, &doc);
        c->setName(name);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        return c;
    }
    // The text counterpart of numbers(). Columns made here fail a selector's default filter, which
    // accepts numbers and dates.
    std::shared_ptr<KRDataColumnString> texts(const std::string& name, const std::vector<std::string>& cells) {
        auto c = KRDataColumnString::createFromListForDocument(cells, &doc);
        c->setName(name);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        return c;
    }
    // Opens a group. The start is a table entry with a position of its own, and what is appended
    // afterwards belongs to the group until groupEnd() is called, so calls nest like brackets.
    std::shared_ptr<KRDataColumnCollapserOpen> groupStart(const std::string& name) {
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName(name);
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        return g;
    }
    // Closes the innermost open group. The end marker takes up a position too: a group with one
    // member uses three, for example 4, 5 and 6.
    void groupEnd() {
        table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
    }
    // Makes a selector, connects it to the owner under the given name and registers it for column
    // replacements. A test that needs several at once gives them different names. No pop-up is
    // attached here.
    std::shared_ptr<KRColumnSelectorController> selector(const std::string& name = "Column") {
        auto sel = std::make_shared<KRColumnSelectorController>();
        owner->connectWithName(sel, name);
        doc.inputs.push_back(sel.get());
        return sel;
    }
    // Options that ask for the copied form, a dictionary describing the column. saveOptions()
    // below asks for the other form, the bare position.
    static platform::PropertyList copyOptions() {
        platform::PropertyList o = platform::PropertyList::dictionary();
        o.set("For a Dictionary", platform::PropertyList::boolean(true));
        return o;
    }
    // A copied reference as a selector writes it, each key only when given.
    static platform::PropertyList reference(std::optional<int64_t> number, std::optional<int64_t> serial,
                                            std::vector<std::string> groups, const char* name) {
        platform::PropertyList r = platform::PropertyList::dictionary();
        if (number) r.set("Number", platform::PropertyList::integer(*number));
        if (serial) r.set("Serial", platform::PropertyList::integer(*serial));
        // An empty list leaves the key out altogether, so "no group path" in the tests means an
        // absent "Group Hierarchy" and not an empty array.
        if (!groups.empty()) {
            platform::PropertyList g = platform::PropertyList::array();
            for (auto& e : groups) g.push(platform::PropertyList::string(e));
            r.set("Group Hierarchy", g);
        }
        if (name) r.set("Column Name", platform::PropertyList::string(name));
        return r;
    }
    // Options as used for saving to a file. With "Wrapper" present the tests expect a plain
    // integer for the selection.
    static platform::PropertyList saveOptions() {
        platform::PropertyList o = platform::PropertyList::dictionary();
        o.set("Wrapper", platform::PropertyList::string("/tmp/doc.ambrl"));
        return o;
    }

    // Declared first so that it is destroyed last. The owner and the columns below were created
    // for this document and are released while it still exists.
    SelectorDocument doc;
    std::shared_ptr<FilteringOwner> owner;
    std::shared_ptr<KRDataColumnSpecified> x;
    std::shared_ptr<KRDataColumnString> s;
    std::shared_ptr<AmbrelColumn> d;
};

}  // namespace

TEST_F(Columns, FilterAndOwnerOpinion) {
    auto sel = selector();
    // A new selector stores -2, which stands for nothing selected throughout these tests. 0 can't
    // serve for that, as it is the position of the row-number column. The serial number does use 0
    // for no column.
    EXPECT_TRUE(sel->nothingSelected());
    EXPECT_FALSE(sel->somethingSelected());
    EXPECT_EQ(sel->locationOfSelectedColumn(), -2);
    EXPECT_EQ(sel->serialNumberForSelectedColumn(), 0);

    // The row-number column without permission: index kept, nothing given.
    sel->setSelectionRecordUndo(0, false);
    EXPECT_EQ(sel->storedIndex(), 0);
    // Both questions answer no here: an index is stored, so it isn't "nothing", yet the filter
    // refuses the column, so it isn't "something" either. Code that treats one as the negation of
    // the other would go wrong in this state.
    EXPECT_FALSE(sel->somethingSelected());
    EXPECT_FALSE(sel->nothingSelected());

    // Each row takes a new selector, changes its flags and asks about one column. Allowing text
    // and refusing numbers are separate switches: dontAllowNumberColumns turns the setting into a
    // text-only one, while shouldAllowStringColumns adds text to what is already allowed.
    struct Case {
        const char* what;
        std::function<void(KRColumnSelectorController&)> configure;
        AmbrelColumn* column;
        bool allowed;
        const char* reason;
    } cases[] = {
        {"defaults, text", [](auto&) {}, s.get(), false, "Needs to be a numerical column"},
        {"defaults, date", [](auto&) {}, d.get(), true, ""},
        {"defaults, number", [](auto&) {}, x.get(), true, ""},
        {"text only, number", [](auto& c) { c.dontAllowNumberColumns(); }, x.get(), false, "Needs to be a text column"},
        {"text only, text", [](auto& c) { c.dontAllowNumberColumns(); }, s.get(), true, ""},
        {"no dates", [](auto& c) { c.dontAllowDateColumns(); }, d.get(), false, "Don't allow dates"},
        {"strings", [](auto& c) { c.shouldAllowStringColumns(); }, s.get(), true, ""},
        {"row numbers", [](auto& c) { c.shouldAllowRowNumberColumn(); }, table().columnNumber(0), true, ""},
        {"text only, row numbers", [](auto& c) { c.dontAllowNumberColumns(); }, table().columnNumber(0), false,
         "Don't allow the row column"},
    };
    for (const auto& c : cases) {
        // A fresh selector for each row, because the flags set by configure would otherwise carry
        // over into the next one. The description doubles as its name and keeps the connections
        // apart.
        auto fresh = selector(c.what);
        c.configure(*fresh);
        std::string reason;
        EXPECT_EQ(fresh->allowColumnReason(*c.column, &reason), c.allowed) << c.what;
        // The string starts empty in each round, so an allowed column also proves that no reason
        // was written.
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    // The owner's answer: -1 leaves it to the flags, 0 refuses, 1 allows.
    std::string reason;
    // The same two columns show that the owner outranks the flags in both directions: x passes the
    // flags but is refused at 0, and s fails them but is allowed at 1. Back at -1 the refusal of s
    // returns.
    owner->opinion = 0;
    EXPECT_FALSE(sel->allowColumnReason(*x, &reason));
    EXPECT_EQ(reason, "Not this one");
    owner->opinion = 1;
    EXPECT_TRUE(sel->allowColumnReason(*s, &reason));
    owner->opinion = -1;
    EXPECT_FALSE(sel->allowColumnReason(*s, &reason));
}

TEST_F(Columns, FollowsTheColumnThroughMovesRenamesAndRemoval) {
    // A fourth column, placed behind d, so that moving it to the front changes its position and
    // pushes the others back.
    auto y = numbers("y", {"7"});  // position 4
    auto sel = selector();
    // Counts are taken relative to this reading, since connecting the selector may already have
    // told the owner something.
    int changes = owner->changes;
    sel->setSelectedColumn(y.get());
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(sel->selectedColumn(), y.get());
    EXPECT_EQ(sel->storedIndex(), 4);
    // Setting the same index again: no undo step, no broadcast.
    int recorded = owner->recorded;
    // The second argument asks for an undo step. It is true here, so the unchanged count shows
    // that the equal index stops the call and not the flag.
    sel->setSelectionRecordUndo(4, true);
    EXPECT_EQ(owner->recorded, recorded);
    EXPECT_EQ(owner->changes, changes + 1);

    // A change of the column's data reaches the owner.
    y->thisControllerChanged();
    // The selected column is a supplier of the setting, so its change travels through the setting
    // to the owner. That makes the second broadcast after the one for the selection.
    EXPECT_EQ(owner->changes, changes + 2);

    // Moves: the index follows, nothing is broadcast.
    table().moveColumnFromTo(4, 1);
    // The table is now # y x s d. An index left at 4 would name d, so the stored number has to be
    // rewritten although the choice itself is unchanged.
    EXPECT_EQ(sel->storedIndex(), 1);
    EXPECT_EQ(sel->selectedColumn(), y.get());
    EXPECT_EQ(owner->changes, changes + 2);

    // Renames: the copy names the column by its new name.
    table().setColumnNames({{1, "renamed"}});
    // Only the name changed. The selection is tied to the column object, so it stays, and the
    // copied form reads the name at the moment of copying.
    EXPECT_EQ(sel->selectedColumn(), y.get());
    EXPECT_EQ(sel->propertyList(copyOptions()).get("Column Name")->asString(), "renamed");

    // Removal: nothing selected, one undo step, one broadcast; undo brings it back.
    changes = owner->changes;
    // The stream groups the removal of the column and the clearing of the selection into one step.
    // That is why the single undo() below brings back both.
    doc.startingAnUndoStream();
    table().removeColumnNumber(1);
    doc.endingAnUndoStream();
    EXPECT_EQ(sel->storedIndex(), -2);
    EXPECT_FALSE(sel->somethingSelected());
    // heldColumn() is the column without the filter applied. Checking it as well shows that the
    // link itself is gone, not merely that the column is refused.
    EXPECT_FALSE(sel->heldColumn());
    EXPECT_EQ(owner->changes, changes + 1);
    doc.undo.undo();
    EXPECT_EQ(sel->storedIndex(), 1);
    EXPECT_EQ(sel->selectedColumn(), y.get());
}

TEST_F(Columns, AColumnThatBecomesTextIsReportedToTheOwner) {
    auto sel = selector();
    sel->setSelectedColumn(x.get());
    // Read before the conversion, because it is the one thing expected to survive it: the table
    // swaps the object behind position 1 but the new column keeps the number.
    int64_t identity = x->columnSerialNumber();
    int changes = owner->changes;
    int told = owner->told;
    table().changeColumnsToStringColumn({1});
    // Asks for more than before and not for an exact count, since a conversion may tell the owner
    // in more than one way.
    EXPECT_GT(owner->changes, changes);
    EXPECT_GT(owner->told, told);
    EXPECT_EQ(sel->storedIndex(), 1);
    EXPECT_FALSE(sel->somethingSelected());  // a text column fails the filter
    ASSERT_TRUE(sel->heldColumn());
    // The comparison of addresses is meaningful because the fixture's x still holds the old
    // object, so the new one can't have been given the same memory.
    EXPECT_NE(sel->heldColumn(), static_cast<KRColumnLink*>(x.get()));  // the new object, same identity
    EXPECT_EQ(sel->heldColumn()->columnSerialNumber(), identity);
    sel->setAllowStrings(true);
    // Allowing text is enough to make the column count again. Nothing has to be selected anew, as
    // the selector went on holding the converted column.
    EXPECT_TRUE(sel->somethingSelected());
}

TEST_F(Columns, SavedAndCopiedForms) {
    // # x s d [C: [A: a] [B: q] ] -- q sits in B inside C, after the closed group A.
    auto c = groupStart("C");  // 4
    // A is opened and closed before q is added. It must not show up in q's group path, which lists
    // the groups still open at q's position: C, opened at 4, and B, opened at 8.
    groupStart("A");           // 5
    numbers("a", {"1"});       // 6
    groupEnd();                // 7
    groupStart("B");           // 8
    auto q = numbers("q", {"2"});  // 9
    groupEnd();
    groupEnd();
    auto sel = selector();
    sel->setSelectedColumn(q.get());
    // A saved document needs just the position, as the table is saved along with it. The count
    // runs x 1, s 2, d 3, C 4, A 5, a 6, end 7, B 8, q 9.
    EXPECT_EQ(sel->propertyList(saveOptions()), platform::PropertyList::integer(9));
    platform::PropertyList copy = sel->propertyList(copyOptions());
    EXPECT_EQ(copy.get("Number")->asInteger(), 9);
    EXPECT_EQ(copy.get("Serial")->asInteger(), q->columnSerialNumber());
    EXPECT_EQ(copy.get("Column Name")->asString(), "q");
    EXPECT_EQ(sel->propertyList(platform::PropertyList()), copy);  // lists inside the running document

    std::vector<uint8_t> xml;
    // The copy goes through XML into Python's plistlib, a reader independent of this program. The
    // expected text uses single quotes because that is how Python prints a list of strings.
    std::string text = platform::PropertyListCodec::toXML(copy);
    xml.assign(text.begin(), text.end());
    EXPECT_EQ(table_test::runPython("import plistlib,sys\nd=plistlib.load(open(sys.argv[1],'rb'))\n"
                                    "print(d['Number'], d['Group Hierarchy'], d['Column Name'])\n",
                                    xml),
              "9 ['C', 'B'] q\n");

    auto none = selector("None");
    platform::PropertyList nothing = none->propertyList(copyOptions());
    // Without a selection the dictionary holds -2 under "Number" and no other key, so a reader
    // can't find an old name or serial number to resolve.
    EXPECT_EQ(nothing.size(), 1u);
    EXPECT_EQ(nothing.get("Number")->asInteger(), -2);
    (void)c;
}

TEST_F(Columns, ResolvingACopiedReference) {
    // # x s d [G: m] [G: n m2] m3, names chosen so each step can be told apart.
    groupStart("G");                     // 4
    auto m = numbers("m", {"1"});        // 5
    groupEnd();                          // 6
    groupStart("G");                     // 7
    auto n = numbers("n", {"2"});        // 8
    auto m2 = numbers("m", {"3"});       // 9
    groupEnd();                          // 10
    auto top = numbers("m", {"4"});      // 11
    auto sel = selector();
    // Has to be a number that no column of the table carries, so that the lookup by serial number
    // fails and the later steps get their turn.
    const int64_t missing = 999999;
    // The rows follow the order of the steps. With a valid serial, position 3 (d), the path and
    // the name are all overruled. With {"G"} and "n" the first G has no n, so the second is
    // searched. Position 11 counts because the column there is called "m". Position 2 is s, so the
    // name alone decides and the first "m", at 5, is taken. A number of -2 ends the search at
    // once.
    struct Case {
        const char* what;
        platform::PropertyList ref;
        KRColumnLink* expected;
    } cases[] = {
        {"serial first", reference(3, n->columnSerialNumber(), {"G"}, "m"), n.get()},
        {"group path", reference(3, missing, {"G"}, "n"), n.get()},  // the second G holds it
        {"group path, first group", reference(3, missing, {"G"}, "m"), m.get()},
        {"position", reference(11, missing, {}, "m"), top.get()},
        {"name anywhere", reference(2, missing, {}, "m"), m.get()},
        {"nothing for -2", reference(-2, missing, {}, "m"), nullptr},
        {"unknown", reference(1, missing, {}, "zzz"), nullptr},
    };
    // resolveFromRobustReference answers with a column and is tried here apart from reading and
    // establishing, which follow below.
    for (const auto& c : cases) EXPECT_EQ(sel->resolveFromRobustReference(c.ref), c.expected) << c.what;

    // Read and established: the index of the resolved column; without a
    // "Serial" nothing even when the name matches.
    sel->setFromPropertyList(reference(3, missing, {"G"}, "n"));
    // Reading stores the reference and establishing looks the column up and connects it. The two
    // are separate because a reference may be read before the table it refers to is complete.
    sel->establishDependencyConnections();
    EXPECT_EQ(sel->storedIndex(), 8);
    EXPECT_EQ(sel->selectedColumn(), n.get());
    sel->setFromPropertyList(reference(9, std::nullopt, {}, "m"));
    // Reading a new form takes the setting back to the unestablished state, so the next call does
    // the lookup again and doesn't keep n.
    EXPECT_FALSE(sel->hasBeenEstablished());
    sel->establishDependencyConnections();
    // Position 9 does hold a column named "m", so the reference would fit. It is still turned
    // down, as a copy made inside the program carries a serial number. The rule differs for lists
    // from another process, tested further down.
    EXPECT_EQ(sel->storedIndex(), -2);

    // A pasted copy whose serial numbers were remapped.
    KRPropertyListGroup::startGlobal();
    // Pasting gives columns new serial numbers, and the map leads from the old number, 77, to the
    // new one. The rest of the reference describes x exactly, position 1 and name "x", so ending
    // at m2 proves that the mapped number was used. The map has to be in place while the setting
    // is established.
    KRPropertyListGroup::global()->mapNumberToNumber(77, m2->columnSerialNumber());
    sel->setFromPropertyList(reference(1, 77, {}, "x"));
    sel->establishDependencyConnections();
    KRPropertyListGroup::stopUsingGlobal();
    EXPECT_EQ(sel->selectedColumn(), m2.get());
    // A bare number is the index itself.
    sel->setFromPropertyList(platform::PropertyList::integer(11));
    // An integer needs no lookup, so the index can be read back before anything is established.
    EXPECT_EQ(sel->storedIndex(), 11);
}

TEST_F(Columns, ADocumentBeingWrittenKeepsTheBarePosition) {
    auto sel = selector();
    sel->setSelectedColumn(x.get());
    EXPECT_TRUE(sel->propertyList(platform::PropertyList()).isDictionary()) << "a copy inside the program";
    {
        // The scope object marks a save in progress for as long as it lives. The braces end it,
        // and the last check of this test shows that the old behaviour returns with its
        // destruction.
        const KRDocumentSaveScope saving;
        // The same empty options gave a dictionary just before. Inside the scope the bare position
        // is written, even though the caller didn't pass the options for saving.
        EXPECT_EQ(sel->propertyList(platform::PropertyList()), platform::PropertyList::integer(1));
        // The clipboard's form stays the reference, even while a save runs.
        EXPECT_TRUE(sel->propertyList(copyOptions()).isDictionary());
    }
    EXPECT_TRUE(sel->propertyList(platform::PropertyList()).isDictionary());
}

TEST_F(Columns, AReferenceFromAnotherProcessIsResolvedByPositionAndName) {
    // # x s d m [G: n] m2, and a serial number that names another column here.
    auto m = numbers("m", {"1"});   // 4
    // Two columns are named "m", at 4 and 8, and one "n", at 6 inside G. The table has nine
    // entries, 0 to 8, of which six are columns of data: x, s, d, m, n and m2. The message about
    // position 42 counts those six.
    groupStart("G");                // 5
    auto n = numbers("n", {"2"});   // 6
    groupEnd();                     // 7
    auto m2 = numbers("m", {"3"});  // 8
    // A list from elsewhere can carry a serial number that belongs to a different column here, so
    // the number is not believed: in the first row it is x's, yet position 8 with the name "m"
    // wins. Where name and position disagree, the name wins. A form that can't be read as a
    // reference leaves nothing selected and quotes the stored value in the message.
    struct Case {
        const char* what;
        platform::PropertyList stored;
        int64_t position;                    // -2: nothing
        std::optional<std::string> problem;  // what the owner is told
        // True when the name was found somewhere other than the stated position. It stays false
        // when no position was given, and also when a group path led to the column, as in the
        // third row, which goes from 2 to 6.
        bool repointed;
    } cases[] = {
        {"the position and the name, whatever the serial", reference(8, x->columnSerialNumber(), {}, "m"), 8, {}, false},
        {"no serial at all", reference(4, std::nullopt, {}, "m"), 4, {}, false},
        {"the group path", reference(2, std::nullopt, {"G"}, "n"), 6, {}, false},
        {"a name at another position wins", reference(1, std::nullopt, {}, "n"), 6, {}, true},
        {"no name: the position alone", reference(3, std::nullopt, {}, nullptr), 3, {}, false},
        {"a name no column has", reference(1, x->columnSerialNumber(), {}, "zz"), -2,
         "names the column \"zz\" (column 1), which is not in the table", false},
        {"nothing stays nothing", reference(-2, std::nullopt, {}, nullptr), -2, {}, false},
        {"a name alone", platform::PropertyList::dictionary({{"Column Name", platform::PropertyList::string("n")}}), 6,
         {}, false},
        {"a name alone that no column has",
         platform::PropertyList::dictionary({{"Column Name", platform::PropertyList::string("zz")}}), -2,
         "names the column \"zz\", which is not in the table", false},
        {"a bare position past the table", platform::PropertyList::integer(42), -2,
         "names column 42, and the table has 6", false},
        {"a bare position of a group start", platform::PropertyList::integer(5), -2,
         "names column 5, which is not a column of data", false},
        // Stored forms that are no reference: nothing, and said.
        {"a text", platform::PropertyList::string("m"), -2, "is stored as \"m\", which is not a reference to a column",
         false},
        {"a negative position", platform::PropertyList::integer(-7), -2,
         "is stored as -7, which is not a reference to a column", false},
        {"a position that is not whole", platform::PropertyList::real(1.5), -2,
         "is stored as 1.5, which is not a reference to a column", false},
        {"a whole position written as a real", platform::PropertyList::real(4.0), 4, {}, false},
        {"a serial number alone", platform::PropertyList::dictionary({{"Serial", platform::PropertyList::integer(3)}}),
         -2, "is stored as {\"Serial\":3}, which is not a reference to a column", false},
        {"an empty dictionary", platform::PropertyList::dictionary(), -2,
         "is stored as {}, which is not a reference to a column", false},
        {"a position that is a text, with a name",
         platform::PropertyList::dictionary(
             {{"Number", platform::PropertyList::string("4")}, {"Column Name", platform::PropertyList::string("m")}}),
         -2, "is stored as {\"Number\":\"4\",\"Column Name\":\"m\"}, which is not a reference to a column", false},
        {"a list", platform::PropertyList::array({platform::PropertyList::integer(4)}), -2,
         "is stored as [4], which is not a reference to a column", false},
    };
    std::shared_ptr<KRColumnSelectorController> sel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sel = selector(c.what);  // as a document's selectors are, each read once
        {
            // The scope covers the reading alone and has ended when the setting is established.
            // The setting therefore has to remember by itself that its reference came from
            // outside.
            const KRForeignListScope foreign;
            sel->setFromPropertyList(c.stored);
        }
        sel->establishDependencyConnections();
        EXPECT_EQ(sel->storedIndex(), c.position);
        // The text is a sentence fragment without a subject, starting with "names" or "is stored
        // as", so that the owner can put the name of the setting in front.
        EXPECT_EQ(sel->storedReferenceProblem(), c.problem);
        // Taking the note is asked once per selector, after establishing, because the lookup is
        // what produces it.
        EXPECT_EQ(sel->takeRepointedNote().has_value(), c.repointed);
    }
    // The user's choice replaces what the stored reference named.
    sel->setSelectedColumn(x.get());
    // The last row left a problem behind. Choosing a column clears it, so an old complaint doesn't
    // stay on a setting that is now in order.
    EXPECT_EQ(sel->storedReferenceProblem(), std::nullopt);
    (void)m;
    (void)n;
    (void)m2;
}

TEST_F(Columns, DroppedColumnsMatchedByName) {
    // # x s d [G: x] ; dropped: a top-level "x" and the "x" of a group G.
    groupStart("G");
    auto inner = numbers("x", {"5"});
    groupEnd();
    auto droppedTop = numbers("x", {"6"});
    // Deliberately named "y". Selecting it below can come only from the key in the map, not from
    // the name of the column stored under it.
    auto droppedInner = numbers("y", {"7"});
    // The key is the path of group names and the column's own name, joined by line breaks: "x" at
    // the top level, "G\nx" inside G.
    std::map<std::string, KRColumnLink*> dropped{{"x", droppedTop.get()}, {"G\nx", droppedInner.get()}};
    auto sel = selector();
    sel->setSelectedColumn(inner.get());
    // The selected column's own path is built and looked up in the map. inner gives "G\nx", so the
    // selection moves to the column stored there and not to the one under "x".
    sel->changeColumnIfNameMatches(dropped);
    EXPECT_EQ(sel->selectedColumn(), droppedInner.get());
    sel->setSelectedColumn(x.get());
    sel->changeColumnIfNameMatches(dropped);
    EXPECT_EQ(sel->selectedColumn(), droppedTop.get());
}

TEST_F(Columns, ACycleLeavesNothingSelected) {
    auto sel = selector();
    x->connectAsSupplier(owner.get());  // x reads the owner of the setting
    sel->setSelectedColumn(x.get());
    // Selecting x would make the owner depend on x while x already depends on the owner. The
    // selection is given up as a whole: no index is kept, and the next check shows that no
    // half-made connection stays behind.
    EXPECT_EQ(sel->storedIndex(), -2);
    EXPECT_FALSE(sel->hasSuppliers());
    // The link was made by hand in this test, so it is taken back by hand before the fixture is
    // torn down.
    x->disconnectAsSupplier(owner.get());
}

TEST_F(Columns, InitialSelectionAndMenuRebuilds) {
    auto sel = selector();
    sel->setStartingSelection(1);
    // Read after the first selection, so that what follows measures the clearing alone.
    int changes = owner->changes;
    sel->setStartingSelection(-2);  // clears without undo or broadcast
    EXPECT_EQ(sel->storedIndex(), -2);
    EXPECT_EQ(owner->changes, changes);
    // One past the last entry: positions run from 0 to numberOfColumns() - 1. It is refused and
    // the selection stays at nothing.
    sel->setStartingSelection(table().numberOfColumns());
    EXPECT_EQ(sel->storedIndex(), -2);
    // The largest possible value checks that the range test copes with it. A comparison that first
    // added something to the number would overflow.
    sel->setStartingSelection(std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(received("Invalid column number."));
    // -1 is neither a position nor the sign for nothing. It is taken as -2, and a message says so.
    sel->setStartingSelection(-1);
    EXPECT_TRUE(received("Setting this to -2"));
    auto g = groupStart("G");
    groupEnd();
    // A group start has a valid position but holds no data, so it can't be a column selection.
    sel->setStartingSelection(table().indexOfColumn(g.get()));
    EXPECT_EQ(sel->storedIndex(), -2);
    // Covers the whole series above: a starting selection belongs to setting up an object, and
    // undo must not be able to take it back.
    EXPECT_EQ(owner->recorded, 0);

    // Rebuilds are asked of the document once until it runs them.
    sel->setPopUpMenu(std::make_shared<KRColumnSelectorMenu>());
    // Attaching the pop-up may itself ask for a rebuild. That request is removed so that the count
    // below belongs to the two updateMenu calls.
    doc.pendingMenus.clear();
    sel->updateMenu();
    sel->updateMenu();
    EXPECT_EQ(doc.pendingMenus.size(), 1u);
    // Plays the document's part and runs the postponed rebuild. This lowers the flag that held
    // back the second request, so a later updateMenu could ask again.
    sel->updateMenuContent();
    EXPECT_FALSE(sel->menuNeedsToBeUpdated());
    EXPECT_EQ(sel->menuRebuilds(), 1);
}

// ---- the group setting, against the same table ----

namespace {
// Adds two top-level groups, A with B nested in it, and C, plus a group setting with its pop-up.
// The setting is connected to the owner but not pushed to doc.inputs, so replacements of columns
// are not passed on to it.
struct Groups : Columns {
    // # x s d [A: [B: b] ] [C: c]
    Groups() {
        a = groupStart("A");  // 4
        b0 = groupStart("B");  // 5
        numbers("b", {"1"});   // 6
        groupEnd();            // 7
        groupEnd();            // 8
        c = groupStart("C");   // 9
        numbers("c", {"2"});   // 10
        groupEnd();            // 11
        // The base constructor emptied the undo stack before these groups were added, so it has to
        // be emptied again.
        doc.undo.removeAllActions();
        sel = std::make_shared<KRGroupSelectorController>();
        owner->connectWithName(sel, "Group");
        sel->setPopUpMenu(popUp);
    }
    // Reduces the menu to strings that can be compared in one go. An item with an indentation
    // image gets the image's name appended, so depth shows as "B/Indent 1".
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& item : popUp->menu()->items())
            out.push_back(item->isSeparator() ? "-" : item->title() + (item->imageName().empty() ? "" : "/" + item->imageName()));
        return out;
    }
    std::shared_ptr<KRDataColumnCollapserOpen> a, b0, c;
    // The initialiser runs before the constructor's body, which is why the constructor can already
    // hand the pop-up to the setting.
    std::shared_ptr<KRGroupSelectorMenu> popUp = std::make_shared<KRGroupSelectorMenu>();
    std::shared_ptr<KRGroupSelectorController> sel;
};
}  // namespace

TEST_F(Groups, TheMenuListsTheGroupsIndentedByDepth) {
    // Opening the pop-up fills it, so each look at the titles follows a press.
    popUp->press();
    EXPECT_EQ(titles(), (std::vector<std::string>{"", "-", "A", "B/Indent 1", "C"}));
    // The tag carries the table position and not the place in the menu: item 4 is C, which starts
    // at 9. The entry for no group carries -2.
    EXPECT_EQ(popUp->itemAtIndex(4)->tag(), 9);
    EXPECT_EQ(popUp->itemAtIndex(0)->tag(), -2);
    // A table without groups: the none entry alone.
    table().removeColumns({4, 5, 6, 7, 8, 9, 10, 11});
    popUp->press();
    EXPECT_EQ(titles(), (std::vector<std::string>{""}));
    sel->setPopUpMenu(std::make_shared<platform::PopUpButton>());
    EXPECT_TRUE(received("setPopUpMenu: needs to have the type KRGroupSelectorMenu"));
    // The refused pop-up doesn't displace the one already connected.
    EXPECT_EQ(sel->popUpMenu(), popUp);
}

TEST_F(Groups, ChoosingMovingAndRemovingTheGroup) {
    popUp->press();
    int changes = owner->changes;
    // The menu reads none, separator, A, B, C, so index 3 is B.
    popUp->userSelects(3);  // B
    EXPECT_EQ(sel->selectedGroup(), b0.get());
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Group Change");
    // The chosen group becomes a supplier of the setting, which is how a later removal of the
    // group can reach it.
    EXPECT_TRUE(sel->suppliers() && sel->suppliers()->contains(b0.get()));
    doc.undo.undo();
    EXPECT_EQ(sel->whichColumnSelected(), -2);
    EXPECT_EQ(sel->selectedGroup(), nullptr);

    sel->setSelection(9);
    EXPECT_EQ(sel->selectedGroup(), c.get());
    // Moving the group: the position follows, nothing is broadcast.
    changes = owner->changes;
    table().moveColumnFromTo(9, 1);
    // The expected position is asked of the table and not written down. If the group weren't
    // found, -1 would come out, which can't be mistaken for the setting's -2.
    EXPECT_EQ(sel->whichColumnSelected(), table().locationOfColumn(c.get()).value_or(-1));
    EXPECT_EQ(sel->selectedGroup(), c.get());
    EXPECT_EQ(owner->changes, changes);
    // Removing its start: nothing chosen, one undo step with the old position, one broadcast.
    const int64_t at = sel->whichColumnSelected();
    doc.startingAnUndoStream();
    table().removeColumnNumber(at);
    doc.endingAnUndoStream();
    EXPECT_EQ(sel->whichColumnSelected(), -2);
    // The count was last read before the move, which added nothing, so the one broadcast belongs
    // to the removal.
    EXPECT_EQ(owner->changes, changes + 1);
}

TEST_F(Groups, StoredFormsAndPositionsThatNameNoGroup) {
    sel->setSelection(5);
    // Outside a save the group is described by position and name. The result is used again below
    // as one of the stored forms to be read back.
    const platform::PropertyList inMemory = sel->propertyList(platform::PropertyList());
    EXPECT_EQ(inMemory.get("Number")->asInteger(), 5);
    EXPECT_EQ(inMemory.get("Name")->asString(), "B");
    EXPECT_EQ(sel->propertyList(saveOptions()), platform::PropertyList::integer(5));
    // The same choice with the current position still records an undo step.
    const int recorded = owner->recorded;
    sel->setSelection(5);
    // Differs from the column setting, where choosing the index already stored records nothing.
    // Code shared by the two must keep this difference.
    EXPECT_EQ(owner->recorded, recorded + 1);

    // Each read and established, with what the setting says for its owner.
    const std::string notOne = ", which is not a reference to a group";
    // Two kinds of bad input are kept apart. A position that exists as a number but starts no
    // group, such as 1 or 400, stays stored with no group behind it. A value that is no position
    // at all, such as -7, 9.5 or a text, is dropped to -2. Either way the problem is worded for
    // the owner, while a stored -2 is a plain "nothing" and raises none.
    struct Case {
        const char* what;
        platform::PropertyList stored;
        int64_t position;
        KRColumnLink* group;
        std::optional<std::string> problem;
    } cases[] = {
        {"bare position", platform::PropertyList::integer(9), 9, c.get(), {}},
        {"dictionary", inMemory, 5, b0.get(), {}},
        {"nothing", platform::PropertyList::integer(-2), -2, nullptr, {}},
        {"a plain column", platform::PropertyList::integer(1), 1, nullptr,
         "names entry 1 of the table, which is not the start of a group"},
        {"past the end", platform::PropertyList::integer(400), 400, nullptr,
         "names entry 400 of the table, which is not the start of a group"},
        {"negative", platform::PropertyList::integer(-7), -2, nullptr, "is stored as -7" + notOne},
        {"not whole", platform::PropertyList::real(9.5), -2, nullptr, "is stored as 9.5" + notOne},
        {"a text", platform::PropertyList::string("5"), -2, nullptr, "is stored as \"5\"" + notOne},
        {"a dictionary without a number", platform::PropertyList::dictionary(), -2, nullptr, "is stored as {}" + notOne},
    };
    // One setting goes through all the rows, so each read also has to replace what the row before
    // left: after 400 the value -7 must lead to -2 and not leave 400 standing.
    for (const Case& k : cases) {
        sel->setFromPropertyList(k.stored);
        sel->establishDependencyConnections();
        EXPECT_EQ(sel->whichColumnSelected(), k.position) << k.what;
        EXPECT_EQ(sel->selectedGroup(), k.group) << k.what;
        EXPECT_EQ(sel->storedReferenceProblem(), k.problem) << k.what;
    }
    // A choice takes the problem away.
    sel->setSelection(9);
    EXPECT_EQ(sel->storedReferenceProblem(), std::nullopt);
    // Past the end the closed pop-up shows a blank title.
    sel->setFromPropertyList(platform::PropertyList::integer(400));
    // The menu is built straight from the stored position. No item carries 400, so the title is a
    // single space and doesn't show some other group's name.
    sel->updateMenuContent();
    EXPECT_EQ(popUp->titleOfSelectedItem(), " ");
}

// ---- the pop-up: menus, choices, views, drags ----

namespace {
// Adds a column pop-up to the base fixture and helpers that read its menu and play a user's
// choice.
struct ColumnMenus : Columns {
    ColumnMenus() {
        // Beep count and floating alert are shared across the process, and tests below compare
        // them with exact values.
        platform::Application::resetForTesting();
        KRFloatingAlert::resetForTesting();
        sel = selector();
        // The item has to be there before the pop-up is handed over: the setting keeps it as the
        // first entry, gives it the tag -2 and builds the list beneath it.
        popUp->menu()->addItem(platform::MenuItem::create("Choose"));
        sel->setPopUpMenu(popUp);
        // Asked from the table, so the tests don't depend on how the row-number column is
        // labelled.
        rowNumber = table().entryAtPosition(0)->displayNameForToken();
    }
    // Appends any kind of entry, including dividers and text blocks, which have positions but
    // can't be selected.
    void add(const std::shared_ptr<AmbrelColumn>& entry) { table().addDataColumnAtLocation(entry, table().numberOfColumns()); }
    // Titles, "/mark" for an indentation mark, "!" for a disabled item, "*" for a red one, "-" a separator.
    std::vector<std::string> titles(const platform::Menu& menu) {
        std::vector<std::string> out;
        for (const auto& item : menu.items()) {
            if (item->isSeparator()) {
                out.push_back("-");
                continue;
            }
            std::string t = item->title() + (item->imageName().empty() ? "" : "/" + item->imageName());
            // The marks come in a fixed order: image, then "!", then "*". A refused row-number
            // item thus reads as its name followed by "!*".
            if (!item->isEnabled()) t += "!";
            if (item->attributedTitle()) t += "*";
            out.push_back(t);
        }
        return out;
    }
    std::vector<std::string> titles() { return titles(*popUp->menu()); }
    // Plays a full visit to the menu: the click builds the list, an item is picked by title and
    // the menu closes. The closing matters, because the title shown by the closed pop-up is set up
    // again then.
    void choose(const std::string& title) {
        popUp->click(platform::Event());
        const int at = popUp->menu()->indexOfItemWithTitle(title);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // check.
        ASSERT_GE(at, 0) << title;
        popUp->userSelects(at);
        popUp->menuClosed();
    }
    std::shared_ptr<KRColumnSelectorMenu> popUp = std::make_shared<KRColumnSelectorMenu>();
    std::shared_ptr<KRColumnSelectorController> sel;
    std::string rowNumber;
};
}  // namespace

TEST_F(ColumnMenus, AFlatTableListsEveryColumnOnceWithSeparatorsAndRefusalsGreyedWithTheirReason) {
    // Before the first click the list hasn't been built. "Empty" holds its place, so creating a
    // setting doesn't cost a walk through the table.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Choose", "-", "Empty"}));
    EXPECT_EQ(popUp->itemAtIndex(0)->tag(), -2);
    EXPECT_EQ(popUp->registeredDraggedTypes(), (std::vector<std::string>{"KRColumn-0", "org.ambrel.column.doc-0"}));
    EXPECT_EQ(popUp->titleTruncation(), platform::PopUpButton::TitleTruncation::Middle);
    // Divider, text block and divider in a row end up as one separator, and the divider after y,
    // with nothing behind it, leaves none. The table positions go on counting them, so y sits at
    // 7.
    add(KRDataColumnDivider::createEmptyFor(&doc));
    add(KRDataColumnTextBlock::createEmptyFor(&doc));
    add(KRDataColumnDivider::createEmptyFor(&doc));
    auto y = numbers("y", {"3"});
    add(KRDataColumnDivider::createEmptyFor(&doc));
    popUp->click(platform::Event());
    // Refused columns stay in the list, greyed, and don't vanish. A user can then see that the
    // column exists and read in the tool tip why it doesn't fit.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Choose", "-", rowNumber + "!*", "x", "s!*", "d", "-", "y"}));
    // A number setting offers number columns; the others are greyed, their reason the tool tip.
    EXPECT_EQ(popUp->itemAtIndex(4)->toolTip(), "Needs to be a numerical column");
    EXPECT_EQ(popUp->itemAtIndex(2)->toolTip(), "The row numbers can not be used here");
    EXPECT_EQ(popUp->itemAtIndex(3)->toolTip(), "");
    // x is the fourth item but has the tag 1, its table position. A choice is decoded from the
    // tag, so separators and the first item don't disturb it.
    EXPECT_EQ(popUp->itemAtIndex(3)->tag(), 1);
    EXPECT_EQ(popUp->itemAtIndex(3)->action(), "columnSelected:");
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);

    // A column that reads the setting's owner: greyed, disabled, circular.
    x->connectAsSupplier(owner.get());
    // The circular check is made when the list is built, so the menu has to be opened again after
    // the link was added.
    popUp->click(platform::Event());
    std::shared_ptr<platform::MenuItem> circular = popUp->itemAtIndex(3);
    ASSERT_TRUE(circular->attributedTitle());
    EXPECT_EQ(circular->attributedTitle()->text, "x (Circular)");
    EXPECT_FALSE(circular->isEnabled());
    EXPECT_EQ(circular->toolTip(), "Can not be selected because it would cause a circular reference.");
    // A drag goes through the same check as the menu, so a column that would close a circle can't
    // come in that way.
    EXPECT_FALSE(popUp->draggingEntered(x.get(), nullptr));
    x->disconnectAsSupplier(owner.get());

    // Any other pop-up is refused.
    sel->setPopUpMenu(std::make_shared<platform::PopUpButton>());
    EXPECT_TRUE(received("setPopUpMenu: needs to have the type KRColumnSelectorMenu"));
    EXPECT_EQ(sel->popUpMenu(), popUp);
}

TEST_F(ColumnMenus, TheChosenColumnsGroupPathIsSpreadOutAndOtherGroupsAreSubmenus) {
    // # x s d [A: a [B: b] [C: c] ] [: u] e
    auto a = groupStart("A");
    numbers("a", {"1"});
    groupStart("B");
    auto b = numbers("b", {"1"});
    groupEnd();
    auto c = groupStart("C");
    numbers("c", {"1"});
    groupEnd();
    groupEnd();
    groupStart("");
    numbers("u", {"1"});
    groupEnd();
    numbers("e", {"1"});
    popUp->click(platform::Event());
    EXPECT_EQ(titles(), (std::vector<std::string>{"Choose", "-", rowNumber + "!*", "x", "s!*", "d", "A", "Group of columns",
                                                  "e"}));
    std::shared_ptr<platform::MenuItem> group = popUp->itemAtIndex(6);
    ASSERT_TRUE(group->submenu());
    // The submenu is identified by the position of its group, here "4", kept as its title.
    EXPECT_EQ(group->submenu()->title(), std::to_string(table().indexOfColumn(a.get())));
    // The members are filled in when the submenu opens. B and C appear as single entries, so a
    // deep table doesn't have to be laid out at once.
    group->submenu()->open();  // its direct members, nested groups collapsed
    EXPECT_EQ(titles(*group->submenu()), (std::vector<std::string>{"a", "B", "C"}));

    sel->setSelectedColumn(b.get());
    popUp->click(platform::Event());
    // The path to b is unfolded in the main menu: A and B become disabled headings with their
    // members indented beneath them, and separators mark off the stretch. C isn't on the path, so
    // it stays a submenu at index 11.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Choose", "-", rowNumber + "!*", "x", "s!*", "d", "-", "A!",
                                                  "a/Indent 1", "B/Indent 1!", "b/Indent 2", "C/Indent 1", "-",
                                                  "Group of columns", "e"}));
    EXPECT_EQ(popUp->titleOfSelectedItem(), "b");
    EXPECT_TRUE(popUp->itemAtIndex(11)->submenu());
    EXPECT_EQ(popUp->itemAtIndex(11)->tag(), table().indexOfColumn(c.get()));

    // Closed, the pop-up shows the column alone, marked as inside a group; the
    // tool tip gives its group path.
    popUp->menuClosed();
    EXPECT_EQ(popUp->titleOfSelectedItem(), "b");
    // b lies two levels deep and is shown with "Indent 2" in the open list. Closed, the pop-up
    // uses "Indent 1", which just says that the column is in some group.
    EXPECT_EQ(popUp->selectedItem()->imageName(), "Indent 1");
    sel->setStoredToolTip("The values");
    // The setting's own tip comes first, then one line per level, each indented four more spaces
    // than the one above.
    EXPECT_EQ(sel->toolTipText(), "The values\nA\n    B\n        b");

    // The context submenu lists "Nothing" first and checks the chosen column.
    platform::Menu context("Context");
    std::shared_ptr<platform::Menu> sub = sel->addToContextMenu(context, "Values");
    EXPECT_EQ(context.itemAtIndex(0)->submenu(), sub);
    EXPECT_EQ(sub->title(), "Context Menu");
    // Like the submenus of the pop-up, this one is filled on opening, so its items can't be looked
    // at before.
    sub->open();
    // Stops the test if the list stayed short, since the following lines use items by index.
    ASSERT_GT(sub->numberOfItems(), 2);
    EXPECT_EQ(sub->itemAtIndex(0)->title(), "Nothing");
    const int checked = sub->indexOfItemWithTitle("b");
    EXPECT_EQ(sub->itemAtIndex(checked)->state(), 1);
    EXPECT_EQ(sub->itemAtIndex(0)->state(), 0);
}

TEST_F(ColumnMenus, AGroupsMembersAreListedAndChosenInTheOpenList) {
    // # x s d [: a [B: b] ] e -- the list on the screen lays the groups' members out below their titles.
    groupStart("");
    auto a = numbers("a", {"1"});
    groupStart("B");
    auto b = numbers("b", {"1"});
    groupEnd();
    groupEnd();
    numbers("e", {"1"});
    popUp->click(platform::Event());
    // Flattens the nested menu into the rows a screen shows. Group titles turn into disabled rows,
    // with their members four spaces further in per level.
    const std::vector<std::shared_ptr<platform::MenuItem>> rows = platform::spreadMenuRows(*popUp->menu());
    std::vector<std::string> shown;
    for (const auto& row : rows) shown.push_back(row->isSeparator() ? "-" : row->title() + (row->isEnabled() ? "" : "!"));
    EXPECT_EQ(shown, (std::vector<std::string>{"Choose", "-", rowNumber + "!", "x", "s!", "d", "Group of columns!",
                                               "    a", "    B!", "        b", "e"}));
    // A member picked is the setting's column, one undo step; the group's title picks nothing.
    platform::chooseMenuRowOfPopUp(*popUp, rows[6]);
    // Row 6 is the title of the unnamed group. Picking it has no effect, so the selection is still
    // nothing.
    EXPECT_EQ(sel->selectedColumn(), nullptr);
    // Picked by title: once a member is held, its group is laid out in the pop-up's own menu.
    for (KRColumnLink* column : {static_cast<KRColumnLink*>(b.get()), static_cast<KRColumnLink*>(a.get())}) {
        // The rows are fetched anew in each round. The choice of b changes how the menu is laid
        // out, so rows taken before it no longer describe the menu.
        popUp->click(platform::Event());
        const std::vector<std::shared_ptr<platform::MenuItem>> now = platform::spreadMenuRows(*popUp->menu());
        std::shared_ptr<platform::MenuItem> row;
        // Compares the title of the item behind the row. The row's own title carries the
        // indentation, so "        b" would not equal "b".
        for (const auto& r : now)
            if (platform::itemOfMenuRow(r)->title() == column->name()) row = r;
        ASSERT_NE(row, nullptr) << column->name();
        platform::chooseMenuRowOfPopUp(*popUp, row);
        popUp->menuClosed();
        EXPECT_EQ(sel->heldColumn(), column) << column->name();
        EXPECT_EQ(popUp->titleOfSelectedItem(), column->name());
    }
    EXPECT_EQ(doc.undo.undoActionName(), "Column Change");
    // One undo goes back from a to b, which shows that the two picks were recorded as two steps.
    doc.undo.undo();
    EXPECT_EQ(sel->heldColumn(), b.get());
}

TEST_F(ColumnMenus, TheToolTipNamesUntitledGroups) {
    groupStart("");
    groupStart("Inner");
    auto in = numbers("x2", {"1"});
    groupEnd();
    groupEnd();
    sel->setSelectedColumn(in.get());
    // Without a tip of its own the text starts directly with the path. A group without a title is
    // called "(Untitled Group)" here, while the menu calls it "Group of columns".
    EXPECT_EQ(sel->toolTipText(), "(Untitled Group)\n    Inner\n        x2");
    sel->setStoredToolTip("Tip");
    EXPECT_EQ(sel->toolTipText(), "Tip\n(Untitled Group)\n    Inner\n        x2");
    sel->setSelectedColumn(nullptr);
    // With no column there is no path, and no line break is left hanging after the tip.
    EXPECT_EQ(sel->toolTipText(), "Tip");
}

TEST_F(ColumnMenus, ChoicesRecordOneStepAndExplainRefusedColumns) {
    const int changes = owner->changes;
    choose("x");
    EXPECT_EQ(sel->selectedColumn(), x.get());
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Column Change");
    EXPECT_EQ(popUp->titleOfSelectedItem(), "x");
    const int recorded = owner->recorded;
    choose("x");  // already chosen: nothing
    // Picking the column already chosen goes through the whole menu action and still records
    // nothing, so undo isn't filled with empty steps.
    EXPECT_EQ(owner->recorded, recorded);

    // A text column is chosen (red) and explained; so is the row number.
    choose("s");
    // The choice is stored even though the filter refuses the column: index 2 is kept,
    // selectedColumn() gives nothing and an alert explains why. Code that needs to know what the
    // user picked has to look at the index or heldColumn().
    EXPECT_EQ(sel->storedIndex(), 2);
    EXPECT_EQ(sel->selectedColumn(), nullptr);
    EXPECT_TRUE(KRFloatingAlert::text().starts_with("This column is a text column."));
    choose(rowNumber);
    EXPECT_EQ(KRFloatingAlert::text(),
              "This column is the row number, and is not allowed as a selection here.\nThis column is different from "
              "other columns in that it does not have a length.");
    doc.undo.undo();
    // The step undone is the one from s to the row number, so even refused choices can be undone
    // one at a time.
    EXPECT_EQ(sel->storedIndex(), 2);

    // Locked by a client, or read-only: the old choice shows again.
    owner->locked = true;
    choose("d");
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::width(), 70);
    // The owner's lock stops the change before it is stored and its text is shown. The column
    // chosen before, s, stays.
    EXPECT_EQ(sel->storedIndex(), 2);
    owner->locked = false;
    doc.readOnly = true;
    choose("d");
    EXPECT_EQ(sel->storedIndex(), 2);
    // The pop-up had already switched to "d" when the user picked it. It has to be set back, or it
    // would show a column the setting doesn't hold.
    EXPECT_EQ(popUp->titleOfSelectedItem(), "s");
}

TEST_F(ColumnMenus, TheOwnersViewsFollowTheChosenColumnsKind) {
    auto first = std::make_shared<platform::View>();
    auto other = std::make_shared<platform::View>();
    auto kinds = std::make_shared<platform::TabView>();
    for (const char* tab : {"Rest", "Date", "String"}) kinds->addTab(std::string(tab));
    auto firstOrOther = std::make_shared<platform::TabView>();
    firstOrOther->addTab(std::string("First"));
    firstOrOther->addTab(std::string("Other"));
    // Serves as the template a panel is built with: it holds the pop-up and the views until a real
    // setting takes them over.
    auto panelTemplate = std::make_shared<KRColumnSelectorController>();
    panelTemplate->setFirstView(first);
    panelTemplate->setOtherThanFirstView(other);
    panelTemplate->setTypeSpecificViews(kinds);
    panelTemplate->setFirstOrOtherViews(firstOrOther);
    panelTemplate->setPopUpMenu(popUp);
    // Hands over the pop-up and the views together. The pop-up's target has to change with them,
    // or its actions would still go to the template.
    sel->moveUIFrom(panelTemplate.get());
    EXPECT_EQ(popUp->target(), sel.get());
    // Brings the views in line at once and doesn't wait for a later update. Nothing is selected
    // yet, so the first view shows and the other is hidden.
    sel->updateViewsNow();
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(other->isHidden());
    EXPECT_EQ(firstOrOther->indexOfSelectedTab(), 0);
    EXPECT_EQ(kinds->indexOfSelectedTab(), 0);  // "Nothing": the rest

    // Needed for the row with s. Under the default filter a text column would not count as
    // selected, and its tab wouldn't be reached.
    sel->shouldAllowStringColumns();
    const struct {
        KRColumnLink* column;
        int tab;
    } cases[] = {{x.get(), 0}, {s.get(), 2}, {d.get(), 1}};
    for (const auto& c : cases) {
        sel->setSelectedColumn(c.column);
        EXPECT_EQ(kinds->indexOfSelectedTab(), c.tab) << c.column->name();
        EXPECT_TRUE(first->isHidden());
        EXPECT_FALSE(other->isHidden());
        EXPECT_EQ(firstOrOther->indexOfSelectedTab(), 1);
    }
    // A kind without a tab.
    auto onlyDates = std::make_shared<platform::TabView>();
    onlyDates->addTab(std::string("Date"));
    sel->setTypeSpecificViews(onlyDates);
    sel->setSelectedColumn(x.get());
    // x is a number and would need "Rest", but this tab view has just "Date". A message is logged
    // and the program goes on.
    EXPECT_TRUE(received("Type not found"));

    // Another class's template is refused; letting go takes the pop-up and the views.
    auto notAColumnSetting = std::make_shared<KRGroupSelectorController>();
    sel->moveUIFrom(notAColumnSetting.get());
    EXPECT_TRUE(received("Wrong type - KRColumnSelectorController"));
    // Letting go also empties the pop-up and clears its target, so a control that outlives the
    // setting can't send actions to it.
    sel->disconnectUI();
    EXPECT_FALSE(sel->hasConnectedUI());
    EXPECT_EQ(popUp->numberOfItems(), 0);
    EXPECT_EQ(popUp->target(), nullptr);
}

TEST_F(ColumnMenus, ColumnsAreDraggedOutAndDroppedOn) {
    // Out: a beep without a column; the column's drag type otherwise, cleared afterwards.
    platform::Event commandPress;
    // A press with the command key drags the column out and doesn't open the menu.
    commandPress.modifierFlags = platform::ModifierFlags::kCommand;
    popUp->click(commandPress);
    // The count is exact because the fixture reset the application. With nothing selected there is
    // nothing to drag, and the beep is the only answer.
    EXPECT_EQ(platform::Application::beepCount(), 1);
    sel->setSelectedColumn(x.get());
    // Counted from here, since drags made earlier in the run may be included in the total.
    const int drags = platform::DragSession::dragCount();
    popUp->setFrame({0, 0, 200, 22});
    commandPress.locationInWindow = {50, 10};
    EXPECT_FALSE(popUp->click(commandPress));
    EXPECT_EQ(platform::DragSession::dragCount(), drags + 1);
    // After the drag the pasteboard has no types left, so a later drop can't pick up a column from
    // a finished drag.
    EXPECT_TRUE(platform::Pasteboard::dragPasteboard()->types().empty());
    // The column's icon, centred on the press; one per kind, so a text column shows another.
    std::shared_ptr<platform::BitmapImage> numberIcon = platform::DragSession::lastImage();
    ASSERT_TRUE(numberIcon);
    EXPECT_EQ(numberIcon->pointWidth(), 16);
    // The icon is 16 points wide and centred on the press at (50, 10): 50 - 8 = 42 across and 10 -
    // 8 = 2 up.
    EXPECT_EQ(platform::DragSession::lastImageOrigin().x, 42);
    EXPECT_EQ(platform::DragSession::lastImageOrigin().y, 2);
    // Compares the image objects themselves: columns of one kind share one icon. The call also
    // appends a column y to the table, behind d.
    EXPECT_EQ(x->imageForColumn(), numbers("y", {"1"})->imageForColumn());
    sel->shouldAllowStringColumns();
    sel->setSelectedColumn(s.get());
    popUp->click(commandPress);
    EXPECT_NE(platform::DragSession::lastImage(), numberIcon);
    EXPECT_EQ(platform::DragSession::lastImage(), s->imageForColumn());
    // The second half starts from x again, so that dropping x tests the case of a column already
    // chosen.
    sel->setSelectedColumn(x.get());

    // In: from another column pop-up or the list; never from itself.
    auto otherPopUp = std::make_shared<KRColumnSelectorMenu>();
    // The second argument is the pop-up the drag came from. The same column is refused from popUp
    // itself and accepted from another one.
    EXPECT_FALSE(popUp->draggingEntered(d.get(), popUp.get()));
    EXPECT_TRUE(popUp->draggingEntered(d.get(), otherPopUp.get()));
    EXPECT_TRUE(popUp->drawDragBorder());
    EXPECT_EQ(popUp->dragBorderRect().x, 4);
    popUp->draggingExited();
    EXPECT_FALSE(popUp->drawDragBorder());
    const int recorded = owner->recorded;
    // A drop of the column already chosen counts as accepted but records no step. A false would
    // tell the drag system that the drop failed.
    EXPECT_TRUE(popUp->performDragOperation(x.get(), otherPopUp.get()));  // already chosen
    EXPECT_EQ(owner->recorded, recorded);
    EXPECT_TRUE(popUp->performDragOperation(d.get(), otherPopUp.get()));
    EXPECT_EQ(sel->selectedColumn(), d.get());
    // A drop is named "Change Column" in the undo menu, a pick from the list "Column Change". The
    // tests use this to tell the two routes apart.
    EXPECT_EQ(doc.undo.undoActionName(), "Change Column");
    EXPECT_EQ(popUp->titleOfSelectedItem(), "d");
    doc.undo.undo();
    EXPECT_EQ(sel->selectedColumn(), x.get());
    doc.readOnly = true;
    // Here the drop does report failure, and the setting keeps x.
    EXPECT_FALSE(popUp->performDragOperation(d.get(), otherPopUp.get()));
    EXPECT_EQ(sel->selectedColumn(), x.get());
}

TEST_F(ColumnMenus, ADragCarriesTheColumnOfItsSource) {
    // The column list shown: its rows are the drag sources a pointer carries over the pop-up.
    auto list = std::make_shared<VQViewList>();
    table().columnController().connectViewList(list);
    // Makes the list build its row views now, so that the row of d can be fetched in the next
    // line.
    table().columnController().forceViewReset();
    auto row = table().columnController().viewForItem(d);
    ASSERT_TRUE(row);
    sel->setSelectedColumn(x.get());
    auto otherPopUp = std::make_shared<KRColumnSelectorMenu>();
    auto y = numbers("y", {"3"});
    auto other = selector("Other");
    other->setPopUpMenu(otherPopUp);
    other->setSelectedColumn(y.get());
    platform::DraggingInfo info;
    // The column is worked out from the view the drag began in: a list row gives its own column
    // and a column pop-up the one its setting holds. The list as a whole stands for no single
    // column, so it gives nothing.
    struct Case {
        const platform::View* source;
        KRColumnLink* carried;
    } cases[] = {{row.get(), d.get()}, {otherPopUp.get(), y.get()}, {popUp.get(), x.get()}, {list.get(), nullptr}};
    for (const Case& c : cases) EXPECT_EQ(KRColumnSelectorMenu::columnFromDragSource(c.source), c.carried);

    info.source = list.get();  // not a row: refused
    // Entering and dropping check the source independently. A drop that arrives without a valid
    // column is turned down even if the entering step was skipped.
    EXPECT_EQ(popUp->draggingEntered(info), platform::DragOperation::kNone);
    EXPECT_FALSE(popUp->performDragOperation(info));
    info.source = row.get();
    EXPECT_EQ(popUp->draggingEntered(info), platform::DragOperation::kGeneric);
    EXPECT_TRUE(popUp->drawDragBorder());
    // Leaving takes the border away. The drop that follows works without entering again, as it
    // reads the column from the source itself.
    popUp->draggingExited(info);
    EXPECT_FALSE(popUp->drawDragBorder());
    EXPECT_TRUE(popUp->performDragOperation(info));
    EXPECT_EQ(sel->selectedColumn(), d.get());
    EXPECT_EQ(doc.undo.undoActionName(), "Change Column");
    info.source = otherPopUp.get();
    EXPECT_TRUE(popUp->performDragOperation(info));
    EXPECT_EQ(sel->selectedColumn(), y.get());
    // The list is local to this test while the table's controller belongs to the fixture, so they
    // are parted before the list goes away.
    table().columnController().disconnectViewList();
}

TEST_F(ColumnMenus, AColumnDraggedOutOfTheGridIsChosenWhereItIsDropped) {
    // The table shown in a spreadsheet: its titles, cells and corner carry its column selection.
    KRDataTable grid;
    grid.setDataTable(&table());
    KRDataTableViews views = KRDataTableViews::makeFor(grid, 600, 400);
    // Runs what making the views has queued, so that the grid is in a settled state when it is
    // given the columns.
    platform::RunLoop::main().drain();
    grid.updateTableContent(table().allColumns());
    sel->setSelectedColumn(x.get());
    // Selecting x recorded a step. It is removed so that the undo further down refers to the
    // dropped column.
    doc.undo.removeAllActions();
    const platform::View* sources[] = {views.header.get(), views.content.get(), views.corner.get()};
    // With no column selected in the grid its views have nothing to carry, whichever of the three
    // a drag starts from.
    for (const platform::View* source : sources) EXPECT_EQ(KRColumnSelectorMenu::columnFromDragSource(source), nullptr);
    int64_t shown = 0;  // the display column of "d"
    while (grid.underlyingColumnFor(shown) != d.get()) ASSERT_LT(++shown, grid.numberOfColumns());
    grid.addColumnToSelection(shown, false, false);
    for (const platform::View* source : sources) EXPECT_EQ(KRColumnSelectorMenu::columnFromDragSource(source), d.get());

    // A title dragged over the pop-up and let go there.
    platform::DragSession::resetForTesting();
    // The script wants points in window coordinates, so a point inside the pop-up is converted
    // first.
    const platform::GraphicsPoint over = popUp->convertPointToView({20, 10}, nullptr);
    // The pointer is scripted in advance because the drag runs to its end inside the next call.
    // Two points over the pop-up give it an entering and a moving step before the drop.
    platform::DragSession::scriptNextDrag({{popUp.get(), over}, {popUp.get(), over}}, platform::DragEnding::Drop);
    grid.draggingAColumnSelection(shown, false, false);
    ASSERT_EQ(platform::DragSession::dragCount(), 1);
    EXPECT_EQ(sel->selectedColumn(), d.get());
    EXPECT_EQ(popUp->titleOfSelectedItem(), "d");
    // The border drawn while the pointer was above has to vanish after a drop as well, not just
    // when the pointer leaves.
    EXPECT_FALSE(popUp->drawDragBorder());
    EXPECT_EQ(doc.undo.undoActionName(), "Change Column");
    doc.undo.undo();
    EXPECT_EQ(sel->selectedColumn(), x.get());

    // The corner dragged: the row-number column, taken though it shows in red.
    platform::DragSession::scriptNextDrag({{popUp.get(), over}, {popUp.get(), over}}, platform::DragEnding::Drop);
    // -1 stands for the corner here, not for a column of the grid.
    grid.draggingAColumnSelection(-1, false, false);
    // As with a pick from the menu, the refused column is held but isn't given out as selected.
    EXPECT_EQ(sel->heldColumn(), table().entryAtPosition(0));
    EXPECT_EQ(sel->selectedColumn(), nullptr);

    // A read-only document takes no drop.
    grid.addColumnToSelection(shown, false, false);
    // Makes sure that d is being carried again. Without this the unchanged selection below could
    // come from an empty drag and would say nothing about the read-only document.
    ASSERT_EQ(KRColumnSelectorMenu::columnFromDragSource(views.header.get()), d.get());
    doc.readOnly = true;
    platform::DragSession::scriptNextDrag({{popUp.get(), over}, {popUp.get(), over}}, platform::DragEnding::Drop);
    grid.draggingAColumnSelection(shown, false, false);
    EXPECT_EQ(sel->heldColumn(), table().entryAtPosition(0));
    // The grid is local and the table is not, so the link is cut before the grid is destroyed.
    grid.setDataTable(nullptr);
}

TEST_F(ColumnMenus, LingeringOnAnItemShowsTheArrowAfterAPause) {
    // Time moves only when the test advances it, so the pause is checked without real waiting.
    platform::RunLoop::TestClock clock;
    popUp->click(platform::Event());
    platform::Menu& menu = *popUp->menu();
    // Item 3 is x and item 5 is d. The menu reports each item the pointer comes to, and the
    // setting starts its pause anew with each report.
    sel->menuWillHighlightItem(menu, menu.itemAtIndex(3).get());
    clock.advance(std::chrono::milliseconds(1000));
    sel->menuWillHighlightItem(menu, menu.itemAtIndex(5).get());  // moved before the pause ended: waits again
    clock.advance(std::chrono::milliseconds(1000));
    // 2000 ms have passed since the first item but only 1000 since the second. An arrow here would
    // mean that the pause wasn't restarted.
    EXPECT_FALSE(sel->shouldShowArrow());
    // Brings the time on the second item to 1600 ms, so the pause ends somewhere between 1000 and
    // 1600 ms after the last move.
    clock.advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(sel->shouldShowArrow());
    popUp->menuClosed();  // closing ends the hover
    EXPECT_FALSE(sel->shouldShowArrow());
    EXPECT_FALSE(KRFloatingArrow::isShown());
}

namespace {
// The column list of a window: rows in a document view that a clip view
// shows 100 points of.
struct ColumnList {
    ColumnList() {
        // The visible part is 100 points high and the rows reach down to 1000, so a row at 20 is
        // in sight and one at 500 isn't until the list is scrolled.
        scroll->setFrame({0, 0, 260, 100});
        scroll->setContentSize(260, 100);
        rows->setFrame({0, 0, 260, 1000});
        scroll->setDocumentView(rows);
        scroll->setWindow(window);
    }
    // Puts the column's real list row into the document view. A column for which this isn't called
    // has no row here, which is how a member of a closed group is imitated.
    void show(AmbrelColumn& column, double y) {
        std::shared_ptr<platform::View> row = column.containingListView();
        rows->addSubview(row);
        row->setFrameOrigin({0, y});
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<platform::View> rows = std::make_shared<platform::View>();
};
}  // namespace

TEST_F(ColumnMenus, TheArrowPointsAtTheColumnsRowWhereTheListShowsIt) {
    KRFloatingArrow::resetForTesting();
    platform::RunLoop::TestClock clock;
    auto g = groupStart("G");
    auto inner = numbers("inner", {"1"});
    groupEnd();
    ColumnList list;
    // inner is left out on purpose: its group counts as closed, so it has no row to point at.
    list.show(*x, 500);  // below the part in sight
    list.show(*g, 20);
    // Opens the menu, rests on the item with the given title for longer than the pause and returns
    // what the arrow points at. The target is read before the menu closes, because closing takes
    // the arrow away.
    auto linger = [&](KRColumnSelectorController& setting, KRColumnSelectorMenu& pop, const std::string& title) {
        pop.click(platform::Event());
        platform::Menu& menu = *pop.menu();
        const int at = menu.indexOfItemWithTitle(title);
        EXPECT_GE(at, 0) << title;
        setting.menuWillHighlightItem(menu, menu.itemAtIndex(at).get());
        clock.advance(std::chrono::milliseconds(1600));
        const platform::View* target = KRFloatingArrow::pointsAt();
        pop.menuClosed();
        return target;
    };
    // Another owner scrolls the list to the row; a group's item points at the group's row.
    EXPECT_EQ(linger(*sel, *popUp, "x"), x->imageView().get());
    // The row of x lay at 500, below the visible 100 points, so an offset above 0 shows that the
    // list was scrolled to it.
    EXPECT_GT(list.scroll->contentView()->bounds().y, 0);
    EXPECT_EQ(linger(*sel, *popUp, "G"), g->imageView().get());
    // A column without a row of its own (in a closed group): its group's row.
    sel->setSelectedColumn(inner.get());
    // Holding inner unfolds G in the main menu, so that linger() can find "inner" by title there.
    // Its own row doesn't exist, and the arrow falls back to the row of G.
    EXPECT_EQ(linger(*sel, *popUp, "inner"), g->imageView().get());
    sel->setSelectedColumn(nullptr);

    // Inside a column's own settings the list is not scrolled: only a row in sight gets the arrow.
    list.scroll->contentView()->scrollToPoint({0, 0});
    auto inColumn = std::make_shared<KRColumnSelectorController>();
    // This setting belongs to the column d and not to the plain owner. That alone changes how the
    // list is treated.
    ASSERT_TRUE(d->connectWithName(inColumn, "Other column"));
    auto columnPopUp = std::make_shared<KRColumnSelectorMenu>();
    columnPopUp->addItemWithTitle("None");
    inColumn->setPopUpMenu(columnPopUp);
    EXPECT_EQ(linger(*inColumn, *columnPopUp, "x"), nullptr);
    // The list hasn't moved: scrolling it while a column's own settings are being used could carry
    // those settings out of sight.
    EXPECT_EQ(list.scroll->contentView()->bounds().y, 0);
    EXPECT_EQ(linger(*inColumn, *columnPopUp, "G"), g->imageView().get());
    inColumn->setSelectedColumn(inner.get());
    EXPECT_EQ(linger(*inColumn, *columnPopUp, "inner"), nullptr);  // its group is not looked for

    // A column list in no window (the document does not show it): no arrow.
    list.scroll->setWindow(nullptr);
    // The rows are still in place and G would be in sight, so the window is what decides here.
    EXPECT_EQ(linger(*sel, *popUp, "G"), nullptr);
    // inColumn is connected to d, which lives in the fixture. Its pop-up is local, so the two are
    // parted before the test ends.
    inColumn->disconnectUI();
}
