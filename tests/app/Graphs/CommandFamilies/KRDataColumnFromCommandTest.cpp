/*
 * Checks a table column that takes its cells from a named column offered by a drawing command. The
 * fixture holds a document with one graph, a points command whose mask can be read, and a fake
 * command with an answer for each form. A test adds a column to the table, selects a command and a
 * property name on it, reads the cells, then changes the command or its inputs and reads again.
 * Because the column keeps what it has read, a test that changes the fake's numbers has to
 * announce it with thisControllerChanged(). Further tests cover loops, stored references, undo and
 * pasting.
 */
#include "app/Model/Columns/Computed/KRDataColumnFromCommand.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include <cmath>
#include <map>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

using Cells = std::vector<std::optional<double>>;

// A command offering one column of every form by name; "Hidden" is answered but not listed.
class OfferingCommand : public DataDrawingCommand {
public:
    std::string className() const override { return "OfferingCommand"; }
    std::string type() const override { return "Offering"; }
    std::vector<std::string> columnNamesExtractedFromCommand() override { return names; }
    // Names the answer does not know get the default info too, so info alone cannot tell a missing
    // column from a number column; only the answer in derivedColumnWithName does.
    KRDerivedColumn::Info derivedColumnInfoForName(const std::string& name) override {
        KRDerivedColumn::Info info;
        if (name == "Texts" || name == "Unique") info.type = "String";
        info.isDate = name == "Dates";
        return info;
    }
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override {
        // Counted before the name is looked at, so requests that end in no answer count as well.
        // The caching test compares this number before and after its reads.
        ++asked;
        KRDerivedColumn r;
        if (name == "Numbers" || name == "Dates" || name == "Hidden") {
            r.values = krcol::numbersFrom(values);
            // The length is passed because the bytes hold a zero: built from the literal alone,
            // the string would end after the first byte. With 1.5, 2, 3 the bytes 1, 0, 1 show
            // 1.5, an empty row and 3.
            r.mask = krcol::bytesFrom(std::string("\1\0\1", 3));
        } else if (name == "No Mask") {
            r.values = krcol::numbersFrom({1, 2});
        } else if (name == "Short Mask") {
            r.values = krcol::numbersFrom({1, 2, 3});
            // One byte for three numbers: row 0 is shown, while rows 1 and 2 have no byte of their
            // own.
            r.mask = krcol::bytesFrom(std::string("\1", 1));
        } else if (name == "Texts") {
            r.strings = std::vector<std::string>{"a", "", "c"};
        } else if (name == "Unique") {
            r.uniqueStrings = std::vector<std::string>{"low", "high"};
            // Each entry is an index into the list above: 1 gives "high", 0 gives "low", and 7 and
            // -1 lie outside it on either side.
            r.stringReferences = krcol::offsetsFrom({1, 0, 7, -1, 1});
        } else if (name == "Loop") {
            // A loop has its own answer, distinct from no answer: both leave the column without
            // rows, but only this one marks it circular.
            return KRDerivedColumn::circularAnswer();
        } else {
            return std::nullopt;
        }
        return r;
    }
    // Positions matter: the extraction test picks by index, where 0 is "Numbers", 1 the empty name
    // that acts as a separator and 2 "Dates". "Gone" is listed here although derivedColumnWithName
    // has no answer for it.
    std::vector<std::string> names{"Numbers", "", "Dates", "No Mask", "Short Mask", "Texts", "Unique", "Loop", "Gone"};
    std::vector<double> values{1.5, 2, 3};
    int asked = 0;
};

class Document : public points_test::PointsDocument {
public:
    int64_t numberOfGraphs() const override { return int64_t(graphs.size()); }
};

