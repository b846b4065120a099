// Every kind of entry the document's definitions list adds (the list the
// Data menu is made from) is added by its action, shows its settings and
// values in its row, and is edited there as a user edits it: the t-test
// given its columns by their pop-ups, a text menu's entries typed, a text
// set's boxes checked, a number expression given a line from its gear menu;
// each edit one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpression.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromTTestKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Graphs/DerivedVariables/KRTextSet.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct DataMenuKinds : document_test::Fixture {
    DataMenuKinds() {
        KRVariableKinds::registerBuiltIn();
        KRDerivedVariableKinds::registerBuiltIn();
        doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "a", {"4.1", "5.3", "6.2", "5.9", "7.4", "6.6"});
        numbers(*doc, "c", {"8.2", "7.1", "9.4", "6.8", "7.7", "8.9"});
        texts(*doc, "fruit", {"pear", "fig", "pear", "apple", "fig", "fig"});
        doc->undoManager()->removeAllActions();
    }
    ~DataMenuKinds() override { platform::RunLoop::main().drain(); }

    // The row's lines: each name with the control beside it (the text of a
    // line without a name stands for its name).
    static std::map<std::string, platform::View*> lines(KRVariable& v) {
        std::map<std::string, platform::View*> found;
        const auto& views = v.row()->lineViews;
        for (size_t i = 0; i < views.size(); ++i) {
            auto* label = dynamic_cast<platform::TextField*>(views[i].get());
            const bool named = label && !label->isEditable() && i + 1 < views.size() && label->superview() &&
                               views[i + 1]->frame().x > label->frame().x + label->frame().width - 1;
            if (named) {
                found[label->stringValue()] = views[i + 1].get();
                ++i;
            } else if (auto* button = dynamic_cast<platform::Button*>(views[i].get())) {
                found[button->title()] = button;
            }
        }
        return found;
    }
    template <class T>
    static T* control(KRVariable& v, const std::string& name) {
        std::map<std::string, platform::View*> all = lines(v);
        auto it = all.find(name);
        return it == all.end() ? nullptr : dynamic_cast<T*>(it->second);
    }
    static void choose(platform::PopUpButton& popUp, const std::string& title) {
        const int at = popUp.menu()->indexOfItemWithTitle(title);
        ASSERT_GE(at, 0) << title;
        popUp.userSelects(at);
    }
    static void type(platform::TextField& field, const std::string& text) { field.enter(text); }
    KRVariable* add(const std::string& action) {
        KRVariable* made = doc->performDefinitionAction(action);
        if (made) made->containingListView();
        return made;
    }
    std::unique_ptr<AmbrelDocument> doc;
};

}  // namespace

TEST_F(DataMenuKinds, EveryKindIsAddedWithTheLinesOfItsSettingsAndUndoneInOneStep) {
    // The lines each kind's row shows (the kinds the definitions list held before have their own tests).
    const std::map<std::string, std::set<std::string>> expected = {
        {"addParameterNumberExpression:", {"Expression", "Value"}},
        {"addParameterNumberFromColumn:", {"Column", "Property", "Value or Index", "Which Index", "Value"}},
        {"addParameterTextFromColumn:", {"Column", "Property", "Which Index", "Value"}},
        {"addParameterNumberFromCommand:", {"Command", "Parameter", "Value"}},
        {"addParameterNumberFromDataGroup:", {"Group", "Property", "Value"}},
        {"addParameterStringFromDataGroup:", {"Group", "Property", "Value"}},
        {"addParameterTwoSampleTTest:",
         {"First", "Second", "Variance", "Shift By", "Tail", "p value", "First Mean", "Second Mean"}},
        {"addParameterOneSampleTTest:", {"First", "Mean", "Tail", "p value"}},
        {"addParameterPairedTTest:", {"First", "Second", "Tail", "p value", "First Mean", "Second Mean"}},
        {"addParameterStringMenu:", {"Choice", "Entry 1", "New entry"}},
        {"addParameterCurrentTime:", {"Resolution", "Time Zone", "Time Zone Value", "Time"}},
        {"addTextSetFromCommand:", {"Column", "Check All", "Uncheck All"}},
    };
    std::set<std::string> offered;
    for (const AmbrelDocument::DefinitionItem& item : AmbrelDocument::definitionItems()) {
        SCOPED_TRACE(item.action);
        EXPECT_TRUE(offered.insert(item.action).second) << "offered twice";
        const size_t before = doc->definedVariables().size();
        KRVariable* made = add(item.action);
        ASSERT_NE(made, nullptr);
        if (item.action == "addParameterGroup:") {
            EXPECT_EQ(doc->definedVariables().size(), before + 2) << "its start and its end";
        } else {
            EXPECT_EQ(doc->definedVariables().size(), before + 1);
            EXPECT_EQ(doc->undoManager()->undoActionName(), item.title);
        }
        if (auto it = expected.find(item.action); it != expected.end()) {
            std::set<std::string> shown;
            for (const auto& [name, view] : lines(*made))
                if (view) shown.insert(name);
            for (const std::string& name : it->second) EXPECT_TRUE(shown.contains(name)) << name;
        }
        doc->undoManager()->undo();
        EXPECT_EQ(doc->definedVariables().size(), before) << "undone";
    }
    for (const auto& [action, names] : expected) EXPECT_TRUE(offered.contains(action)) << action << " not offered";
}

