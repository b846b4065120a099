// The row of a variable: the lock and its undo, the note button and the
// space it keeps, the gear menu, the red dot and the ordering by position.
#include <gtest/gtest.h>

#include "app/Model/Variables/Kinds/KRParameterDate.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Variables/Kinds/KRVariableTextBlock.h"
#include "platform/UI/TextField.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

TEST_F(VariableFixture, LockAndUndo) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    v->lockVariable();
    EXPECT_TRUE(v->isLocked());
    EXPECT_TRUE(v->lockIconShown());
    doc.undo.undo();
    EXPECT_FALSE(v->isLocked());
    EXPECT_FALSE(v->lockIconShown());
    doc.undo.redo();
    EXPECT_TRUE(v->isLocked());
    app_test::clearMessages();
    v->lockVariable();
    EXPECT_EQ(doc.undo.undoCount(), 1u);
}

TEST_F(VariableFixture, NoteButtonAndItsSpace) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    auto menu = v->gearMenuFor();
    EXPECT_NE(menu->indexOfItemWithTitle("Add Note"), -1);
    menu->itemAtIndex(menu->indexOfItemWithTitle("Add Note"))->choose();
    EXPECT_TRUE(v->noteButton());
    EXPECT_EQ(v->emptySpaceOnRight(), 30);
    EXPECT_TRUE(v->commentWindowOpen());
    // A button without text: "Add Note" is not offered again.
    EXPECT_EQ(v->gearMenuFor()->indexOfItemWithTitle("Add Note"), -1);
    v->setNewCommentString("remember");
    v->commentWindowClosed();
    EXPECT_TRUE(v->noteButton());
    EXPECT_EQ(v->noteButton()->title(), "MBCommentOff");
    v->setNewCommentString("");
    EXPECT_FALSE(v->noteButton());
    EXPECT_EQ(v->emptySpaceOnRight(), 0);
    EXPECT_FALSE(v->propertyList(platform::PropertyList()).contains("Comment Note"));
    doc.undo.undo();
    EXPECT_EQ(v->commentNote(), std::optional<std::string>("remember"));
    EXPECT_TRUE(v->noteButton());
}

TEST_F(VariableFixture, TheNoteButtonOpensTheNoteWindowAndTypingReachesTheVariable) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    v->addNote();
    ASSERT_TRUE(v->controllerForComment());
    MBCommentController& window = *v->controllerForComment();
    EXPECT_TRUE(window.isShown());
    EXPECT_EQ(window.anchor(), v->noteButton().get());
    EXPECT_EQ(v->noteButton()->title(), "MBCommentOn");
    window.textDidBeginEditing();
    window.textDidChange("in volts");
    v->toggleNodePopUp();  // the button again: the edit ends, the window goes
    EXPECT_FALSE(v->commentWindowOpen());
    EXPECT_EQ(v->commentNote(), std::optional<std::string>("in volts"));
    EXPECT_EQ(v->noteButton()->title(), "MBCommentOff");
    v->toggleNodePopUp();
    ASSERT_TRUE(v->controllerForComment());
    EXPECT_EQ(v->controllerForComment()->contentString(), "in volts");
    // Closed by the system: the variable hears of it and lets the window go.
    v->controllerForComment()->popoverDidClose();
    EXPECT_FALSE(v->commentWindowOpen());
}

TEST_F(VariableFixture, GearMenuListsSuppliersOnlyWhenThereAreAny) {
    auto a = doc.add(KRParameterValue::createValueFor(&doc), "a");
    auto b = doc.add(KRParameterValue::createValueFor(&doc), "b");
    auto menu = a->gearMenuFor();
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"-", "Clients", "-", "Lock Variable", "Add Note", "Help"}));
    EXPECT_EQ(menu->itemAtIndex(5)->title(), "Help");
    a->connectAsSupplier(b.get());
    menu = a->gearMenuFor();
    EXPECT_EQ(app_test::menuTitles(*menu)[1], "Suppliers");
    auto suppliers = menu->itemAtIndex(1)->submenu();
    suppliers->open();
    EXPECT_EQ(app_test::menuTitles(*suppliers), (std::vector<std::string>{"Variables:", "b"}));
    auto bMenu = b->gearMenuFor();
    auto clients = bMenu->itemAtIndex(1)->submenu();
    clients->open();
    EXPECT_EQ(app_test::menuTitles(*clients), (std::vector<std::string>{"Variables:", "a"}));
    a->setLocked(true);
    EXPECT_NE(a->gearMenuFor()->indexOfItemWithTitle("Unlock Variable"), -1);
    EXPECT_EQ(a->helpPage().substr(a->helpPage().size() - 14), "variable-value");
}