struct FromCommand : ::testing::Test {
    // State shared by the whole process is reset before a graph or command exists, and the run
    // loop is drained so that work queued by an earlier test does not run in the middle of this
    // one.
    FromCommand() {
        app_test::clearMessages();
        KRComputedColumns::registerKinds();
        KRDependencyBase::resetForTesting();
        KRDependencyBase::setShouldExpectChanges(true);
        platform::RunLoop::main().drain();
        graph = doc.addGraph();
        points = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get());
        graph->appendCommand(points);
        offering = DataDrawingCommand::createNewFor<OfferingCommand>(graph.get());
        graph->appendCommand(offering);
    }
    // The destructor's body runs before the members are destroyed, so work still queued finds the
    // document and its commands alive.
    ~FromCommand() override { platform::RunLoop::main().drain(); }

    std::shared_ptr<KRDataColumnSpecified> numbers(const std::string& name, const std::vector<std::string>& cells) {
        auto c = KRDataColumnSpecified::createFromListForDocument(cells, &doc);
        c->setName(name);
        doc.dataTable.addDataColumnAtLocation(c, doc.dataTable.numberOfColumns());
        return c;
    }
    // Starts with no command chosen. The column is put into the table first and the test selects a
    // command afterwards.
    std::shared_ptr<KRDataColumnFromCommand> column(const std::string& name) {
        auto c = KRDataColumnFromCommand::createEmptyFor(&doc);
        c->setName(name);
        doc.dataTable.addDataColumnAtLocation(c, doc.dataTable.numberOfColumns());
        return c;
    }
    // The result is dereferenced unchecked, so the column must already be in the table.
    int64_t at(AmbrelColumn& c) { return *doc.dataTable.locationOfColumn(&c); }
    // The points command plots x and is masked by m.
    void maskPoints(AmbrelColumn& x, AmbrelColumn& m) {
        // The cast is to a reference: if "X" were not a column selector it would throw and fail
        // the test instead of going on with a null pointer. Selections are given as table
        // locations, so both columns must have been added before.
        dynamic_cast<KRColumnSelectorController&>(*points->objectWithName("X")).setSelectionRecordUndo(at(x), false);
        points->mask()->maskColumn().setSelectionRecordUndo(at(m), false);
        points->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    }
    // An empty row becomes nullopt, so one comparison checks the number of rows, the values and
    // which rows are masked.
    static Cells cells(AmbrelColumn& c) {
        Cells out;
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.valueAtRow(i));
        return out;
    }
    // A row that gives no string at all shows as "?", which keeps it apart from a row whose string
    // is empty.
    static std::vector<std::string> texts(AmbrelColumn& c) {
        std::vector<std::string> out;
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.stringVersionForRow(i).value_or("?"));
        return out;
    }

    // Declared first and therefore destroyed last, after the fixture's own pointers to the graph
    // and commands are released.
    Document doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph;
    std::shared_ptr<KRPointsCommand> points;
    std::shared_ptr<OfferingCommand> offering;
};

TEST_F(FromCommand, ReadsThePointsMaskAndFollowsTheCommandsInputs) {
    auto x = numbers("x", {"1", "2", "3", "4"});
    auto m = numbers("m", {"1", "0", "1", "1"});
    maskPoints(*x, *m);
    auto c = column("in");
    c->selectCommandProperty(points.get(), "Mask");
    EXPECT_EQ(c->command(), points.get());
    EXPECT_EQ(cells(*c), (Cells{1, 0, 1, 1}));
    EXPECT_FALSE(c->isCircular());
    EXPECT_TRUE(c->isNumberColumn());

    // An edit of the mask's input column reaches the column through the command.
    doc.dataTable.performDataTableSync();
    // Taken after the sync above, so that changes still pending from the setup do not account for
    // the difference checked after the edit.
    const int64_t before = c->serialNumber();
    // Rows count from 0, so this is the fourth flag: 1, 0, 1, 1 becomes 1, 0, 1, 0.
    ASSERT_TRUE(doc.dataTable.changeFromDataTableStringColumnRow("0", m.get(), 3));
    EXPECT_NE(c->serialNumber(), before);
    EXPECT_EQ(cells(*c), (Cells{1, 0, 1, 0}));
    // So does a longer x column: the mask covers the rows the command counts.
    ASSERT_TRUE(doc.dataTable.changeFromDataTableStringColumnRow("5", x.get(), 5));
    // Writing row 5 of a column with rows 0 to 3 makes x six rows long. The mask column still has
    // four, so the size 6 can only come from x.
    EXPECT_EQ(cells(*c).size(), 6u);

    // Without a mask the command offers nothing: the column empties.
    points->mask()->maskColumn().setSelectionRecordUndo(-1, false);
    // Location -1 leaves the mask without a column. Only the rows of the reading column go; its
    // chosen command stays, and being empty for this reason does not count as circular.
    EXPECT_TRUE(points->columnNamesExtractedFromCommand().empty());
    EXPECT_EQ(c->howManyEntries(), 0);
    EXPECT_FALSE(c->isCircular());
    EXPECT_EQ(c->command(), points.get());
}

