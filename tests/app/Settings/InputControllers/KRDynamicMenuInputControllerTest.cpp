/*
 * Checks a pop-up whose entries are the names an owner supplies at the moment of asking. make()
 * connects an input to that owner and passes it the pop-up. A test then edits names->names, causes
 * a new look at the list by mouseDown(), checkSelection() or the end of a change cycle, and
 * compares menu text, validity, broadcasts and undo steps. The chosen name is kept as text, so it
 * outlives its entry in the list.
 */
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRDateInputController.h"
#include "tests/app/AppTestSupport.h"

namespace {
// An owner whose names change at run time (a file read again, a command removed).
class NamesOwner : public app_test::TestOwner {
public:
    bool answers(KROwnerQuestion q) const override {
        return q == KROwnerQuestion::NamesForDynamicMenu || app_test::TestOwner::answers(q);
    }
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController&) override {
        ++asked;
        return names;
    }
    // Nullopt stands for an owner without a list, an empty vector for a list without names; the
    // first test expects the same menu for both.
    std::optional<std::vector<std::string>> names;
    int asked = 0;
};

// The menu as text: "-" a separator, "*" before the selected item, "red:" before a red title.
std::vector<std::string> shown(const platform::PopUpButton& popUp) {
    std::vector<std::string> out;
    for (int i = 0; i < popUp.numberOfItems(); ++i) {
        auto item = popUp.itemAtIndex(i);
        std::string text = item->isSeparator() ? "-" : item->title();
        if (item->attributedTitle()) text = "red:" + text;
        // Added last, so that a selected red item B reads "*red:B" and not "red:*B".
        if (i == popUp.indexOfSelectedItem()) text = "*" + text;
        out.push_back(text);
    }
    return out;
}

struct DynamicMenu : app_test::Fixture {
    DynamicMenu() {
        names->setDocument(&doc);
        // The empty name turns into a separator but keeps its place, so "C" sits at menu index 3,
        // which tests below select.
        names->names = std::vector<std::string>{"A", "", "B", "C"};
    }
    ~DynamicMenu() override {
        // The document's listener lists hold plain pointers, so the inputs leave the document
        // here, before they and the owner are destroyed.
        for (auto& [n, i] : names->inputs) i->setDocument(nullptr);
        names->setDocument(nullptr);
    }
    std::shared_ptr<KRDynamicMenuInputController> make(const std::string& chosen) {
        auto input = std::make_shared<KRDynamicMenuInputController>(chosen);
        names->connectWithName(input, "Variable");
        auto templ = std::make_shared<KRDynamicMenuInputController>();
        // Placeholder items: the menus expected after mouseDown() contain neither of them, so
        // opening has to replace the old items instead of adding to them.
        popUp->addItemWithTitle("from the panel file");
        popUp->addItemWithTitle("another");
        templ->setPopUpMenu(popUp);
        input->moveUIFrom(templ.get());
        return input;
    }
    void endOfChangeCycle() {
        // A copy, so that a listener that registers or leaves during its call cannot upset the
        // loop.
        auto list = doc.listeners[KRDocumentNotice::UpdateContentThatNeedsComputation];
        for (auto* l : list) l->updateContentThatNeedsComputation();
    }
    std::shared_ptr<NamesOwner> names = std::make_shared<NamesOwner>();
    std::shared_ptr<KRDynamicMenu> popUp = std::make_shared<KRDynamicMenu>();
};
}  // namespace