TEST_F(VariableFixture, OrderingByListPositionNeverAnswersSame) {
    auto a = doc.add(KRParameterValue::createValueFor(&doc), "a");
    auto b = doc.add(KRParameterValue::createValueFor(&doc), "b");
    auto outside = KRParameterValue::createValueFor(&doc);
    EXPECT_EQ(a->compareLocationInList(b.get()), -1);
    EXPECT_EQ(b->compareLocationInList(a.get()), 1);
    EXPECT_EQ(a->compareLocationInList(a.get()), 1);
    EXPECT_EQ(a->compareLocationInList(outside.get()), -1);
    EXPECT_EQ(outside->compareLocationInList(a.get()), 1);
    outside->setDocument(nullptr);
}

TEST_F(VariableFixture, RedDotShowsWhy) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    v->valueField()->enter("1+");
    EXPECT_TRUE(v->dotShown());
    KRFloatingAlert::removeAlert();
    v->mouseDownInImageView();
    EXPECT_EQ(KRFloatingAlert::text(), *v->whyIsThisInvalid());
    v->valueField()->enter("1");
    EXPECT_FALSE(v->dotShown());
}

TEST_F(VariableFixture, EditingRegistrationWithTheDocument) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    v->nameField()->typeText("w");
    EXPECT_EQ(doc.editing.size(), 1u);
    EXPECT_TRUE(v->commitEditing());
    EXPECT_TRUE(doc.editing.empty());
    EXPECT_EQ(v->name(), "w");
}

// The row the definitions list shows: the name field on the top line, then
// a named line for each of the kind's controls, inside the row and none over
// another; laid out once.
TEST_F(VariableFixture, TheListRowShowsTheNameAndALineForEachControl) {
    struct Case {
        std::shared_ptr<KRVariable> variable;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {KRParameterSlider::createSliderFor(&doc), {"Value", "Slider", "Range", "Integer"}},
        {KRParameterValue::createValueFor(&doc), {"Value"}},
        {KRParameterDate::createDateFor(&doc), {"Date"}},
        {KRParameterString::createStringFor(&doc), {"Text"}},
        {KRVariableTextBlock::createEmptyFor(&doc), {}},
    };
    for (const Case& c : cases) {
        auto v = doc.add(c.variable, "v" + std::to_string(&c - cases));
        SCOPED_TRACE(v->className());
        const std::shared_ptr<platform::View> row = v->containingListView();
        ASSERT_TRUE(row);
        ASSERT_TRUE(v->nameField());
        EXPECT_EQ(v->nameField()->superview(), row.get());
        EXPECT_EQ(v->nameField()->stringValue(), v->name());
        std::vector<std::string> labels;
        std::vector<platform::GraphicsRect> taken;
        for (const auto& sub : row->subviews()) {
            const platform::GraphicsRect f = sub->frame();
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + f.width, row->width());
            EXPECT_LE(f.y + f.height, row->height());
            for (const platform::GraphicsRect& other : taken)
                EXPECT_FALSE(f.x < other.x + other.width && other.x < f.x + f.width && f.y < other.y + other.height &&
                             other.y < f.y + f.height)
                    << "two controls of the row overlap at y " << f.y;
            taken.push_back(f);
            auto* field = dynamic_cast<platform::TextField*>(sub.get());
            if (field && !field->isEditable()) labels.push_back(field->stringValue());
        }
        EXPECT_EQ(labels, c.lines);
        EXPECT_EQ(row->subviews().size(), 2 + 2 * c.lines.size())
            << "the kind's picture and the name, and a label and a control per line";
        EXPECT_GE(v->nameField()->frame().y, row->height() - 28) << "the name on the top line";
        const size_t count = row->subviews().size();
        EXPECT_EQ(v->containingListView(), row);
        EXPECT_EQ(row->subviews().size(), count) << "laid out once";
    }
}
