// Token references: identities kept beside positions, the forms written to
// documents and copy lists, resolution after reading or pasting, supplier
// links, and the reactions to commands and columns moving, going or being
// renamed.
#include <gtest/gtest.h>

#include "tests/app/Settings/InputControllers/TokenTestSupport.h"

using namespace token_test;
using app_test::received;
using KRTokens::integer;

namespace {

// Four Plot commands whose "Legend" is their own name, so a rendered text shows at once which
// command a token found. A sits at position 0 and D at position 3, and their serial numbers run
// from 101 to 104 in the same order.
struct References : GraphFixture {
    References() {
        for (const char* name : {"A", "B", "C", "D"}) {
            auto c = command("Plot", name);
            c->values["Legend"] = text(name);
            c->labelNames = {"Legend"};
        }
        setList(commands);
    }
    // Names a command by position alone, with no "Serial Number". The input has to add the
    // identity itself, either in setTokens or when it resolves what was read.
    platform::PropertyList legendOf(int64_t n) { return token({{"Label", text("Legend")}, {"Command Number", platform::PropertyList::integer(n)}}); }
    // The null test comes first, since suppliers() gives a pointer and the helper is also used on
    // inputs that should have no link yet.
    static bool linked(KRDependencyBase& input, KRDependencyBase& supplier) {
        return input.suppliers() && input.suppliers()->contains(&supplier);
    }
};

// A text-expression column owning a token input.
class TextColumn : public app_test::TestOwner, public KRColumnLink {
public:
    explicit TextColumn(ColumnTable& table) : table_(table) {}
    std::string name() const override { return "Text"; }
    int64_t columnSerialNumber() const override { return 500; }
    // Adds one question to those the test owner already answers. The column lookup below goes by
    // serial number, which is how a column token finds its column after the table has changed.
    bool answers(KROwnerQuestion q) const override {
        return q == KROwnerQuestion::ColumnForSerialNumber || app_test::TestOwner::answers(q);
    }
    KRColumnLink* columnForSerialNumber(int64_t serial) override { return table_.columnWithSerialNumber(serial); }

private:
    ColumnTable& table_;
};

}  // namespace

TEST_F(References, CopiesKeepIdentitiesAndLinkTheNamedCommands) {
    auto input = tokens(commands[0], "");
    // Neither token has an identity here. Position 0 is the owner's own command and position 2 is
    // C, so one call covers both the inside and the outside form.
    input->setTokens({legendOf(0), text(" vs "), legendOf(2)});
    const auto& list = input->tokensToReturn();
    EXPECT_EQ(list[0], token({{"Label", text("Legend")}, {"Command Number", platform::PropertyList::integer(0)},
                               {"Inside the command", text("YES")}, {"Serial Number", platform::PropertyList::integer(101)}}));
    // Position 2 is the third command, made with serial number 103.
    EXPECT_EQ(integer(list[2], "Serial Number"), 103);
    EXPECT_FALSE(list[2].contains("Inside the command"));
    EXPECT_TRUE(linked(*input, *commands[2]));
    EXPECT_FALSE(linked(*input, *commands[0]));  // the owner itself is no supplier
    EXPECT_EQ(input->stringValue(), "A vs C");
}

TEST_F(References, DocumentsDropIdentitiesCopyListsKeepThem) {
    auto input = tokens(commands[3], "");
    input->setTokens({legendOf(3), legendOf(1), legendOf(2),
                      token({{"Column", platform::PropertyList::integer(2)}, {"Column Serial", platform::PropertyList::integer(7)}})});
    // An empty context asks for the form written to documents. Positions survive and identities
    // go, so a reopened document has only the position to resolve by.
    platform::PropertyList saved = input->propertyList(platform::PropertyList());
    for (const auto& t : saved.asArray()) {
        EXPECT_FALSE(t.contains("Serial Number"));
        EXPECT_FALSE(t.contains("Column Serial"));
    }
    EXPECT_EQ(integer(saved.asArray()[1], "Command Number"), 1);

    // Copying commands at list positions 2 and 4 (B and D): D's tokens name B by its place in the copy list.
    VQDraggableViewsController::CopyingScope copying(graph->commandController(), {2, 4});
    // The scope counts list positions from 1, so 2 and 4 are the commands at indexes 1 and 3. It
    // must still be open here, because the copy form is worked out from what is being copied at
    // that moment.
    platform::PropertyList copied = input->propertyList(KRTokenInputController::copyContext());
    const auto& c = copied.asArray();
    // The token for the owner's own command travels without position or identity. "Inside the
    // command" is enough, whichever command it is pasted into.
    EXPECT_EQ(c[0], token({{"Label", text("Legend")}, {"Inside the command", text("YES")}}));
    // B is the first of the two copied commands, so its place in the copy list is 0, although its
    // position in the document is 1.
    EXPECT_EQ(integer(c[1], "Location in Copy list"), 0);
    EXPECT_EQ(integer(c[1], "Serial Number"), 102);
    EXPECT_FALSE(c[2].contains("Location in Copy list"));  // C is not being copied
    EXPECT_EQ(integer(c[3], "Column Serial"), 7);
}

