// Editing a token text in its field: the edit and its commit with undo,
// insertion of tokens and typesetter codes at the caret, what the field
// shows of each token, and refused edits.
#include <gtest/gtest.h>

#include "tests/app/Settings/InputControllers/TokenTestSupport.h"

using namespace token_test;
using app_test::received;

namespace {

// plot owns the input and stands at index 0 of the command list, which the display test relies on
// for "Command Number" 0. The input starts as one text, "abcdef", so a caret can stand at
// positions 0 to 6.
struct Field : GraphFixture {
    Field() {
        plot = command("Plot", "Speed");
        setList({plot});
        input = tokens(plot, "abcdef");
        field = std::make_shared<platform::TokenField>();
        input->connectField(field);
    }
    platform::PropertyList label() { return token({{"Label", text("Slope")}}); }
    std::shared_ptr<TestCommand> plot;
    std::shared_ptr<KRTokenInputController> input;
    std::shared_ptr<platform::TokenField> field;
};

}  // namespace

TEST_F(Field, ReturnSelectsLeavingCommitsOnceWithUndo) {
    ASSERT_EQ(field->objectValue(), platform::PropertyList::Array{text("abcdef")});
    field->beginEditing();
    EXPECT_EQ(doc.editing.size(), 1u);
    field->typeText("!");
    field->enter();
    // The typed "!" makes seven characters, and Return selects them all while the edit stays open.
    EXPECT_EQ(field->selectedRange(), (platform::TokenField::Range{0, 7}));
    EXPECT_EQ(input->tokensToReturn(), platform::PropertyList::Array{text("abcdef")});  // Return does not commit
    int changes = plot->changes;
    field->endEditing();
    EXPECT_EQ(input->tokensToReturn(), platform::PropertyList::Array{text("abcdef!")});
    EXPECT_EQ(plot->changes, changes + 1);
    EXPECT_TRUE(doc.editing.empty());
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "String Change");

    field->beginEditing();
    field->endEditing();  // nothing changed: nothing recorded
    EXPECT_EQ(doc.undo.undoCount(), 1u);

    doc.undo.undo();
    EXPECT_EQ(input->tokensToReturn(), platform::PropertyList::Array{text("abcdef")});
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("abcdef")});
}

TEST_F(Field, TokensGoAtTheCaretOrReplaceTheSelection) {
    // Positions count characters and whole tokens alike. {2, 2} covers "cd", so the token takes
    // its place between "ab" and "ef". With the caret at either end of the text, no empty text
    // element may be left beside the token.
    struct Case {
        platform::TokenField::Range selection;
        platform::PropertyList::Array expected;
    } cases[] = {
        {{3, 0}, {text("abc"), label(), text("def")}},
        {{2, 2}, {text("ab"), label(), text("ef")}},
        {{0, 0}, {label(), text("abcdef")}},
        {{6, 0}, {text("abcdef"), label()}},
    };
    for (const auto& c : cases) {
        // Each round resets the field, and abortEditing() at its end drops the insertion, so the
        // input still holds "abcdef" for the next one.
        field->setObjectValue({text("abcdef")});
        field->beginEditing();
        field->setSelectedRange(c.selection);
        input->insertTokenWithActionName(label(), std::nullopt);
        EXPECT_EQ(field->objectValue(), c.expected);
        // The caret lands one past the old start, because the inserted token takes up a single
        // position however long its label is.
        EXPECT_EQ(field->selectedRange(), (platform::TokenField::Range{c.selection.location + 1, 0}));
        EXPECT_EQ(input->tokensToReturn(), platform::PropertyList::Array{text("abcdef")});  // until the edit is committed
        field->abortEditing();
    }
    // A selected token is replaced by the new one.
    platform::PropertyList other = token({{"Label", text("Other")}});
    field->setObjectValue({text("ab"), other, text("cd")});
    field->beginEditing();
    // "ab" fills positions 0 and 1 and the old token is at 2, so {2, 1} selects just that token.
    field->setSelectedRange({2, 1});
    input->insertTokenWithActionName(label(), std::nullopt);
    EXPECT_EQ(field->objectValue(), (platform::PropertyList::Array{text("ab"), label(), text("cd")}));
    field->endEditing();
    EXPECT_EQ(input->tokensToReturn(), (platform::PropertyList::Array{text("ab"), label(), text("cd")}));
}

