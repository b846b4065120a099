/*
 * Checks how an input that stores one tag keeps its segmented controls, its saved form and its
 * owner's undo steps in agreement. A change reaches the input from a control, from a menu item,
 * from a direct call or from a property list, and the tests then read the stored tag, both
 * controls, the undo stack and the owner's change count. The fixture wires a main and a mini
 * control to one input, so a choice made in either can be looked for in the other. Refused changes
 * are checked the same way, by what must stay as it was.
 */
#include "app/Settings/InputControllers/KRSegmentedInputController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRDateInputController.h"
#include "tests/app/AppTestSupport.h"

namespace {
// The tags 1, 2 and 5 differ from the segment indexes 0, 1 and 2, so mixing the two up shows:
// userSelects(1) must store tag 2, and segment 2 stands for tag 5.
std::shared_ptr<platform::SegmentedControl> control() {
    auto c = std::make_shared<platform::SegmentedControl>();
    c->addSegment("Zoom", 1);
    c->addSegment("Move", 2);
    c->addSegment("Select", 5);
    return c;
}

struct Segmented : app_test::Fixture {
    // The main control first belongs to a template input and is handed over by moveUIFrom. The
    // template is gone when this returns, so from then on the control must work through the
    // returned input alone.
    std::shared_ptr<KRSegmentedInputController> shown(int32_t tag) {
        auto input = connect(std::make_shared<KRSegmentedInputController>(tag), "Click");
        auto templ = std::make_shared<KRSegmentedInputController>();
        templ->setSegmentedControl(main);
        input->moveUIFrom(templ.get());
        input->connectToMini(mini);
        return input;
    }
    std::shared_ptr<platform::SegmentedControl> main = control(), mini = control();
};
}  // namespace

TEST_F(Segmented, AStoredZeroReadsAsOneAndUnknownTagsAreKept) {
    auto input = connect(std::make_shared<KRSegmentedInputController>(0), "Click");
    // Reading the choice turns a stored 0 into 1, but saving writes the raw 0, so opening and
    // saving does not alter the value.
    EXPECT_EQ(input->whichTagSelected(), 1);
    EXPECT_EQ(input->propertyList({}), platform::PropertyList::integer(0));
    input->setTagRecordUndo(2, false);
    input->setTagRecordUndo(0, false);
    EXPECT_EQ(input->storedTag(), 0) << "unlike the menu input, 0 is stored";
    input->setMenuAndAdjustViewsForTag(42);
    EXPECT_EQ(input->propertyList({}), platform::PropertyList::integer(42));

    input->setFromPropertyList(platform::PropertyList::integer(5));
    EXPECT_EQ(input->storedTag(), 5);
    // A text, a number beyond any 64-bit integer, a NaN and an empty list each leave the 5 in
    // place. The reals have to be refused before a cast, because converting them to an integer is
    // undefined in C++.
    for (const auto& kept : {platform::PropertyList::string("Move"), platform::PropertyList::real(1e20),
                             platform::PropertyList::real(std::nan("")), platform::PropertyList()})
        input->setFromPropertyList(kept);
    EXPECT_EQ(input->storedTag(), 5);
    EXPECT_EQ(owner->changes, 2) << "restoring never broadcasts";
}

TEST_F(Segmented, AChoiceIsOneUndoStepAndEveryControlShowsIt) {
    auto input = shown(1);
    EXPECT_EQ(main->selectedTag(), 1);
    EXPECT_EQ(mini->selectedTag(), 1);
    main->userSelects(1);  // "Move"
    EXPECT_EQ(input->storedTag(), 2);
    EXPECT_EQ(mini->selectedTag(), 2);
    EXPECT_EQ(owner->changes, 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Option Change");
    // Three clicks give two undo steps: 1 to 2, nothing for the repeated 2, then 2 to 1. The undos
    // below therefore read 2 and then 1.
    mini->userSelects(1);  // the tag already stored
    mini->userSelects(0);
    EXPECT_EQ(main->selectedTag(), 1);
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    doc.undo.undo();
    EXPECT_EQ(input->storedTag(), 2);
    EXPECT_EQ(main->selectedTag(), 2);
    EXPECT_EQ(mini->selectedTag(), 2);
    doc.undo.undo();
    EXPECT_EQ(input->storedTag(), 1);
    doc.undo.redo();
    EXPECT_EQ(input->storedTag(), 2);
}

TEST_F(Segmented, LockedOwnersAndReadOnlyDocumentsKeepTheChoice) {
    auto input = shown(1);
    auto item = platform::MenuItem::create("Select", 5);
    item->setTarget(input.get());
    item->setAction("selectedThroughContextMenu:");
    struct Case {
        bool readOnly, locked;
        bool alert;
    } cases[] = {{true, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        doc.readOnly = c.readOnly;
        owner->locked = c.locked;
        // The alert is shared state, so it is cleared each round; otherwise the check below could
        // see one left from before.
        KRFloatingAlert::resetForTesting();
        // The click has already moved the control to tag 5 when the input refuses it, so the input
        // must actively set the control back to 1.
        main->userSelects(2);
        EXPECT_EQ(main->selectedTag(), 1) << "the control shows the stored tag again";
        item->choose();
        EXPECT_EQ(input->storedTag(), 1);
        EXPECT_EQ(KRFloatingAlert::isShown(), c.alert);
        if (c.alert) {
            EXPECT_EQ(KRFloatingAlert::text(), "Locked");
        }
    }
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    EXPECT_EQ(owner->changes, 0);
    // With both flags off the same menu item works, which shows that the flags caused the refusals
    // and not the item's wiring.
    doc.readOnly = false;
    owner->locked = false;
    item->choose();
    EXPECT_EQ(input->storedTag(), 5);
    EXPECT_EQ(main->selectedTag(), 5);
    EXPECT_EQ(doc.undo.undoActionName(), "Option Change");
}

TEST_F(Segmented, ControlsAreConnectedOnceAndTakenOverOnlyFromASegmentedInput) {
    auto input = std::make_shared<KRSegmentedInputController>(2);
    main->setSelectedSegment(2);
    input->setSegmentedControl(main);
    EXPECT_EQ(input->storedTag(), 5) << "a panel's control gives its selected tag";
    EXPECT_TRUE(input->connectSegmentedControl(main));
    auto other = control();
    EXPECT_TRUE(input->connectSegmentedControl(other));
    // An input has one main control at a time: connecting another releases the first one's target,
    // and the new control takes on the stored 5.
    EXPECT_EQ(main->target(), nullptr);
    EXPECT_EQ(other->selectedTag(), 5);
    EXPECT_EQ(other->target(), input.get());
    auto date = std::make_shared<KRDateInputController>();
    input->moveUIFrom(date.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRSegmentedInputController"));
    // The second call changes nothing, so the control sees one change. It also shows that the
    // refused date input left the connected control in place.
    input->setHidden(true);
    input->setHidden(true);
    EXPECT_EQ(other->hiddenChangeCount(), 1);
    input->disconnectUI();
    EXPECT_FALSE(input->hasConnectedUI());
    EXPECT_EQ(other->target(), nullptr);
}