TEST_F(DynamicMenu, EachOpeningRebuildsTheMenuFromTheOwnersNames) {
    // Menus are in the notation of shown(). "B" among A, "", B, C is found at index 2; among A, C
    // it is missing, so it goes to the front in red with a separator after it. With no names to
    // follow, the separator goes too. An empty choice that is not listed is handled like a missing
    // name.
    struct Case {
        std::string chosen;
        std::optional<std::vector<std::string>> names;
        std::vector<std::string> menu;
        bool valid;
    } cases[] = {
        {"B", std::vector<std::string>{"A", "", "B", "C"}, {"A", "-", "*B", "C"}, true},
        {"B", std::vector<std::string>{"A", "C"}, {"*red:B", "-", "A", "C"}, false},
        {"", std::vector<std::string>{"A", "C"}, {"*red:", "-", "A", "C"}, false},
        {"B", std::vector<std::string>{}, {"*red:B"}, false},
        {"B", std::nullopt, {"*red:B"}, false},
    };
    for (const Case& c : cases) {
        auto input = make(c.chosen);
        names->names = c.names;
        popUp->mouseDown();
        EXPECT_EQ(shown(*popUp), c.menu) << c.chosen << " among " << (c.names ? c.names->size() : 0);
        input->checkSelectionDontSendChanges();
        EXPECT_EQ(input->isValid(), c.valid) << c.chosen;
        EXPECT_EQ(input->propertyList({}), platform::PropertyList::string(c.chosen)) << "kept even when not listed";
        names->inputs.clear();
    }
}

TEST_F(DynamicMenu, AVanishedNameIsKeptInRedUntilItIsListedAgain) {
    auto input = make("B");
    auto client = std::make_shared<app_test::TestOwner>();
    client->connectAsSupplier(input.get());
    names->names = std::vector<std::string>{"A", "C"};
    popUp->mouseDown();
    input->checkSelection();
    EXPECT_FALSE(input->isValid());
    EXPECT_EQ(client->changes, 1) << "the change of validity is broadcast";
    // The list has not changed, so neither has the validity, and nothing is sent.
    input->checkSelection();
    EXPECT_EQ(client->changes, 1);
    names->names = std::vector<std::string>{"A", "B", "C"};
    input->checkSelection();
    EXPECT_TRUE(input->isValid());
    // The red title goes without the menu being opened again: checkSelection() also updates the
    // selected item.
    EXPECT_FALSE(popUp->selectedItem()->attributedTitle());
    EXPECT_EQ(client->changes, 2);
    client->disconnectAsSupplier(input.get());
}

TEST_F(DynamicMenu, MoreThan300NamesAreCutButTheChosenOneStays) {
    std::vector<std::string> many;
    for (int i = 0; i < 400; ++i) many.push_back("v" + std::to_string(i));
    names->names = many;
    auto input = make("v350");
    popUp->mouseDown();
    EXPECT_TRUE(app_test::received("Too many menu entries - 400"));
    // v0 to v300 fill indexes 0 to 300, and v350, beyond the cut, is appended at 301, which makes
    // 302 items.
    ASSERT_EQ(popUp->numberOfItems(), 302);
    EXPECT_EQ(popUp->itemAtIndex(300)->title(), "v300");
    EXPECT_EQ(popUp->itemAtIndex(301)->title(), "v350");
    EXPECT_EQ(popUp->indexOfSelectedItem(), 301);
    for (int i : {0, 150, 300}) EXPECT_EQ(popUp->itemAtIndex(i)->tag(), i);
    // Tags count positions in the owner's list, not in the menu: v350 sits at 301 but carries 350.
    EXPECT_EQ(popUp->itemAtIndex(301)->tag(), 350);
    EXPECT_EQ(popUp->itemAtIndex(301)->target(), nullptr) << "choosing the chosen name sends nothing";
    EXPECT_EQ(popUp->itemAtIndex(0)->target(), input.get());
}