TEST_F(References, ReopenedDocumentsResolveByPositionAndFollowMoves) {
    auto input = std::make_shared<KRTokenInputController>();
    commands[0]->connectWithName(input, "Legend");
    // Reading only stores the tokens. The commands a position points at may not be there yet while
    // a document is read, so the links wait for establishDependencyConnections().
    input->setFromPropertyList(platform::PropertyList::array({text("see "), legendOf(3)}));
    EXPECT_FALSE(linked(*input, *commands[3]));  // not resolved while reading
    input->establishDependencyConnections();
    EXPECT_EQ(integer(input->tokensToReturn()[1], "Serial Number"), 104);
    EXPECT_TRUE(linked(*input, *commands[3]));
    EXPECT_EQ(input->stringValue(), "see D");

    // D moves from index 3 to index 1. Its serial number 104, filled in by the resolution above,
    // is what lets the token follow it. The old position 3 now belongs to C, so a lookup by
    // position would give "see C".
    setList({commands[0], commands[3], commands[1], commands[2]});
    input->drawingCommandsWereReordered();
    EXPECT_EQ(integer(input->tokensToReturn()[1], "Command Number"), 1);
    EXPECT_TRUE(linked(*input, *commands[3]));
    EXPECT_EQ(input->stringValue(), "see D");
}

TEST_F(References, ResolutionRefusesWhatNoLongerFits) {
    // Lets B accept the label under its former name. The first token below is stored with "Old
    // Legend" and must come back rewritten as "Legend".
    commands[1]->renamed["Old Legend"] = "Legend";
    auto group = command("Group", "G");
    // Turns the command into a group marker, which sits in the command list at index 2 but has no
    // label values to offer.
    group->collapser = 1;
    setList({commands[0], commands[1], group});
    auto input = std::make_shared<KRTokenInputController>();
    commands[0]->connectWithName(input, "Legend");
    // Four tokens for four outcomes: a renamed label, a position past the end of a list of three,
    // the owner's own command without a position, and the group marker.
    input->setFromPropertyList(platform::PropertyList::array(
        {token({{"Label", text("Old Legend")}, {"Command Number", platform::PropertyList::integer(1)}}), legendOf(9),
         token({{"Label", text("Legend")}, {"Inside the command", text("YES")}}), legendOf(2)}));
    input->establishDependencyConnections();
    const auto& list = input->tokensToReturn();
    EXPECT_EQ(list[0], token({{"Label", text("Legend")}, {"Command Number", platform::PropertyList::integer(1)},
                              {"Serial Number", platform::PropertyList::integer(102)}}));
    // A reference that can't be resolved stays in the list with Command Number -1, so the text
    // keeps its place and shows "?" there.
    EXPECT_EQ(integer(list[1], "Command Number"), -1);
    EXPECT_EQ(integer(list[2], "Command Number"), 0);
    EXPECT_EQ(integer(list[3], "Command Number"), -1);  // a group marker is no label's command
    EXPECT_TRUE(received("Token field is trying to connect to group."));
    // One character for each token in order: B under its new label name, the lost position 9, the
    // owner A, and the refused group.
    EXPECT_EQ(input->stringValue(), "B?A?");
}

