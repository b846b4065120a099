// Group markers, text blocks and font styles: full names through groups,
// rows of closed groups, the saved forms, and undo of their edits.
#include <gtest/gtest.h>

#include "app/Model/Variables/Kinds/KRFontStyle.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRFontSample.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Variables/Kinds/KRVariableCollapserOpen.h"
#include "app/Model/Variables/Kinds/KRVariableTextBlock.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/FontPanel.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

// The name table puts an open group's name before the names inside it: x, listed between g and the
// end marker, is found as "g:x" and not as plain "x". Closing the group changes the rows and the
// width but must leave the names alone.
TEST_F(VariableFixture, GroupsGiveFullNamesAndClosedGroupsShowOneRow) {
    auto start = doc.add(KRVariableCollapserOpen::createEmptyFor(&doc), "g");
    auto x = doc.add(KRParameterValue::createValueFor(&doc), "x");
    x->setValue("4");
    // Adding the end marker rebuilds the table, so the look-ups below are answered for the
    // finished group.
    auto end = doc.add(KRVariableCollapserClose::createEmptyFor(&doc));
    EXPECT_EQ(doc.valueForParameter("g:x"), 4);
    EXPECT_FALSE(doc.valueForParameter("x").has_value());

    VQDraggableViewsController list;
    for (auto& v : doc.list) list.addControllerToEnd(v);
    EXPECT_EQ(list.numberOfShownViews(), 3);
    // The returned view is not used; the call is there so that the start has its view before the
    // width is read and the triangle clicked.
    start->containingView();
    EXPECT_EQ(start->boxWidth(), KRVariableCollapserOpen::kOpenWidth);
    start->disclosureButton()->click();
    EXPECT_FALSE(start->isOpen());
    EXPECT_EQ(start->boxWidth(), KRVariableCollapserOpen::kClosedWidth);
    // Start, x and end were three rows; once closed, the start's row alone stands for the group.
    EXPECT_EQ(list.numberOfShownViews(), 1);
    // A rebuild made while the group is closed must give the same names, or folding a group would
    // break whatever reads g:x.
    doc.parameterListChanged();
    EXPECT_EQ(doc.valueForParameter("g:x"), 4);

    // An empty group: two rows open, one closed.
    VQDraggableViewsController empty;
    auto s2 = KRVariableCollapserOpen::createEmptyFor(&doc);
    auto e2 = KRVariableCollapserClose::createEmptyFor(&doc);
    empty.addControllerToEnd(s2);
    empty.addControllerToEnd(e2);
    EXPECT_EQ(empty.numberOfShownViews(), 2);
    s2->setOpen(false);
    EXPECT_EQ(empty.numberOfShownViews(), 1);
    list.removeAllConnections();
    // s2 and e2 were never added to doc.list, so the fixture's detachAll does not reach them; they
    // are taken off the document by hand before it is destroyed.
    s2->setDocument(nullptr);
    e2->setDocument(nullptr);
}

// The saved form has to carry the kind of marker, the name and the open state, since the reader
// has nothing but the property list to go by. The collapser type tells a start (1) from an end
// (2).
TEST_F(VariableFixture, MarkersAreReadBackByTheirType) {
    auto start = doc.add(KRVariableCollapserOpen::createEmptyFor(&doc), "group");
    start->setOpen(false);
    auto copy = roundTrip(*start);
    ASSERT_EQ(copy->collapserType(), 1);
    EXPECT_EQ(copy->name(), "group");
    EXPECT_FALSE(copy->isOpen());
    auto end = roundTrip(*doc.add(KRVariableCollapserClose::createEmptyFor(&doc)));
    EXPECT_EQ(end->collapserType(), 2);
    EXPECT_TRUE(start->gearMenuFor()->items().empty());
    // A copy read back has the document set but is not in its list, so the test detaches it
    // itself.
    copy->setDocument(nullptr);
    end->setDocument(nullptr);
}