TEST_F(DynamicMenu, AChoiceIsOneUndoStepAndUndoRetitlesTheSelectedItem) {
    auto input = make("A");
    popUp->mouseDown();
    popUp->itemAtIndex(3)->choose();  // "C"
    EXPECT_EQ(input->selectedEntry(), "C");
    EXPECT_EQ(names->changes, 1);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "") << "no action name";
    doc.undo.undo();
    EXPECT_EQ(input->selectedEntry(), "A");
    EXPECT_EQ(popUp->selectedItem()->title(), "A");
    // Undoing is broadcast like a choice: one change for C, one for going back to A.
    EXPECT_EQ(names->changes, 2);
    doc.undo.redo();
    EXPECT_EQ(input->selectedEntry(), "C");

    // Through the pop-up itself: its selected item decides; the red item
    // of a vanished name changes nothing.
    names->names = std::vector<std::string>{"A", "B"};
    popUp->mouseDown();
    ASSERT_EQ(shown(*popUp), (std::vector<std::string>{"*red:C", "-", "A", "B"}));
    const size_t steps = doc.undo.undoCount();
    popUp->userSelects(0);
    EXPECT_EQ(input->selectedEntry(), "C");
    EXPECT_EQ(doc.undo.undoCount(), steps);
    popUp->userSelects(3);
    EXPECT_EQ(input->selectedEntry(), "B");
    EXPECT_TRUE(input->isValid());
}

TEST_F(DynamicMenu, RefusedChoicesShowTheChosenNameAgain) {
    auto input = make("A");
    popUp->mouseDown();
    doc.readOnly = true;
    // The pop-up moves its own selection before the input can refuse, so the old name has to be
    // written back into the selected item.
    popUp->userSelects(3);
    EXPECT_EQ(input->selectedEntry(), "A");
    EXPECT_EQ(popUp->selectedItem()->title(), "A");
    doc.readOnly = false;
    names->locked = true;
    popUp->userSelects(3);
    EXPECT_EQ(input->selectedEntry(), "A");
    EXPECT_EQ(popUp->selectedItem()->title(), "A") << "the selected item shows the name again";
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::anchor(), popUp.get());
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    // Unlocked again so that only the tag can stop the choice: the list has four entries,
    // positions 0 to 3, and 17 matches none of them.
    names->locked = false;
    auto item = platform::MenuItem::create("stale", 17);  // a tag beyond the last list
    item->setTarget(input.get());
    item->setAction("selectedEntry:");
    item->choose();
    EXPECT_EQ(input->selectedEntry(), "A");
}

TEST_F(DynamicMenu, AProgramsChoiceIsCheckedAtTheEndOfTheChangeCycle) {
    auto input = make("A");
    input->establishDependencyConnections();
    endOfChangeCycle();
    EXPECT_TRUE(input->isValid());
    // A name set by the program is taken unchecked; validity keeps its old value until the
    // listeners are called.
    input->setSelectedEntry("gone");
    EXPECT_EQ(input->selectedEntry(), "gone");
    EXPECT_TRUE(input->isValid()) << "not yet checked";
    endOfChangeCycle();
    EXPECT_FALSE(input->isValid());
    EXPECT_EQ(popUp->selectedItem()->title(), "gone");
    EXPECT_TRUE(popUp->selectedItem()->attributedTitle());
    EXPECT_EQ(names->changes, 0) << "nothing of it is broadcast";

    // Neither a number nor an empty property list is a text, so the chosen name stays.
    input->setFromPropertyList(platform::PropertyList::integer(3));
    input->setFromPropertyList(platform::PropertyList());
    EXPECT_EQ(input->selectedEntry(), "gone");
    input->setFromPropertyList(platform::PropertyList::string("B"));
    EXPECT_EQ(input->selectedEntry(), "B");

    auto plain = std::make_shared<platform::PopUpButton>();
    auto other = std::make_shared<KRDynamicMenuInputController>();
    other->setPopUpMenu(plain);
    EXPECT_FALSE(other->hasConnectedUI()) << "only a dynamic pop-up is taken";
    auto date = std::make_shared<KRDateInputController>();
    input->moveUIFrom(date.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRDynamicMenuInputController"));
    // The failed move leaves the registration as it was; leaving the document ends it.
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::UpdateContentThatNeedsComputation), 1u);
    input->setDocument(nullptr);
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::UpdateContentThatNeedsComputation), 0u);
}