TEST_F(References, RemovingTheNamedCommandCanBeUndone) {
    auto input = tokens(commands[0], "");
    input->setObjectValueRecordUndo({text("vs "), legendOf(2)}, false);
    doc.startingAnUndoStream();
    // The notice goes out while C is still in the list, and the list is shortened only afterwards.
    // Both happen inside the undo stream, so what the input records on losing its reference
    // belongs to the single step counted below.
    doc.send(KRDocumentNotice::RemovingDrawingCommand,
             [&](KRDocumentListener& l) { l.removingDrawingCommand(*commands[2]); });
    setList({commands[0], commands[1], commands[3]});
    doc.endingAnUndoStream();
    EXPECT_EQ(input->stringValue(), "vs ?");
    EXPECT_EQ(doc.undo.undoCount(), 1u);

    // C goes back into the list before the undo runs, because the restored token names it again
    // and the supplier link needs the command to be there.
    setList({commands[0], commands[1], commands[2], commands[3]});
    doc.undo.undo();
    EXPECT_EQ(input->stringValue(), "vs C");
    EXPECT_TRUE(linked(*input, *commands[2]));
}

TEST_F(References, PastedCommandsNameEachOtherNotTheirOriginals) {
    // B's legend names A; A and B are copied and pasted after D.
    auto input = tokens(commands[1], "");
    input->setTokens({legendOf(0), text("/"), legendOf(1)});
    platform::PropertyList copied;
    {
        // Positions count from 1, so this copies A and B. A's token gets place 0 in the copy list
        // and B's own token stays "Inside the command".
        VQDraggableViewsController::CopyingScope copying(graph->commandController(), {1, 2});
        copied = input->propertyList(KRTokenInputController::copyContext());
    }
    auto a2 = command("Plot", "A2");
    auto b2 = command("Plot", "B2");
    a2->values["Legend"] = text("A2");
    b2->values["Legend"] = text("B2");
    // The pasted commands stand at indexes 4 and 5, which are positions 5 and 6 in the adding
    // scope below.
    setList({commands[0], commands[1], commands[2], commands[3], a2, b2});
    auto pasted = std::make_shared<KRTokenInputController>();
    b2->connectWithName(pasted, "Legend");
    pasted->setFromPropertyList(copied);
    {
        // Both scopes must be open while the pasted tokens resolve. The token's place in the copy
        // list, 0, selects the first added position, 5, which is index 4 and therefore A2.
        VQDraggableViewsController::CopyingScope copying(graph->commandController(), {1, 2});
        VQDraggableViewsController::AddingScope adding(graph->commandController(), {5, 6});
        pasted->establishDependencyConnections();
    }
    // The copied token also carries A's serial number 101. Had that identity decided, the text
    // would read "A/B2" and the pasted legend would hang on the original command.
    EXPECT_EQ(pasted->stringValue(), "A2/B2");
    EXPECT_EQ(integer(pasted->tokensToReturn()[0], "Command Number"), 4);
    EXPECT_TRUE(linked(*pasted, *a2));
    EXPECT_FALSE(linked(*pasted, *commands[0]));
}

TEST_F(References, DocumentListenersComeAndGoWithTheDocument) {
    // The document has no variable called "speed" yet, so the input starts with a reference it
    // can't link.
    auto input = tokens(commands[0], "<Parameter>speed</Parameter>");
    for (auto notice : {KRDocumentNotice::RemovingDrawingCommand, KRDocumentNotice::ColumnsWereReordered,
                        KRDocumentNotice::UpdateAllColumnMenus, KRDocumentNotice::ColumnsWillBeRemoved,
                        KRDocumentNotice::CheckIfLabelChanged, KRDocumentNotice::UpdateContentThatNeedsComputation})
        EXPECT_EQ(doc.listenerCount(notice), 1u);
    // Adding the variable is enough to link it. No method of the input is called in between, so
    // the link comes from the input listening to the document.
    auto speed = doc.addNumber("speed", 3);
    EXPECT_TRUE(linked(*input, *speed));
    // Leaving the document takes the listeners off again, the one for the parameter list included,
    // and drops the input's content.
    input->setDocument(nullptr);
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::CheckIfLabelChanged), 0u);
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::ParameterListChanged), 0u);
    EXPECT_EQ(input->usedInside(), nullptr);
}