// The display's field edits by positions (a token counts one): text typed
// before, between and after tokens, a token taken by Backspace, a range
// across a token typed over. Leaving commits each as one "String Change"
// that Ctrl+Z takes back whole.
TEST_F(Field, EditsAtPositionsAroundTokensCommitOnceAndUndoWhole) {
    const platform::PropertyList other = token({{"Label", text("Other")}});
    // Here a and b lie at 0 and 1, Slope at 2, c and d at 3 and 4, Other at 5, and 6 is the end.
    // {1, 3} therefore takes b, Slope and c and leaves "a-d". When the token between two texts
    // goes, they must join into one element: "ab" and "cd" become "abcd".
    const platform::PropertyList::Array start = {text("ab"), label(), text("cd"), other};
    struct Case {
        const char* name;
        platform::TokenField::Range range;
        const char* typed;  // none: the range deleted
        platform::PropertyList::Array expected;
    };
    const std::vector<Case> cases = {
        {"before the first token", {0, 0}, "x", {text("xab"), label(), text("cd"), other}},
        {"between the tokens", {5, 0}, "!", {text("ab"), label(), text("cd!"), other}},
        {"after the last token", {6, 0}, " s", {text("ab"), label(), text("cd"), other, text(" s")}},
        {"Backspace after a token", {2, 1}, nullptr, {text("abcd"), other}},
        {"typed over a range holding a token", {1, 3}, "-", {text("a-d"), other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is put back without undo, so the only step added after the count is taken is
        // the edit's own.
        input->setObjectValueRecordUndo(start, false);
        const size_t undos = doc.undo.undoCount();
        field->beginEditing();
        field->setSelectedRange(c.range);
        if (c.typed) field->typeText(c.typed);
        else field->deleteSelection();
        field->endEditing();
        EXPECT_EQ(input->tokensToReturn(), c.expected);
        EXPECT_EQ(doc.undo.undoCount(), undos + 1);
        EXPECT_EQ(doc.undo.undoActionName(), "String Change");
        doc.undo.undo();
        EXPECT_EQ(input->tokensToReturn(), start);
        EXPECT_EQ(field->objectValue(), start);
    }
}

TEST_F(Field, FormattingCodesWrapTheSelection) {
    field->beginEditing();
    field->setSelectedRange({3, 0});
    // With nothing selected, the code brings its own placeholder, here 2, and selects it to be
    // typed over. In "abc^{2}def" that is position 5.
    input->insertFormatting(0);  // Superscript
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("abc^{2}def")});
    EXPECT_EQ(field->selectedRange(), (platform::TokenField::Range{5, 1}));

    field->setObjectValue({text("x"), label(), text("y")});
    // x is at 0 and the token at 1. The opening code joins the text before the token and the
    // closing brace the text after it, so the token moves to position 3, behind "x^{", and stays
    // selected.
    field->setSelectedRange({1, 1});
    input->insertFormatting(0);
    EXPECT_EQ(field->objectValue(), (platform::PropertyList::Array{text("x^{"), label(), text("}y")}));
    EXPECT_EQ(field->selectedRange(), (platform::TokenField::Range{3, 1}));

    field->setObjectValue({text("a word here")});
    // {2, 4} is "word". In the result "a {\bf " takes up seven characters, so the selection moves
    // to 7 and keeps its length of 4.
    field->setSelectedRange({2, 4});
    input->insertFormatting(3);  // Bold: the word takes the placeholder's place
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("a {\\bf word} here")});
    EXPECT_EQ(field->selectedRange(), (platform::TokenField::Range{7, 4}));

    field->setObjectValue({text("ab")});
    field->setSelectedRange({2, 0});
    // "ab\frac {" is nine characters long, so the first placeholder, 1, is at position 9 and is
    // the one selected.
    input->insertFormatting(12);  // Fraction, placeholder selected
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("ab\\frac {1}{2}")});
    EXPECT_EQ(field->selectedRange(), (platform::TokenField::Range{9, 1}));
    input->insertFormatting(2);  // a separator's tag: nothing
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("ab\\frac {1}{2}")});
}