TEST_F(VariableFixture, TextBlockHeightsAndItsMissingText) {
    auto block = doc.add(KRVariableTextBlock::createEmptyFor(&doc));
    EXPECT_EQ(block->stringVersion(), "Text");
    platform::PropertyList saved = block->propertyList(platform::PropertyList());
    // A saved height of 0 is not taken over: the block reads back 12 high, while the text saved
    // beside it is kept.
    saved.set("Height", platform::PropertyList::real(0));
    auto copy = KRVariableRegistry::controllerForPropertyList(&doc, saved);
    // A cast to a reference throws if the registry made another kind, so a wrong type fails the
    // test here and is not read through a null pointer.
    auto& read = dynamic_cast<KRVariableTextBlock&>(*copy);
    EXPECT_EQ(read.height(), 12);
    EXPECT_EQ(read.stringVersion(), "Text");
    copy->setDocument(nullptr);

    // With the key gone the text reads as empty, not as the "Text" a new block starts with.
    saved.remove("Text String");
    auto bare = KRVariableRegistry::controllerForPropertyList(&doc, saved);
    EXPECT_EQ(dynamic_cast<KRVariableTextBlock&>(*bare).stringVersion(), "");
    bare->setDocument(nullptr);
}

TEST_F(VariableFixture, TextBlockEditIsOneUndoStepAndSavesTheLiveText) {
    auto block = doc.add(KRVariableTextBlock::createEmptyFor(&doc));
    block->beginTextEditing();
    block->textDidChange("Te");
    block->textDidChange("Notes here");
    // Read before endTextEditing: a save made during an edit must hold the latest typed text, not
    // the "Text" the edit began from.
    EXPECT_EQ(block->propertyList(platform::PropertyList()).get("Text String")->asString(), "Notes here");
    block->endTextEditing();
    EXPECT_EQ(block->stringVersion(), "Notes here");
    // Both changes fall into one step spanning the whole edit, so undo goes from "Notes here"
    // straight back to "Text" and does not stop at "Te".
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    doc.undo.undo();
    EXPECT_EQ(block->stringVersion(), "Text");
    doc.undo.redo();
    EXPECT_EQ(block->stringVersion(), "Notes here");
}

TEST_F(VariableFixture, FontStyleKeepsItsFontForUnknownNamesAndReadsItsColour) {
    auto style = doc.add(KRFontStyle::createFontStyleFor(&doc), "f");
    platform::PropertyList saved = style->propertyList(platform::PropertyList());
    ASSERT_TRUE(saved.contains("Color"));
    // The style's "Color" entry is itself a dictionary, with the colour under a second "Color" key
    // beside "Which"; it must come back equal as a whole.
    platform::PropertyList red = platform::PropertyList::dictionary();
    red.set("Color", VQColor::rgb(1, 0, 0).propertyList());
    red.set("Which", platform::PropertyList::integer(0));
    saved.set("Color", red);
    saved.set("Font Name", platform::PropertyList::string("No Such Font Anywhere"));
    saved.set("Font Size", platform::PropertyList::real(30));
    auto copy = KRVariableRegistry::controllerForPropertyList(&doc, saved);
    auto& read = dynamic_cast<KRFontStyle&>(*copy);
    // An unknown name drops the saved size along with it: the result is Helvetica at 12, not
    // Helvetica at 30. The colour is read independently and still arrives.
    EXPECT_EQ(read.fontName(), "Helvetica");
    EXPECT_EQ(read.fontSize(), 12);
    EXPECT_EQ(read.colorPropertyList(), red);
    EXPECT_EQ(read.returnType(), "Font");
    copy->setDocument(nullptr);
}

TEST_F(VariableFixture, FontPanelDragIsOneUndoStep) {
    auto style = doc.add(KRFontStyle::createFontStyleFor(&doc), "f");
    style->fontChanged("Liberation Serif", 14);
    style->fontChanged("Liberation Mono", 16);
    // Work the two changes left waiting on the main loop is run before the undo steps are counted.
    platform::RunLoop::main().drain();
    EXPECT_EQ(style->fontName(), "Liberation Mono");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Font Change");
    // The step holds the font from before the first change, so one undo gives Helvetica 12 and not
    // the Liberation Serif 14 passed on the way.
    doc.undo.undo();
    EXPECT_EQ(style->fontName(), "Helvetica");
    EXPECT_EQ(style->fontSize(), 12);

    // A note and a colour of a font style are undone on the right object.
    style->setNewCommentString("note");
    platform::PropertyList blue = platform::PropertyList::dictionary();
    blue.set("Color", VQColor::rgb(0, 0, 1).propertyList());
    platform::PropertyList before = style->colorPropertyList();
    style->setColorPropertyList(blue);
    // Undo runs newest first: this call takes back the colour, the next one the note. Swapped
    // targets would show up as a wrong colour here.
    doc.undo.undo();
    EXPECT_EQ(style->colorPropertyList(), before);
    doc.undo.undo();
    // Passes both for no note and for an empty one.
    EXPECT_FALSE(style->commentNote() && !style->commentNote()->empty());
}