TEST_F(FromCommand, TakesEachFormOfAnOfferedColumn) {
    struct Case {
        const char* name;
        bool text, date;
        // The text of each row. An empty list means no rows at all, which differs from a list of
        // empty strings, where the rows exist without a value.
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"Numbers", false, false, {"1.5", "", "3"}},
        {"No Mask", false, false, {"", ""}},          // a missing mask: every row empty
        {"Short Mask", false, false, {"1", "", ""}},  // rows past the mask: empty
        {"Texts", true, false, {"a", "", "c"}},
        {"Unique", true, false, {"high", "low", "", "", "high"}},  // references outside the list: empty
        {"Loop", false, false, {}},
        {"Gone", false, false, {}},    // listed, but no answer
        {"Hidden", false, false, {}},  // answered, but not listed
        {"", false, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = column(std::string("c ") + k.name);
        c->selectCommandProperty(offering.get(), k.name);
        EXPECT_EQ(c->isStringColumn(), k.text);
        EXPECT_EQ(c->isDateColumn(), k.date);
        EXPECT_EQ(texts(*c), k.shown);
        // "Gone", "Hidden" and the empty name have no rows either, but must not be reported as
        // loops.
        EXPECT_EQ(c->isCircular(), std::string(k.name) == "Loop");
        if (k.text) {
            EXPECT_EQ(c->valueAtRow(0), std::nullopt);
        }
    }
    // A date column shows its numbers as dates; the values stay numbers.
    auto d = column("d");
    d->selectCommandProperty(offering.get(), "Dates");
    EXPECT_TRUE(d->isDateColumn());
    EXPECT_EQ(cells(*d), (Cells{1.5, std::nullopt, 3}));
    // 86400 seconds times 365 days is one common year after the start of 1970, hence 1971-01-01
    // below. Row 0 is used because the mask hides row 1.
    offering->values = {86400 * 365.0, 0, 0};
    offering->thisControllerChanged();
    EXPECT_EQ(d->stringVersionForRow(0), "1971-01-01 00:00:00");
}

TEST_F(FromCommand, ReadsOnceUntilTheCommandChanges) {
    auto c = column("c");
    c->selectCommandProperty(offering.get(), "Numbers");
    // The result is dropped on purpose: this first read makes the column ask the command, so the
    // count taken next already includes it.
    cells(*c);
    const int asked = offering->asked;
    cells(*c);
    c->howManyEntries();
    EXPECT_EQ(offering->asked, asked);
    offering->values = {7, 8, 9};
    offering->thisControllerChanged();
    EXPECT_EQ(cells(*c), (Cells{7, std::nullopt, 9}));
    // One request serves the whole reread of three rows and their count.
    EXPECT_EQ(offering->asked, asked + 1);
}