TEST_F(Field, SpecialCharacterOutsideAnEditIsAppendedAtOnce) {
    input->setObjectValueRecordUndo({text("T"), label()}, false);
    int changes = plot->changes;
    // No edit is open, so the list changes directly and each insertion is an undo step of its own.
    // The first makes a new text element, since a token comes last; the second joins that text,
    // and one undo takes off only "\alpha".
    input->insertSpecialCharacters(7);
    EXPECT_EQ(input->tokensToReturn(), (platform::PropertyList::Array{text("T"), label(), text("\\degree")}));
    input->insertSpecialCharacters(0);
    EXPECT_EQ(input->tokensToReturn(), (platform::PropertyList::Array{text("T"), label(), text("\\degree\\alpha")}));
    EXPECT_EQ(plot->changes, changes + 2);
    EXPECT_EQ(doc.undo.undoActionName(), "Insert string");
    doc.undo.undo();
    EXPECT_EQ(input->tokensToReturn(), (platform::PropertyList::Array{text("T"), label(), text("\\degree")}));
    doc.readOnly = true;
    input->insertSpecialCharacters(1);
    EXPECT_EQ(input->tokensToReturn(), (platform::PropertyList::Array{text("T"), label(), text("\\degree")}));
}

// A locked owner protects the list but leaves the typed text in the field, so the two disagree for
// a while. The commit tried later in a read-only document resets the field to the list.
TEST_F(Field, LockedAndReadOnlyEditsAreRefused) {
    plot->setLocked(true);
    field->beginEditing();
    field->typeText("X");
    field->endEditing();
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::width(), 70);
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("abcdefX")});  // the field keeps the edit
    EXPECT_EQ(input->tokensToReturn(), platform::PropertyList::Array{text("abcdef")});

    plot->setLocked(false);
    doc.readOnly = true;
    input->commitEditing();
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("abcdef")});  // reset to the list
    EXPECT_EQ(doc.undo.undoCount(), 0u);
}

TEST_F(Field, WhatTheFieldShowsOfTokens) {
    auto other = command("Fit", "Fit");
    setList({plot, other});
    // "Map" wraps the label as f(...), and a prefix for the command stays outside it: "(d):f(L)".
    // Number 0 is the owner's own index and adds no prefix. A column token shows "(c):" when it
    // has a serial and "(!):" when it has none.
    struct Case {
        platform::PropertyList token;
        const char* shown;
    } cases[] = {
        {token({{"Label", text("L")}}), "L"},
        {token({{"Label", text("L")}, {"Map", text("2*x")}}), "f(L)"},
        {token({{"Label", text("L")}, {"Command Number", integer(-1)}}), "(?):L"},
        {token({{"Label", text("L")}, {"Command Number", integer(0)}}), "L"},  // the owner
        {token({{"Label", text("L")}, {"Command Number", integer(1)}}), "(d):L"},
        {token({{"Label", text("L")}, {"Command Number", integer(1)}, {"Map", text("x")}}), "(d):f(L)"},
        {token({{"Label", text("L")}, {"Command Number", integer(2)}}), "L"},  // the number of commands
        {token({{"Label", text("L")}, {"Command Number", integer(5)}}), "(d):L"},
        {token({{"Column", integer(2)}, {"Column Name", text("Mass")}, {"Column Serial", integer(12)}}), "(c):Mass"},
        {token({{"Column", integer(2)}, {"Column Name", text("Mass")}}), "(!):Mass"},
        {token({{"Parameter", text("p")}, {"Label", text("p")}}), "p"},
    };
    for (const auto& c : cases) EXPECT_EQ(input->displayStringForRepresentedObject(*field, c.token), c.shown);
    EXPECT_EQ(input->styleForRepresentedObject(*field, text("a")), platform::TokenStyle::PlainText);
    EXPECT_EQ(input->editingStringForRepresentedObject(*field, label()), std::nullopt);
    // An empty text gives no element at all, not an element with nothing in it.
    EXPECT_EQ(input->representedObjectForEditingString(*field, ""), platform::PropertyList::array());
}