TEST_F(References, ChangedLabelsAreBroadcastOnlyWhenTheTextChanges) {
    auto input = tokens(commands[0], "<Label>Legend</Label>");
    EXPECT_EQ(input->stringValue(), "A");
    // Taken after the first rendering, so that only broadcasts caused by the notices below are
    // counted.
    int changes = commands[0]->changes;
    // The first notice only marks the label as possibly out of date. The second one renders again,
    // compares, and tells the owner if the text differs. Sending the second without the first
    // would not show the two stages apart.
    doc.send(KRDocumentNotice::CheckIfLabelChanged, [](KRDocumentListener& l) { l.checkIfLabelChanged(); });
    EXPECT_TRUE(input->labelMightBeOutOfDate());
    doc.send(KRDocumentNotice::UpdateContentThatNeedsComputation,
             [](KRDocumentListener& l) { l.updateContentThatNeedsComputation(); });
    EXPECT_EQ(commands[0]->changes, changes);  // same text
    commands[0]->values["Legend"] = text("A!");
    doc.send(KRDocumentNotice::CheckIfLabelChanged, [](KRDocumentListener& l) { l.checkIfLabelChanged(); });
    doc.send(KRDocumentNotice::UpdateContentThatNeedsComputation,
             [](KRDocumentListener& l) { l.updateContentThatNeedsComputation(); });
    EXPECT_EQ(commands[0]->changes, changes + 1);
    EXPECT_FALSE(input->labelMightBeOutOfDate());
}

TEST_F(References, TextColumnTokensFollowTheTable) {
    ColumnTable& table = doc.columns;
    // Positions count from 0: Row is 0 with serial 1, Name is 1 with serial 11, Mass is 2 with
    // serial 12.
    table.add("Row", 1);
    auto name = table.add("Name", 11, TestColumn::Kind::Text);
    table.add("Mass", 12);
    auto column = std::make_shared<TextColumn>(table);
    column->setDocument(&doc);
    auto input = std::make_shared<KRTokenInputController>();
    column->connectWithName(input, "Expression");
    // Two stored forms, a column given by its name and one given by its position. Resolution
    // brings both to position, name and serial number.
    input->setFromPropertyList(platform::PropertyList::array(
        {token({{"Column", text("Mass")}, {"Label", text("Mass")}}), text(" "),
         token({{"Column", platform::PropertyList::integer(1)}, {"Column Name", text("Name")}})}));
    input->establishDependencyConnections();
    const auto& list = input->tokensToReturn();
    EXPECT_EQ(list[0], token({{"Column", platform::PropertyList::integer(2)}, {"Column Name", text("Mass")},
                              {"Column Serial", platform::PropertyList::integer(12)}}));
    EXPECT_EQ(integer(list[2], "Column Serial"), 11);

    // Moving columns follows them; renaming shows the new name.
    std::swap(table.columns[1], table.columns[2]);
    // After the swap Mass is at 1 and Name at 2. The serial numbers 12 and 11 are unchanged, and
    // the input looks up the new positions through them.
    input->columnsWereReordered();
    EXPECT_EQ(integer(input->tokensToReturn()[0], "Column"), 1);
    EXPECT_EQ(integer(input->tokensToReturn()[2], "Column"), 2);
    name->setName("First name");
    input->updateAllColumnMenus();
    EXPECT_EQ(KRTokens::text(input->tokensToReturn()[2], "Column Name"), "First name");

    // A column about to go leaves a mark that renders red; undo brings it back.
    int changes = column->changes;
    doc.startingAnUndoStream();
    // Position 2 is Name since the swap. The table itself is left alone, so the red mark below
    // comes from the changed token and not from a failed lookup.
    input->columnsWillBeRemoved({2});
    doc.endingAnUndoStream();
    EXPECT_EQ(column->changes, changes + 1);
    // Row values are keyed by the column's serial number written as text: numbers under "12",
    // strings under "11".
    platform::PropertyList constants = platform::PropertyList::dictionary(), strings = platform::PropertyList::dictionary();
    constants.set("12", platform::PropertyList::real(2));
    strings.set("11", text("Ann"));
    EXPECT_EQ(KRTokenInputController::computeStringWithTokens(input->tokensToReturn(), &constants, &strings, nullptr,
                                                              column.get(), &doc),
              "2 {\\red ?}");
    doc.undo.undo();
    EXPECT_EQ(KRTokenInputController::computeStringWithTokens(input->tokensToReturn(), &constants, &strings, nullptr,
                                                              column.get(), &doc),
              "2 Ann");

    // A replaced column that a token names is a change of the text.
    changes = column->changes;
    // The column at position 2 is Name, which a token refers to. The owner is told even though no
    // token was edited.
    input->replacedColumnWithColumn(*table.columns[2], *table.columns[1]);
    EXPECT_EQ(column->changes, changes + 1);
    input->setDocument(nullptr);
    column->setDocument(nullptr);
}