TEST_F(FromCommand, OffersCommandsOfEveryGraphThatOfferColumnsAndRefusesLoops) {
    auto x = numbers("x", {"1", "2", "3"});
    auto other = doc.addGraph();
    auto elsewhere = DataDrawingCommand::createNewFor<OfferingCommand>(other.get());
    other->appendCommand(elsewhere);
    auto c = column("c");
    KRDrawingCommandSelector& s = *c->commandSelector();
    // The points command offers nothing without a mask.
    EXPECT_EQ(s.offeredCommands(), (std::vector<KRCommandLink*>{offering.get(), elsewhere.get()}));

    // A points command masked by this very column would read itself.
    maskPoints(*x, *c);
    // The points command now has a column to offer, so its absence from the offered list below is
    // due to the loop alone.
    EXPECT_FALSE(points->columnNamesExtractedFromCommand().empty());
    // Being allowed and being circular are separate answers: the command passes the first check,
    // and only the second keeps it out of the list.
    EXPECT_TRUE(s.allowCommand(points.get()));
    EXPECT_TRUE(s.wouldBeCircular(points.get()));
    EXPECT_EQ(s.offeredCommands(), (std::vector<KRCommandLink*>{offering.get(), elsewhere.get()}));
    // A menu tag is the command's serial number. A refused choice returns false and leaves the
    // column without a command.
    EXPECT_FALSE(s.selectCommandWithTag(points->serialNumber()));
    EXPECT_EQ(c->command(), nullptr);

    // A menu choice in another graph: one undo step.
    EXPECT_TRUE(s.selectCommandWithTag(elsewhere->serialNumber()));
    EXPECT_EQ(c->command(), elsewhere.get());
    doc.undo.undo();
    EXPECT_EQ(c->command(), nullptr);
    doc.readOnly = true;
    EXPECT_FALSE(s.selectCommandWithTag(elsewhere->serialNumber()));
    doc.readOnly = false;

    // A loop made anyway (a stored reference is not checked) leaves the column
    // empty and marked, and the command's mask finds no rows in it.
    c->selectCommandProperty(points.get(), "Mask");
    EXPECT_TRUE(c->isCircular());
    EXPECT_EQ(c->howManyEntries(), 0);
    // The command still gets an answer although its mask column reads from it: the column breaks
    // the cycle by having no rows.
    EXPECT_TRUE(points->derivedColumnWithName("Mask").has_value());
}

TEST_F(FromCommand, RoundTripsThroughItsPropertyList) {
    auto other = doc.addGraph();
    auto elsewhere = DataDrawingCommand::createNewFor<OfferingCommand>(other.get());
    other->appendCommand(elsewhere);
    auto c = column("c");
    c->selectCommandProperty(elsewhere.get(), "Texts");
    const platform::PropertyList saved = c->propertyListDescription(nullptr);
    ASSERT_NE(saved.get("Command"), nullptr);
    EXPECT_EQ(saved.get("Type")->asString(), "From Command");
    EXPECT_EQ(saved.get("Property")->asString(), "Texts");
    // Places count from 0: graph 1 is the one added in this test, after the fixture's graph 0, and
    // command 0 is the first in it. The reference holds no serial number.
    EXPECT_EQ(saved.get("Command")->get("Graph")->asInteger(), 1);
    EXPECT_EQ(saved.get("Command")->get("Command")->asInteger(), 0);
    EXPECT_EQ(saved.get("Command")->get("Serial Number"), nullptr);

    // A setting this program does not read is written back as it came.
    platform::PropertyList stored = saved;
    stored.set("Later Setting", platform::PropertyList::integer(7));
    auto back = KRColumnRegistry::shared().create("From Command", &doc, true);
    ASSERT_EQ(back->type(), "From Command");
    back->setFromPropertyList(stored);
    back->setName("back");
    doc.dataTable.addDataColumnAtLocation(back, doc.dataTable.numberOfColumns());
    doc.dataTable.performUpdateColumnExpressions();
    auto* read = dynamic_cast<KRDataColumnFromCommand*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->command(), elsewhere.get());
    EXPECT_EQ(texts(*read), (std::vector<std::string>{"a", "", "c"}));
    platform::PropertyList again = read->propertyListDescription(nullptr);
    // The copy was renamed before it joined the table, so the saved name is put back; after that
    // the two lists must be equal in full, the unread setting included.
    again.set("Name", *saved.get("Name"));
    EXPECT_EQ(again, stored);
}