TEST_F(Field, InconsistentEditingNoticesAreReported) {
    auto mini = std::make_shared<platform::TokenField>();
    input->connectToMiniField(mini, nullptr);
    EXPECT_EQ(mini->objectValue(), platform::PropertyList::Array{text("abcdef")});
    field->beginEditing();
    // The main field is being edited already, so this second begin notice is reported. The mini
    // field's notice during the same open edit gets a message of its own.
    input->controlTextDidBeginEditing(*field);
    EXPECT_TRUE(received("Token - Why"));
    input->controlTextDidBeginEditing(*mini);
    EXPECT_TRUE(received("Token - Coming from an unexpected source"));
    // The mini field's commit shows the new list in the main field.
    field->abortEditing();
    // The end notice is sent by hand, so that the main field's edit is over for the input before
    // the mini field begins its own.
    input->controlTextDidEndEditing(*field);
    mini->beginEditing();
    mini->typeText("g");
    mini->endEditing();
    EXPECT_EQ(input->tokensToReturn(), platform::PropertyList::Array{text("abcdefg")});
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("abcdefg")});
    input->disconnectFromMiniView();
    EXPECT_TRUE(mini->objectValue().empty());
    EXPECT_EQ(mini->delegate(), nullptr);
}

TEST_F(Field, AFieldGivesItsFirstElementAsTheDefaultText) {
    auto fresh = std::make_shared<platform::TokenField>();
    // The text already in the field becomes the input's list, replacing "abcdef", and the Label
    // markup in it is turned into a token.
    fresh->setObjectValue({text("Mean of <Label>Slope</Label>")});
    input->setField(fresh);
    EXPECT_EQ(input->tokensToReturn(), (platform::PropertyList::Array{text("Mean of "), label()}));
    EXPECT_EQ(fresh->delegate(), input.get());
    EXPECT_EQ(fresh->completionDelay(), -1.0);
    EXPECT_EQ(fresh->tokenizingCharacterSet(), "");
    EXPECT_EQ(field->delegate(), nullptr);  // the old field was let go
}

TEST_F(Field, EscapeEndsTheEditAtOnceAndRecordsNothing) {
    field->beginEditing();
    field->typeText("!");
    ASSERT_EQ(doc.editing.size(), 1u);
    // Cancelling has to take the input out of doc.editing by itself, as no endEditing() follows,
    // and to show the list in the field again.
    field->doCommand("cancelOperation:");
    EXPECT_TRUE(doc.editing.empty());
    EXPECT_EQ(field->objectValue(), platform::PropertyList::Array{text("abcdef")});
    EXPECT_EQ(input->tokensToReturn(), platform::PropertyList::Array{text("abcdef")});
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    // The next edit opens cleanly.
    field->beginEditing();
    // A registration left over from the cancelled edit would show up here as "Token - Why", the
    // report of an edit that begins twice.
    EXPECT_FALSE(received("Token - Why"));
    EXPECT_EQ(doc.editing.size(), 1u);
}