TEST_F(VariableFixture, LockedFontStylesRefuseChanges) {
    auto style = doc.add(KRFontStyle::createFontStyleFor(&doc), "f");
    style->setLocked(true);
    // The refusal comes at once, without draining the run loop: the font stays and the alert is
    // already up.
    style->fontChanged("Liberation Serif", 14);
    EXPECT_EQ(style->fontName(), "Helvetica");
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
}

// The font style's row: a size typed in its field and a colour picked in
// its well are each one undo step and saved; what is no size is refused,
// and a locked style takes neither.
TEST_F(VariableFixture, TheFontStylesRowChangesSizeAndColourWithOneUndoStepEach) {
    auto style = doc.add(KRFontStyle::createFontStyleFor(&doc), "f");
    style->containingListView();
    ASSERT_TRUE(style->sizeField() && style->colorWell());
    EXPECT_EQ(style->sizeField()->stringValue(), "12");
    style->sizeField()->enter("18");
    EXPECT_EQ(style->fontSize(), 18);
    // The style's font name is still Helvetica; the button's text gives the family actually used
    // to draw it, here Liberation Sans.
    EXPECT_EQ(style->fontSample()->text(), "Liberation Sans - 18 pts") << "the button names the face drawn";
    EXPECT_EQ(style->propertyList(platform::PropertyList()).get("Font Size")->asReal(), 18);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    // Nothing, a word, a negative number, zero, and a number with a unit. The last shows that the
    // whole text must be a number: "12pt" is not read as 12.
    for (const char* refused : {"", "big", "-3", "0", "12pt"}) {
        style->sizeField()->enter(refused);
        EXPECT_EQ(style->fontSize(), 18) << refused;
        EXPECT_EQ(style->sizeField()->stringValue(), "18") << "shown as it was after " << refused;
    }
    // Refused entries must not register steps, or undo would appear to do nothing five times
    // before reaching the real change.
    EXPECT_EQ(doc.undo.undoCount(), 1u);

    style->colorWell()->setColorByUser(VQColor::rgb(0, 0.5, 1));
    const platform::PropertyList saved = style->propertyList(platform::PropertyList());
    ASSERT_TRUE(saved.get("Color") && saved.get("Color")->get("Color"));
    EXPECT_EQ(VQColor::fromPropertyList(*saved.get("Color")->get("Color")), VQColor::rgb(0, 0.5, 1));
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    // The colour was changed last, so it goes back first, to black; the size of 18 stays until the
    // second undo.
    doc.undo.undo();
    EXPECT_EQ(VQColor::fromPropertyList(*style->colorPropertyList().get("Color")), VQColor::grey(0));
    EXPECT_EQ(style->colorWell()->color(), VQColor::grey(0)) << "the well shows the colour undone";
    doc.undo.undo();
    EXPECT_EQ(style->fontSize(), 12);
    EXPECT_EQ(style->sizeField()->stringValue(), "12");

    style->setLocked(true);
    // Any earlier alert is cleared, so the "Locked" read below can come only from this refusal.
    KRFloatingAlert::removeAlert();
    style->sizeField()->enter("20");
    EXPECT_EQ(style->fontSize(), 12);
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    style->colorWell()->setColorByUser(VQColor::rgb(1, 0, 0));
    EXPECT_EQ(VQColor::fromPropertyList(*style->colorPropertyList().get("Color")), VQColor::grey(0));
    // The well must return to the style's colour as well, or it would show a red the style does
    // not have.
    EXPECT_EQ(style->colorWell()->color(), VQColor::grey(0));
}