TEST_F(FromCommand, AReferenceReadBeforeTheGraphsWaitsForThem) {
    // The table is read before the graphs: a column naming the second graph
    // finds nothing yet, keeps its reference and binds once the graph is there.
    Document later;
    auto c = KRDataColumnFromCommand::createEmptyFor(&later);
    platform::PropertyList saved = c->propertyListDescription(nullptr);
    platform::PropertyList reference = platform::PropertyList::dictionary();
    reference.set("Graph", platform::PropertyList::integer(1));
    reference.set("Command", platform::PropertyList::integer(0));
    saved.set("Command", reference);
    saved.set("Property", platform::PropertyList::string("Numbers"));
    c->setFromPropertyList(saved);
    later.dataTable.addDataColumnAtLocation(c, later.dataTable.numberOfColumns());
    EXPECT_EQ(c->command(), nullptr);
    EXPECT_EQ(c->howManyEntries(), 0);
    // Writing the column while its command cannot be found gives back the stored reference, so
    // saving at this moment does not lose it.
    EXPECT_EQ(*c->propertyListDescription(nullptr).get("Command"), reference);

    // Takes place 0, so that the next graph gets place 1, the one the reference names.
    auto first = later.addGraph();
    auto second = later.addGraph();
    auto command = DataDrawingCommand::createNewFor<OfferingCommand>(second.get());
    second->appendCommand(command);
    later.dataTable.updateColumnExpressions();
    later.dataTable.performUpdateColumnExpressions();
    EXPECT_EQ(c->command(), command.get());
    EXPECT_EQ(cells(*c), (Cells{1.5, std::nullopt, 3}));
    // This document ends with the test body, before the fixture drains the run loop, so the table
    // and the column are detached from it first.
    later.dataTable.setDocument(nullptr);
    c->setDocument(nullptr);
}

TEST_F(FromCommand, ExtractAsColumnAppendsAReadingColumnInOneUndoStep) {
    const int64_t columns = doc.dataTable.numberOfColumns();
    // A separator, an index outside the list and a read-only document do nothing.
    EXPECT_EQ(offering->contextMenuExtractColumn(1), nullptr);
    EXPECT_EQ(offering->contextMenuExtractColumn(99), nullptr);
    doc.readOnly = true;
    // Index 0 was a valid choice, so the refusal here comes from the read-only document alone.
    EXPECT_EQ(offering->contextMenuExtractColumn(0), nullptr);
    doc.readOnly = false;
    EXPECT_EQ(doc.dataTable.numberOfColumns(), columns);

    AmbrelColumn* made = offering->contextMenuExtractColumn(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(doc.dataTable.numberOfColumns(), columns + 1);
    EXPECT_EQ(made->type(), "From Command");
    EXPECT_EQ(made->name(), "Dates");
    EXPECT_TRUE(made->isDateColumn());
    // The masked second row still counts as a row.
    EXPECT_EQ(made->howManyEntries(), 3);
    doc.undo.undo();
    EXPECT_EQ(doc.dataTable.numberOfColumns(), columns);
}

TEST_F(FromCommand, PutBackByUndoOrPastedItReadsItsCommand) {
    auto c = column("n");
    c->selectCommandProperty(offering.get(), "Numbers");
    const Cells numbers{1.5, std::nullopt, 3};
    EXPECT_EQ(cells(*c), numbers);
    doc.dataTable.removeColumnNumber(at(*c));
    doc.undo.undo();
    EXPECT_EQ(c->command(), offering.get());
    EXPECT_EQ(cells(*c), numbers);

    // A pasted copy reads the same command, also once its paste was undone and redone.
    DataDocumentTable::copyColumnsToClipboardWhichRows({c.get()}, std::nullopt);
    auto data = platform::Pasteboard::generalPasteboard()->dataForType(DataDocumentTable::kColumnDataType);
    ASSERT_TRUE(data);
    // The number of columns before the paste is also the location where the pasted column lands,
    // since it is inserted at the end.
    const int64_t end = doc.dataTable.numberOfColumns();
    ASSERT_TRUE(doc.dataTable.insertColumnsFromColumnDataAt(*data, end));
    auto* pasted = dynamic_cast<KRDataColumnFromCommand*>(doc.dataTable.columnNumber(end));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->command(), offering.get());
    doc.undo.undo();
    EXPECT_EQ(doc.dataTable.numberOfColumns(), end);
    doc.undo.redo();
    // Redo brings back the same column object rather than a new copy. Until this check passes, the
    // raw pointer is not followed again after the undo.
    EXPECT_EQ(doc.dataTable.columnNumber(end), pasted);
    EXPECT_EQ(pasted->command(), offering.get());

    // Both follow the command.
    offering->values = {7, 8, 9};
    offering->thisControllerChanged();
    EXPECT_EQ(cells(*c), (Cells{7, std::nullopt, 9}));
    EXPECT_EQ(cells(*pasted), (Cells{7, std::nullopt, 9}));
}

}  // namespace
