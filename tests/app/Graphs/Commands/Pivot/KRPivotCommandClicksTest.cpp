// The pivot's click options: the view whose check boxes and pop-ups are
// found by tag and set the options and their variables, and a click on a
// drawn cell writing its natural row and column (label or number) into them.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Popover.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotCommandFixture.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pivot_command_clicks_test_file {

namespace {

using namespace pivot_test;
using PL = platform::PropertyList;

// A variable of the definitions list that keeps what a click writes.
class Written : public app_test::TestParameter {
public:
    Written(const std::string& name, Kind k, std::string returns) : returns_(std::move(returns)) {
        setName(name);
        kind = k;
    }
    std::string type() const override { return returns_; }
    std::string returnType() const override { return returns_; }
    // The undoable setters a click reaches by name: numbers and texts for a number, texts for a text.
    bool answersOperation(const std::string& operation) const override {
        if (kind == Kind::Other) return false;
        return operation == "setString:recordUndo:" || (kind == Kind::Number && operation == "setNumber:recordUndo:");
    }
    bool performOperation(const std::string& operation, const platform::PropertyList& value) override {
        if (!answersOperation(operation)) return false;
        if (value.isString()) text = value.asString();
        else number = value.asReal();
        ++writes;
        return true;
    }
    int writes = 0;

private:
    std::string returns_;
};

struct PivotClicks : PivotFixture {
    PivotClicks() {
        // A and B by X and Y, counted: A/X 2, A/Y 1, B/X 1, B/Y 3.
        choose(command->rowsColumn(), texts("r", {"A", "A", "B", "B", "A", "B", "B"}));
        choose(command->columnsColumn(), texts("c", {"X", "X", "X", "Y", "Y", "Y", "Y"}));
        update();
        doc.variables = {label.get(), count.get(), scheme.get()};
    }
    template <class T>
    std::shared_ptr<T> control(int tag) {
        return std::dynamic_pointer_cast<T>(command->clickOptionControl(tag));
    }
    std::vector<std::string> titles(const platform::PopUpButton& p) {
        std::vector<std::string> out;
        for (int i = 0; i < p.numberOfItems(); ++i)
            out.push_back(p.itemAtIndex(i)->isSeparator() ? "-" : p.itemAtIndex(i)->title());
        return out;
    }
    KRButtonInputController& box(const std::string& key) { return *dynamic_cast<KRButtonInputController*>(command->setting(key)); }
    KRVariableSelectorController& chosen(const std::string& key) {
        return *dynamic_cast<KRVariableSelectorController*>(command->setting(key + " Variable"));
    }
    // Draws into a 3 × 10 window and clicks in the screen point of the graph point.
    bool clickAt(double x, double y, PL& hit) {
        auto info = command_test::windowInfo(0, 3, 0, 10);
        KRDrawingScratch scratch;
        command->setLastInfo(info);
        if (!command->computeDrawingObjectForScale(info, scratch)) return false;
        PL extra = PL::dictionary();
        hit = PL::dictionary();
        return command->hitTestWithEvent({info->transformX(x), info->transformY(y)}, platform::Event{}, extra, hit);
    }
    std::shared_ptr<Written> label = std::make_shared<Written>("label", Written::Kind::Text, "String");
    std::shared_ptr<Written> count = std::make_shared<Written>("count", Written::Kind::Number, "Number");
    std::shared_ptr<Written> scheme = std::make_shared<Written>("ramp", Written::Kind::Other, "Color Scheme");
};

TEST_F(PivotClicks, TheViewSetsTheOptionsAndTheirVariablesByTag) {
    EXPECT_TRUE(command->allowClickAction());
    EXPECT_FALSE(command->viewForClickOptions());
    command->loadViewForClickOptions();
    ASSERT_TRUE(command->viewForClickOptions());
    const struct {
        int tag;
        const char* key;
        std::vector<std::string> offered;
    } cases[] = {{100, "Overwrite Row Label", {"Nothing", "-", "label", "count"}},
                 {102, "Overwrite Row Number", {"Nothing", "-", "count"}},
                 {200, "Overwrite Column Label", {"Nothing", "-", "label", "count"}},
                 {202, "Overwrite Column Number", {"Nothing", "-", "count"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto button = control<platform::Button>(c.tag);
        auto popUp = control<platform::PopUpButton>(c.tag + 1);
        ASSERT_TRUE(button && popUp);
        EXPECT_EQ(button->title(), c.key);
        EXPECT_EQ(titles(*popUp), c.offered) << "the colour scheme is no click target";
        EXPECT_EQ(popUp->titleOfSelectedItem(), "Nothing");
        button->click();
        EXPECT_TRUE(box(c.key).selected());
        popUp->userSelects(static_cast<int>(c.offered.size()) - 1);
        EXPECT_EQ(chosen(c.key).variable(), count.get());
    }
    EXPECT_TRUE(command->clickOptionIsActive());

    // Choosing is one undo step; undo gives the option its previous variable back.
    auto rowLabel = control<platform::PopUpButton>(101);
    rowLabel->userSelects(2);
    EXPECT_EQ(chosen("Overwrite Row Label").variable(), label.get());
    EXPECT_EQ(rowLabel->titleOfSelectedItem(), "label");
    doc.undo.undo();
    EXPECT_EQ(chosen("Overwrite Row Label").variable(), count.get());
    rowLabel->userSelects(0);
    EXPECT_EQ(chosen("Overwrite Row Label").variable(), nullptr) << "\"Nothing\" chooses none";

    // A read-only document keeps the choice and shows it again.
    doc.readOnly = true;
    rowLabel->userSelects(2);
    EXPECT_EQ(chosen("Overwrite Row Label").variable(), nullptr);
    EXPECT_EQ(rowLabel->titleOfSelectedItem(), "Nothing");
    doc.readOnly = false;

    command->disconnectViewForClickOptions();
    EXPECT_FALSE(command->viewForClickOptions());
    EXPECT_FALSE(box("Overwrite Row Label").hasConnectedUI());
    EXPECT_EQ(rowLabel->target(), nullptr);
    rowLabel->userSelects(2);
    EXPECT_EQ(chosen("Overwrite Row Label").variable(), nullptr) << "a let-go pop-up changes nothing";
}

TEST_F(PivotClicks, AClickWritesTheNaturalRowAndColumnOfTheCell) {
    box("Overwrite Row Label").setSelectionRecordUndo(true, false);
    chosen("Overwrite Row Label").setVariableRecordUndo(label.get(), false);
    box("Overwrite Column Number").setSelectionRecordUndo(true, false);
    chosen("Overwrite Column Number").setVariableRecordUndo(count.get(), false);
    PL hit;
    // The click action is off: nothing is written.
    EXPECT_FALSE(clickAt(1.2, 0.5, hit));
    EXPECT_EQ(label->writes + count->writes, 0);

    command->toggleClickAction();
    // Category B, its right bar (column Y): label "B", column number 2.
    ASSERT_TRUE(clickAt(2.2, 0.5, hit));
    EXPECT_EQ(label->text, "B");
    EXPECT_EQ(count->number, 2);
    ASSERT_TRUE(hit.get("Handled click"));
    EXPECT_EQ(hit.get("Handled click")->asString(), "YES");

    // Shown in decreasing order, B stands first; a click there still names B, and the
    // row number counts the natural order.
    order("Row Category Order", "Decreasing");
    update();
    box("Overwrite Row Number").setSelectionRecordUndo(true, false);
    auto rowNumber = std::make_shared<Written>("row", Written::Kind::Number, "Number");
    doc.variables.push_back(rowNumber.get());
    chosen("Overwrite Row Number").setVariableRecordUndo(rowNumber.get(), false);
    ASSERT_TRUE(clickAt(0.8, 0.5, hit));
    EXPECT_EQ(label->text, "B");
    EXPECT_EQ(rowNumber->number, 2);
    EXPECT_EQ(count->number, 1) << "the left bar is column X";

    // Between the two categories nothing is hit and nothing written.
    int writes = label->writes + count->writes + rowNumber->writes;
    EXPECT_FALSE(clickAt(1.5, 0.5, hit));
    EXPECT_EQ(label->writes + count->writes + rowNumber->writes, writes);

    // The same label again is not written again, yet the click is handled.
    writes = label->writes;
    ASSERT_TRUE(clickAt(0.8, 0.5, hit));
    EXPECT_EQ(label->writes, writes);

    // A variable without a setter of the kind leaves the click to the command's own hit test.
    box("Overwrite Row Number").setSelectionRecordUndo(false, false);
    box("Overwrite Column Number").setSelectionRecordUndo(false, false);
    auto other = std::make_shared<Written>("other", Written::Kind::Other, "String");
    chosen("Overwrite Row Label").setVariableRecordUndo(other.get(), false);
    EXPECT_FALSE(clickAt(2.2, 0.5, hit));
    EXPECT_FALSE(hit.get("Handled click"));
}

}  // namespace

namespace {

// The row's indicator and the popover that holds the options view.
TEST_F(PivotClicks, TurningTheClickActionOnShowsItsOptionsAtTheRowsIndicator) {
    command->containingView();
    ASSERT_TRUE(command->row());
    const std::shared_ptr<platform::Button> indicator = command->row()->clickIndicator;
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->isHidden()) << "the action is off";
    EXPECT_LE(indicator->frame().x + indicator->frame().width, command->row()->gear->frame().x);

    platform::MenuItem sender;
    command->performAction("toggleClickAction:", sender);
    EXPECT_TRUE(command->includeClickAction());
    EXPECT_FALSE(indicator->isHidden());
    ASSERT_TRUE(command->clickOptionsPopover());
    const platform::Popover& popover = *command->clickOptionsPopover();
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(popover.positioningView(), indicator.get());
    EXPECT_EQ(popover.preferredEdge(), platform::Popover::Edge::MinX);
    EXPECT_EQ(popover.behavior(), platform::Popover::Behavior::SemiTransient);
    ASSERT_TRUE(command->viewForClickOptions());
    EXPECT_EQ(popover.contentView(), command->viewForClickOptions());
    EXPECT_TRUE(control<platform::Button>(100)) << "the options view";

    // The indicator toggles the popover; the view exists only while it shows.
    ASSERT_TRUE(indicator->sendAction());
    EXPECT_FALSE(command->clickOptionsPopover());
    EXPECT_FALSE(command->viewForClickOptions());
    ASSERT_TRUE(indicator->sendAction());
    ASSERT_TRUE(command->clickOptionsPopover());
    // Closed from outside (a click elsewhere): the view is let go as well.
    command->clickOptionsPopover()->close();
    EXPECT_FALSE(command->clickOptionsPopover());
    EXPECT_FALSE(command->viewForClickOptions());

    // Dropping the row closes an open popover.
    ASSERT_TRUE(indicator->sendAction());
    command->clearView();
    EXPECT_FALSE(command->clickOptionsPopover());
    EXPECT_FALSE(command->viewForClickOptions());
    EXPECT_EQ(indicator->target(), nullptr);

    // Turned off: the switch only.
    command->performAction("toggleClickAction:", sender);
    EXPECT_FALSE(command->includeClickAction());
    EXPECT_FALSE(command->clickOptionsPopover());
}

}  // namespace

}  // namespace kr_pivot_command_clicks_test_file