// The row's font button opens the font panel at the style's font; the font
// chosen there is the style's (one undo step, saved, read back, and what
// reads the style hears of it). A locked style refuses it and the button
// shows the style's font again.
TEST_F(VariableFixture, AFontChosenThroughTheRowsButtonBecomesTheStyles) {
    auto style = doc.add(KRFontStyle::createFontStyleFor(&doc), "f");
    // The reader stands for something that depends on the style; its count shows how often the
    // style tells its clients of a change.
    auto reader = readerOf(*style);
    style->containingListView();
    const std::shared_ptr<KRFontSample> button = style->fontSample();
    ASSERT_TRUE(button);
    platform::FontPanel& panel = platform::FontPanel::shared();
    button->mouseDown(1);
    ASSERT_EQ(panel.targetOwner(), button.get()) << "a press ties the button to the font panel";
    ASSERT_TRUE(panel.panelFont());
    EXPECT_EQ(panel.panelFont()->fontName(), "LiberationSans") << "the panel starts from the style's font";
    ASSERT_TRUE(panel.userChoseFont("Liberation Serif", "Bold", 14));
    platform::RunLoop::main().drain();
    // The chosen family and face are stored as one font name, "LiberationSerif-Bold", whereas the
    // button's text shows the family and size without the face.
    EXPECT_EQ(style->fontName(), "LiberationSerif-Bold");
    EXPECT_EQ(style->fontSize(), 14);
    EXPECT_EQ(button->text(), "Liberation Serif - 14 pts");
    EXPECT_EQ(reader->changes, 1) << "a command using the style draws it anew";
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Font Change");
    const platform::PropertyList saved = style->propertyList(platform::PropertyList());
    auto copy = KRVariableRegistry::controllerForPropertyList(&doc, saved);
    EXPECT_EQ(dynamic_cast<KRFontStyle&>(*copy).fontName(), "LiberationSerif-Bold");
    EXPECT_EQ(dynamic_cast<KRFontStyle&>(*copy).fontSize(), 14);
    copy->setDocument(nullptr);
    // Undo is a change like any other to the reader, so it raises the count from 1 to 2.
    doc.undo.undo();
    EXPECT_EQ(style->fontName(), "Helvetica");
    EXPECT_EQ(button->currentFont()->fontName(), "LiberationSans") << "the button shows the font undone";

    style->setLocked(true);
    KRFloatingAlert::removeAlert();
    // The panel is still tied to the button, so it accepts the choice and returns true; the
    // refusal happens later, in the locked style.
    ASSERT_TRUE(panel.userChoseFont("Liberation Mono", "", 20));
    platform::RunLoop::main().drain();
    EXPECT_EQ(style->fontName(), "Helvetica");
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(button->currentFont()->fontName(), "LiberationSans") << "the refused font is not shown";
    EXPECT_EQ(reader->changes, 2) << "the undo told it; the refusal did not";
    // The one step was undone above, and neither setLocked nor the refused font added another.
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    // The panel is shared beyond this test, so the button is told of the closing and the panel
    // shut before the style and its row go.
    button->fontPanelClosed();
    panel.close();
}

// A group's start shows its triangle at the row's left, and neither lock
// nor gear (a group holds nothing to lock, its menu is empty); the triangle
// pressed closes the group.
TEST_F(VariableFixture, AGroupsRowShowsItsTriangleAndNoLockNorGear) {
    auto start = doc.add(KRVariableCollapserOpen::createEmptyFor(&doc), "g");
    const std::shared_ptr<platform::View> row = start->containingListView();
    ASSERT_TRUE(start->disclosureButton());
    EXPECT_EQ(start->disclosureButton()->superview(), row.get());
    // The triangle's right edge must lie left of the name field, so the two cannot overlap.
    EXPECT_LT(start->disclosureButton()->frame().x + start->disclosureButton()->frame().width,
              start->nameField()->frame().x);
    // Heights count from the bottom: the top line is the band of kRowHeight that ends at the row's
    // height.
    EXPECT_GE(start->disclosureButton()->frame().y, row->height() - KRVariable::kRowHeight);
    EXPECT_TRUE(start->row()->lock->isHidden());
    EXPECT_TRUE(start->row()->gear->isHidden());
    start->disclosureButton()->click();
    EXPECT_FALSE(start->isOpen());
}