TEST_F(DataMenuKinds, AttestGivenItsColumnsOnItsRowShowsItsPValueAndMeans) {
    auto* test = dynamic_cast<KRParameterNumberFromTTestTwoSample*>(add("addParameterTwoSampleTTest:"));
    ASSERT_TRUE(test);
    auto* first = control<platform::PopUpButton>(*test, "First");
    auto* second = control<platform::PopUpButton>(*test, "Second");
    ASSERT_TRUE(first && second);
    choose(*first, "a");
    choose(*second, "c");
    EXPECT_EQ(test->first().selectedColumn()->name(), "a");
    EXPECT_EQ(test->second().selectedColumn()->name(), "c");
    // The pooled p value of the two samples (scipy.stats.ttest_ind, equal_var=True).
    EXPECT_NEAR(test->valueOfVariable(), 0.006996060632665019, 1e-12);
    test->forceViewReset();
    auto* p = control<platform::TextField>(*test, "p value");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->stringValue(), "0.00699606063");
    EXPECT_EQ(control<platform::TextField>(*test, "First Mean")->stringValue(), "5.91666667");
    // The variance's choices are offered by their titles; the choice is one step.
    auto* variance = control<platform::PopUpButton>(*test, "Variance");
    ASSERT_TRUE(variance);
    choose(*variance, "Unequal variances");
    EXPECT_EQ(test->variance().whichTagSelected(), 1);
    doc->undoManager()->undo();
    EXPECT_EQ(test->variance().whichTagSelected(), 2);
}

TEST_F(DataMenuKinds, ANewCurrentTimeShowsTheTimeNowInItsRow) {
    KRVariable* now = add("addParameterCurrentTime:");
    ASSERT_TRUE(now);
    now->forceViewReset();
    auto* time = control<platform::TextField>(*now, "Time");
    ASSERT_TRUE(time);
    EXPECT_GT(now->valueOfVariable(), 1.6e9) << "registered for its ticks at once";
    EXPECT_EQ(time->stringValue(), VQNumberFormatter::convertFromDate(now->valueOfVariable()));
    // Its choices are offered by their titles.
    choose(*control<platform::PopUpButton>(*now, "Resolution"), "Day");
    EXPECT_EQ(std::fmod(now->valueOfVariable(), 86400.0), 0.0) << "rounded down to the day";
}

TEST_F(DataMenuKinds, ATextMenusEntriesAreTypedIntoItsRow) {
    auto* menu = dynamic_cast<KRParameterStringFromMenu*>(add("addParameterStringMenu:"));
    ASSERT_TRUE(menu);
    type(*control<platform::TextField>(*menu, "New entry"), "north");
    platform::RunLoop::main().drain();
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"Text", "north"}));
    // The row has a field for the new entry and a new empty one, and the pop-up offers it.
    ASSERT_TRUE(control<platform::TextField>(*menu, "Entry 2"));
    EXPECT_EQ(control<platform::TextField>(*menu, "Entry 2")->stringValue(), "north");
    EXPECT_EQ(control<platform::TextField>(*menu, "New entry")->stringValue(), "");
    choose(*control<platform::PopUpButton>(*menu, "Choice"), "north");
    EXPECT_EQ(menu->valueOfString(), "north");
    // An entry emptied is taken out, and the choice stays in the list.
    type(*control<platform::TextField>(*menu, "Entry 1"), "");
    platform::RunLoop::main().drain();
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"north"}));
    EXPECT_EQ(menu->valueOfString(), "north");
    EXPECT_FALSE(control<platform::TextField>(*menu, "Entry 2"));
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_EQ(menu->entries(), (std::vector<std::string>{"Text", "north"}));
    EXPECT_EQ(control<platform::TextField>(*menu, "Entry 1")->stringValue(), "Text");
}

TEST_F(DataMenuKinds, ATextSetsColumnAndChecksAreSetOnItsRow) {
    auto* set = dynamic_cast<KRTextSetFromColumn*>(add("addTextSetFromCommand:"));
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->row()->dot->isHidden()) << "no column yet";
    choose(*control<platform::PopUpButton>(*set, "Column"), "fruit");
    platform::RunLoop::main().drain();
    EXPECT_TRUE(set->row()->dot->isHidden()) << "valid with its column";
    // A box for each of the column's texts, in order, none checked.
    for (const char* text : {"apple", "fig", "pear"}) {
        auto* box = control<platform::Button>(*set, text);
        ASSERT_TRUE(box) << text;
        EXPECT_EQ(box->state(), platform::Button::kOff) << text;
    }
    control<platform::Button>(*set, "fig")->click();
    EXPECT_EQ(set->includedSet(), (std::set<std::string>{"fig"}));
    control<platform::Button>(*set, "Check All")->click();
    EXPECT_EQ(set->includedSet(), (std::set<std::string>{"apple", "fig", "pear"}));
    EXPECT_EQ(control<platform::Button>(*set, "pear")->state(), platform::Button::kOn) << "the boxes follow";
    doc->undoManager()->undo();
    EXPECT_EQ(set->includedSet(), (std::set<std::string>{"fig"}));
    EXPECT_EQ(control<platform::Button>(*set, "pear")->state(), platform::Button::kOff);
}

TEST_F(DataMenuKinds, ANumberExpressionsLinesComeFromItsGearAndAreEditedInItsRow) {
    auto* expression = dynamic_cast<KRParameterNumberFromExpression*>(add("addParameterNumberExpression:"));
    ASSERT_TRUE(expression);
    std::shared_ptr<platform::Menu> gear = expression->gearMenuFor();
    const int at = gear->indexOfItemWithTitle("Add Number from column");
    ASSERT_GE(at, 0);
    gear->itemAtIndex(at)->choose();
    ASSERT_EQ(expression->numberOfLines(), 1);
    // The line's name, its column and statistic are lines of the row.
    auto* column = control<platform::PopUpButton>(*expression, "Column");
    auto* name = control<platform::TextField>(*expression, "Name");
    ASSERT_TRUE(column && name);
    choose(*column, "a");
    type(*name, "m");
    type(*control<platform::TextField>(*expression, "Expression"), "m*2");
    EXPECT_DOUBLE_EQ(expression->valueOfVariable(), 2 * (4.1 + 5.3 + 6.2 + 5.9 + 7.4 + 6.6)) << "a sum, doubled";
    expression->forceViewReset();
    EXPECT_EQ(control<platform::TextField>(*expression, "Value")->stringValue(), "71");
    // The line's statistic is offered by its titles, as the number from a column offers them.
    auto* property = control<platform::PopUpButton>(*expression, "Property");
    ASSERT_TRUE(property);
    EXPECT_TRUE(property->isEnabled());
    choose(*property, "Maximum");
    EXPECT_DOUBLE_EQ(expression->valueOfVariable(), 2 * 7.4);
    // Each edit is its own step.
    doc->undoManager()->undo();
    EXPECT_DOUBLE_EQ(expression->valueOfVariable(), 71);
    doc->undoManager()->undo();
    EXPECT_EQ(expression->finalExpression().stringValue(), "1.0");
}

// A value line shows the value of the settings as they are after each
// edit typed or chosen on the row, without anything else laying the list
// out, and asks the screen to draw it again.
TEST_F(DataMenuKinds, ValueLinesShowTheValueAfterEachEditOnTheRow) {
    auto* expression = add("addParameterNumberExpression:");
    auto* number = add("addParameterNumberFromColumn:");
    auto* text = add("addParameterTextFromColumn:");
    ASSERT_TRUE(expression && number && text);
    platform::RunLoop::main().drain();
    auto field = [](KRVariable& v) { return control<platform::TextField>(v, "Value"); };
    for (KRVariable* v : {expression, number, text}) field(*v)->clearDirtyRects();
    // The value line after the edit, redrawn.
    auto shown = [&](KRVariable& v) {
        platform::TextField* value = field(v);
        EXPECT_FALSE(value->dirtyRects().empty()) << "not redrawn: " << value->stringValue();
        value->clearDirtyRects();
        return value->stringValue();
    };
    EXPECT_EQ(field(*expression)->stringValue(), "1");
    type(*control<platform::TextField>(*expression, "Expression"), "2*3+1");
    EXPECT_EQ(shown(*expression), "7");

    choose(*control<platform::PopUpButton>(*number, "Column"), "a");
    EXPECT_EQ(shown(*number), "35.5") << "the sum of a";
    choose(*control<platform::PopUpButton>(*number, "Property"), "Maximum");
    EXPECT_EQ(shown(*number), "7.4");

    choose(*control<platform::PopUpButton>(*text, "Column"), "fruit");
    EXPECT_EQ(shown(*text), "pear");
    for (const auto& [index, row] : std::vector<std::pair<std::string, std::string>>{{"2", "fig"}, {"4", "apple"}}) {
        type(*control<platform::TextField>(*text, "Which Index"), index);
        EXPECT_EQ(shown(*text), row) << "row " << index;
    }
    // Undo shows the value before the edit.
    doc->undoManager()->undo();
    EXPECT_EQ(shown(*text), "fig");
}
