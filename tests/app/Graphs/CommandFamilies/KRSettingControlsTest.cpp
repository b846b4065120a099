// The settings of every kind the Commands menu adds, opened in the command
// list: every line of a setting has a control beside its name, and a change
// made through a control is the setting's, saved and undone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Commands/MBAxisSelector.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRColorGradientLine.h"
#include "app/Settings/InputControllers/KRColorGradientSelectorController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRFileInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontSample.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/FontPanel.h"
#include "platform/UI/GradientStops.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/PathControl.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/RotationDial.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"
#include "tests/app/Graphs/CommandFamilies/PanelLayoutSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The add actions of the Commands menu, pre-release kinds included.
std::vector<std::string> addCommandActions() {
    std::vector<std::string> actions;
    std::set<std::string> seen;
    for (const std::string& id : KRDocumentToolbar::allowedItemIdentifiers(true)) {
        std::optional<KRToolbarItem> tool = KRDocumentToolbar::itemForIdentifier(id, false);
        if (!tool || tool->action.rfind("add", 0) != 0 || tool->action == "addNewGraph:") continue;
        // A group is made around the selected commands, and its markers have no settings lines.
        if (tool->action == "addCollapser:") continue;
        if (seen.insert(tool->action).second) actions.push_back(tool->action);
    }
    // The freehand command is in the Commands menu only, not among the toolbar's items.
    if (seen.insert("addFreehand:").second) actions.push_back("addFreehand:");
    return actions;
}

void eachView(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) eachView(*sub, visit);
}

// A line's title: a field that takes no typing.
bool isTitle(const platform::View& view) {
    const auto* field = dynamic_cast<const platform::TextField*>(&view);
    return field && !field->isEditable();
}

// A line's control: beside its title, or under it where its choices'
// titles need the line's whole width (the y axis grows upward).
bool controlOfLine(const platform::View& label, const platform::View& other) {
    const double middle = label.frame().y + label.frame().height / 2;
    const bool beside = other.frame().x >= label.frame().x + label.frame().width - 1 && other.frame().y <= middle &&
                        other.frame().y + other.frame().height >= middle;
    const double below = middle - 22;
    const bool under = other.frame().x > label.frame().x && other.frame().y <= below &&
                       other.frame().y + other.frame().height >= below;
    return beside || under;
}

// The names of the setting lines in the open row that have nothing beside their name.
std::vector<std::string> bareLines(DataDrawingCommand& command, platform::View& settings) {
    // A line shows its setting's title.
    std::map<std::string, std::string> known;
    for (const std::string& name : command.objectNames()) known.emplace(KRSettingControls::lineTitle(name), name);
    std::vector<std::string> bare;
    eachView(settings, [&](platform::View& view) {
        auto* label = dynamic_cast<platform::TextField*>(&view);
        // A hidden line (a setting the others make pointless) shows nothing.
        if (!label || label->isEditable() || label->isHidden() || !known.count(label->stringValue()) ||
            !label->superview())
            return;
        bool beside = false;
        for (const auto& other : label->superview()->subviews())
            if (other.get() != label && !other->isHidden() && !isTitle(*other) && controlOfLine(*label, *other))
                beside = true;
        if (!beside)
            bare.push_back(label->stringValue() + " (" +
                           std::string(command.objectWithName(known.at(label->stringValue()))->className()) + ")");
    });
    return bare;
}

// The control on the line of the named setting.
std::shared_ptr<platform::View> controlOnLine(platform::View& settings, const std::string& name,
                                              const DataDrawingCommand* command = nullptr) {
    // The line's title: the one the kind's layout gives it, else the name in words.
    const std::string title = command ? command->settingLineTitle(name) : KRSettingControls::lineTitle(name);
    // Of two lines of one title (a side's and the other's), the one read out by the name.
    std::shared_ptr<platform::View> found, named;
    eachView(settings, [&](platform::View& view) {
        auto* label = dynamic_cast<platform::TextField*>(&view);
        if (named || !label || label->isEditable() || label->stringValue() != title || !label->superview()) return;
        for (const auto& other : label->superview()->subviews())
            if (other.get() != label && !isTitle(*other) && controlOfLine(*label, *other)) {
                if (!found) found = other;
                if (other->accessibilityLabel() == name) named = other;
            }
    });
    return named ? named : found;
}

// Picks the first item of the pop-up other than the one shown (the line's
// control, or the pop-up in it: a scheme's pop-up beside its well).
void pickAnother(platform::View& control) {
    platform::PopUpButton* popUp = nullptr;
    eachView(control, [&](platform::View& view) {
        if (!popUp) popUp = dynamic_cast<platform::PopUpButton*>(&view);
    });
    ASSERT_TRUE(popUp) << typeid(control).name();
    for (int i = 0; i < popUp->numberOfItems(); ++i) {
        const auto item = popUp->itemAtIndex(i);
        if (i != popUp->indexOfSelectedItem() && item->isEnabled() && !item->isSeparator() && !item->submenu()) {
            popUp->userSelects(i);
            return;
        }
    }
    ADD_FAILURE() << "no other item to pick among " << popUp->numberOfItems() << " " << (popUp->numberOfItems() ? popUp->itemAtIndex(0)->title() : "") << " enabled " << (popUp->numberOfItems() ? popUp->itemAtIndex(0)->isEnabled() : 0);
}

// An undone setting has every value it had again; a part of a setting that
// is made when first needed (a font's own colour) may stay.
void expectRestored(const platform::PropertyList& now, const platform::PropertyList& before) {
    if (!before.isDictionary() || !now.isDictionary()) {
        EXPECT_EQ(platform::PropertyListJSON::toJSON(now), platform::PropertyListJSON::toJSON(before));
        return;
    }
    for (const std::string& key : before.keys()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(now.get(key));
        EXPECT_EQ(platform::PropertyListJSON::toJSON(*now.get(key)), platform::PropertyListJSON::toJSON(*before.get(key)));
    }
}

// The text entered in the control's field (the control itself, or the first field in it).
void type(platform::View& control, const std::string& text) {
    platform::TextField* field = nullptr;
    eachView(control, [&](platform::View& v) {
        if (!field) field = dynamic_cast<platform::TextField*>(&v);
    });
    ASSERT_TRUE(field && field->isEditable()) << typeid(control).name();
    field->enter(text);
}

template <class Kind>
Kind* firstOf(platform::View& control) {
    Kind* found = nullptr;
    eachView(control, [&](platform::View& v) {
        if (!found) found = dynamic_cast<Kind*>(&v);
    });
    return found;
}

// A drag on the line's dial from its centre to a point (dx, dy) from it, as the display's events play it.
void turnDial(platform::View& control, double dx, double dy) {
    auto* dial = firstOf<platform::RotationDial>(control);
    ASSERT_TRUE(dial);
    ASSERT_TRUE(dial->beginTurn(false));
    dial->turnTo(platform::GraphicsPoint{dx / 2, dy / 2}, false);  // too near the centre: nothing
    dial->turnTo(platform::GraphicsPoint{dx, dy}, false);
    dial->endTurn();
}

struct SettingControls : command_base_test::OpenCommandFixture {
    // A new command of the action, its undo steps cleared, and the control on the setting's line.
    std::shared_ptr<platform::View> controlOfNew(const std::string& action, const std::string& setting,
                                                 std::shared_ptr<DataDrawingCommand>& command) {
        command = add(action);
        if (!command) return nullptr;
        // A setting its kind shows only for some choices: those made first.
        panel_layout_support::revealLine(*command, setting);
        doc->undoManager()->removeAllActions();
        return controlOnLine(*command->rowView()->viewToToggle(), setting, command.get());
    }
    // The title the setting's pop-up shows in a new command of the action
    // read from the saved settings.
    std::string titleShownAfterReading(const std::string& action, const std::string& setting,
                                       const platform::PropertyList& saved) {
        std::shared_ptr<DataDrawingCommand> command = graph->addCommandForAction(action);
        if (!command) return "no command";
        command->fillFromPropertyListDataFile(saved, nullptr);
        command->containingListView();
        command->setOpen(true);
        panel_layout_support::revealLine(*command, setting);
        std::shared_ptr<platform::View> control =
            controlOnLine(*command->rowView()->viewToToggle(), setting, command.get());
        auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
        return popUp && popUp->selectedItem() ? popUp->selectedItem()->title() : "no pop-up";
    }
};

}  // namespace

TEST_F(SettingControls, EverySettingOfEveryKindHasAControl) {
    ASSERT_TRUE(graph);
    const std::vector<std::string> actions = addCommandActions();
    ASSERT_GT(actions.size(), 20u);
    std::string faults;
    for (const std::string& action : actions) {
        std::shared_ptr<DataDrawingCommand> command = add(action);
        if (!command) {
            faults += action + ": no command\n";
            continue;
        }
        const std::shared_ptr<platform::View> settings = command->rowView()->viewToToggle();
        if (!settings) {
            faults += action + ": no settings area\n";
            continue;
        }
        // A kind with no lines says so rather than opening to an empty area.
        if (settings->subviews().empty()) faults += command->className() + ": an empty settings area\n";
        for (const std::string& line : bareLines(*command, *settings))
            faults += command->className() + ": " + line + "\n";
    }
    EXPECT_EQ(faults, "");
}

// A menu line offers its kind's items: none is a pop-up that is off,
// showing only the stored choice.
TEST_F(SettingControls, EveryMenuLineOffersItsItems) {
    std::string off;
    for (const std::string& action : addCommandActions()) {
        std::shared_ptr<DataDrawingCommand> command = add(action);
        if (!command) continue;
        const std::shared_ptr<platform::View> settings = command->rowView()->viewToToggle();
        for (const std::string& name : command->objectNames()) {
            if (!dynamic_cast<KRMenuInputController*>(command->objectWithName(name))) continue;
            std::shared_ptr<platform::View> control = controlOnLine(*settings, name);
            auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
            if (popUp && !popUp->isEnabled()) off += command->className() + ": " + name + "\n";
        }
    }
    EXPECT_EQ(off, "");
}

// The lines come in the order the kind connects its settings (the columns
// it draws and their defaults first for the scatter), each group's lines in
// that order on its page, top down; each control is labelled by its line's
// name for a screen reader.
TEST_F(SettingControls, TheLinesFollowTheKindsOrderAndNameTheirControls) {
    std::shared_ptr<DataDrawingCommand> command = add("addScatter:");
    ASSERT_TRUE(command);
    const std::shared_ptr<platform::View> settings = command->rowView()->viewToToggle();
    const std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
    ASSERT_TRUE(tabs);
    // The lines of a group's page, top down, by their titles (a setting's name or the title given it).
    std::set<std::string> titles;
    for (const std::string& name : command->objectNames()) titles.insert(command->settingLineTitle(name));
    auto linesOf = [&](const std::string& group) {
        std::vector<std::pair<double, std::string>> lines;
        const int at = tabs->indexOfTabWithIdentifier(group);
        if (at < 0) return std::vector<std::string>{};
        eachView(*tabs->tabAtIndex(at).page, [&](platform::View& view) {
            auto* label = dynamic_cast<platform::TextField*>(&view);
            if (label && !label->isEditable() &&
                (command->objectWithName(label->stringValue()) || titles.count(label->stringValue())))
                lines.push_back({-label->frame().y, label->stringValue()});
        });
        std::stable_sort(lines.begin(), lines.end());
        std::vector<std::string> names;
        for (const auto& line : lines) names.push_back(line.second);
        return names;
    };
    const std::vector<std::string> data = linesOf("Data"), markers = linesOf("Markers");
    ASSERT_GT(data.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(data.begin(), data.begin() + 4),
              (std::vector<std::string>{"X", "Default X", "Y", "Default Y"}));
    EXPECT_EQ(data.back(), command->settingLineTitle("Magnify Option")) << "the base's settings last";
    ASSERT_FALSE(markers.empty());
    EXPECT_EQ(markers.front(), "Point Style");
    for (const char* name : {"X", "Point Size"}) {
        std::shared_ptr<platform::View> control = controlOnLine(*settings, name);
        ASSERT_TRUE(control) << name;
        EXPECT_EQ(control->accessibilityLabel(), name);
    }
}

// A menu or segmented line has something to choose: a pop-up with no items
// leaves its setting where it is. The graph's own commands (its axes, style sheet and
// canvas) are looked at beside every kind the Commands menu adds.
TEST_F(SettingControls, EveryMenuAndSegmentedLineHasItemsToChoose) {
    ASSERT_TRUE(graph);
    std::vector<std::shared_ptr<DataDrawingCommand>> commands(graph->commandList().begin(), graph->commandList().end());
    for (const std::string& action : addCommandActions())
        if (std::shared_ptr<DataDrawingCommand> command = add(action)) commands.push_back(command);
    std::string empty;
    for (const std::shared_ptr<DataDrawingCommand>& command : commands) {
        command->containingListView();
        command->setOpen(true);
        const std::shared_ptr<platform::View> settings = command->rowView()->viewToToggle();
        for (const std::string& name : command->objectNames()) {
            KRInputController* input = command->objectWithName(name);
            if (!dynamic_cast<KRMenuInputController*>(input) && !dynamic_cast<KRSegmentedInputController*>(input))
                continue;
            const std::shared_ptr<platform::View> control = controlOnLine(*settings, name);
            if (auto* segmented = dynamic_cast<platform::SegmentedControl*>(control.get())) {
                if (segmented->segmentCount() == 0) empty += command->className() + ": " + name + "\n";
                continue;
            }
            auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
            if (!popUp) continue;
            // A pop-up without a menu of its own shows only its stored tag, as "tag = N".
            int choices = 0;
            for (int i = 0; i < popUp->numberOfItems(); ++i)
                if (!popUp->itemAtIndex(i)->isSeparator() && popUp->itemAtIndex(i)->title().rfind("tag = ", 0) != 0)
                    ++choices;
            if (choices == 0) empty += command->className() + ": " + name + "\n";
        }
    }
    EXPECT_EQ(empty, "");
}

// For a table of control kinds: the user's change through the line's
// control changes the setting in the command's saved list, and one Undo
// brings the saved setting back.
TEST_F(SettingControls, AChangeThroughAControlIsSavedAndUndone) {
    struct Case {
        const char* action;
        const char* setting;
        std::function<void(platform::View&)> operate;
    };
    const std::vector<Case> cases = {
        {"addAnalysis:", "Number Suffix", [](platform::View& c) { type(c, " kg"); }},
        {"addScatter:", "Constant Label",
         [](platform::View& c) {
             // A token text's line: its token field, edited as the display edits it, then left.
             platform::TokenField* field = nullptr;
             eachView(c, [&](platform::View& v) {
                 if (!field) field = dynamic_cast<platform::TokenField*>(&v);
             });
             ASSERT_TRUE(field);
             field->beginEditing();
             field->setSelectedRange({field->length(), 0});
             field->typeText("High");
             field->endEditing();
             // Beside it, the button whose menu adds tokens to this text.
             KRAddTokenButton* add = nullptr;
             eachView(c, [&](platform::View& v) {
                 if (!add) add = dynamic_cast<KRAddTokenButton*>(&v);
             });
             ASSERT_TRUE(add);
             EXPECT_EQ(add->tokenField().get(), field);
             std::shared_ptr<platform::Menu> menu = add->mouseDown();
             ASSERT_TRUE(menu);
             EXPECT_GT(menu->numberOfItems(), 3);
         }},
        {"addScatter:", "Point Color Method", pickAnother},
        {"addScatter:", "Point Marker Scheme", pickAnother},
        {"addScatter:", "Mask", pickAnother},
        {"addAnalysis:", "Line Style", pickAnother},
        {"addLegend:", "Background", pickAnother},
        {"addScalarField:", "Display Include Grid",
         [](platform::View& c) {
             auto* segments = dynamic_cast<platform::SegmentedControl*>(&c);
             ASSERT_TRUE(segments);
             segments->userSelects(segments->selectedSegment() == 0 ? 1 : 0);
         }},
        {"addScatter:", "Label Formatter", pickAnother},
        {"addExtraAxis:", "Label Rotation", [](platform::View& c) { type(c, "45"); }},
        {"addHistogram:", "Smooth Per Bin",
         [](platform::View& c) {
             auto* box = dynamic_cast<platform::Button*>(&c);
             ASSERT_TRUE(box);
             EXPECT_EQ(box->imageName(), "Check Box");
             EXPECT_EQ(box->state(), platform::Button::kOff);
             box->click();
             EXPECT_EQ(box->state(), platform::Button::kOn);
         }},
        {"addScatter:", "Label Font",
         [](platform::View& c) {
             KRFontSample* button = nullptr;
             eachView(c, [&](platform::View& v) {
                 if (!button) button = dynamic_cast<KRFontSample*>(&v);
             });
             ASSERT_TRUE(button);
             button->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {4, 4}));
             ASSERT_TRUE(platform::FontPanel::shared().hasTarget());
             EXPECT_TRUE(platform::FontPanel::shared().userChoseFont("Liberation Serif", "Italic", 17));
         }},
    };
    // A second y axis, for the axis setting to move to.
    ASSERT_TRUE(graph->addSplitYAxis());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.setting);
        std::shared_ptr<DataDrawingCommand> command;
        std::shared_ptr<platform::View> control = controlOfNew(c.action, c.setting, command);
        ASSERT_TRUE(command && control);
        const platform::PropertyList before = command->propertyList(platform::PropertyList());
        ASSERT_TRUE(before.get(c.setting));
        c.operate(*control);
        platform::RunLoop::main().drain();
        const platform::PropertyList after = command->propertyList(platform::PropertyList());
        EXPECT_NE(*after.get(c.setting), *before.get(c.setting));
        ASSERT_TRUE(doc->undoManager()->canUndo());
        doc->undoManager()->undo();
        platform::RunLoop::main().drain();
        expectRestored(*command->propertyList(platform::PropertyList()).get(c.setting), *before.get(c.setting));
    }
}

// A gradient's line shows its stops on a strip and a well for each colour
// the kind lets the user choose: two colours, then three with a middle stop
// that moves along the strip (in steps of 0.02) and sets the location of the
// middle colour; a well's colour reaches the setting (and so the fill) and
// the strip; each change is one undo step, which the strip follows.
TEST_F(SettingControls, TheFillGradientsStopsAreShownMovedAndRecoloured) {
    std::shared_ptr<DataDrawingCommand> command;
    std::shared_ptr<platform::View> control = controlOfNew("addHistogram:", "Fill Gradient", command);
    ASSERT_TRUE(command && control);
    auto* line = dynamic_cast<KRColorGradientLine*>(control.get());
    ASSERT_TRUE(line);
    auto* fill = dynamic_cast<KRFillStyleInputController*>(command->objectWithName("Fill"));
    ASSERT_TRUE(fill);
    KRColorGradientSelectorController& gradient = fill->fillGradient();
    using Gradient = KRColorGradientSelectorController;
    control->setFrame({0, 0, 300, 18});
    auto* popUp = firstOf<platform::PopUpButton>(*control);
    ASSERT_TRUE(popUp);
    platform::GradientStops& strip = *line->strip();
    // The gradient as the command saves it (inside its fill).
    auto saved = [&] { return gradient.propertyList(platform::PropertyList()); };

    popUp->userSelects(popUp->indexOfItemWithTag(Gradient::kTwoColors));
    ASSERT_EQ(strip.stops().size(), 2u);
    EXPECT_EQ(line->shownWells().size(), 2u);
    EXPECT_FALSE(strip.stops()[0].movable || strip.stops()[1].movable);

    popUp->userSelects(popUp->indexOfItemWithTag(Gradient::kThreeColors));
    ASSERT_EQ(strip.stops().size(), 3u) << "three colours add the middle stop";
    ASSERT_EQ(line->shownWells().size(), 3u);
    EXPECT_EQ(strip.stops()[1].offset, 0.5);
    EXPECT_GT(line->shownWells()[0]->frame().x, strip.frame().x + strip.width()) << "the wells right of the strip";

    // The middle stop dragged to 31.1% of the strip (0.32 after rounding to 0.02), past the end, then to 0.7: one undo step.
    doc->undoManager()->removeAllActions();
    const double wide = strip.width();
    ASSERT_TRUE(strip.userPresses(0.5 * wide));
    EXPECT_TRUE(strip.userDrags(0.311 * wide));
    EXPECT_EQ(gradient.locationOfMiddleColor().currentString(), "0.32");
    strip.userDrags(1.3 * wide);
    EXPECT_EQ(strip.stops()[1].offset, 1) << "kept between its neighbours";
    EXPECT_TRUE(strip.userDrags(0.7 * wide));
    EXPECT_EQ(gradient.locationOfMiddleColor().currentString(), "0.7");
    EXPECT_EQ(*saved().get("Location of Middle"), platform::PropertyList::string("0.7"));
    doc->undoManager()->undo();
    EXPECT_EQ(gradient.locationOfMiddleColor().currentString(), "0.5") << "the whole drag is one undo step";
    EXPECT_EQ(strip.stops()[1].offset, 0.5) << "the strip follows the undo";

    // The middle colour recoloured through its well: the setting, the fill's gradient and the strip have it.
    line->shownWells()[1]->userPicksColor({1, 0, 0, 1});
    platform::RunLoop::main().drain();
    EXPECT_EQ(strip.stops()[1].color, (platform::GraphicsColor{1, 0, 0, 1}));
    KRColorGradient::Ptr made = gradient.gradient();
    ASSERT_TRUE(made && made->gradientArray());
    const VQDoubleArrayContainer& list = *made->gradientArray();
    ASSERT_EQ(list.n(), 3);
    const double* values = list.constDoublePointer();
    // Column-major, five rows a stop: the middle stop's place, then its red, green, blue and alpha.
    EXPECT_EQ((std::vector<double>{values[5], values[6], values[7], values[8], values[9]}),
              (std::vector<double>{0.5, 1, 0, 0, 1}));
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    EXPECT_NE(strip.stops()[1].color, (platform::GraphicsColor{1, 0, 0, 1}));

    popUp->userSelects(popUp->indexOfItemWithTag(Gradient::kPresetDark));
    EXPECT_EQ(line->shownWells().size(), 0u) << "a preset has no colours to choose";
    ASSERT_EQ(strip.stops().size(), 2u);
    EXPECT_EQ(strip.stops()[0].color, (platform::GraphicsColor{0, 0, 0, 0.85}));
}

// The graph's own rows: the axes' label rotation is a field of degrees (a
// rotation out of range refused), the style sheet's grid lines a pop-up of
// line types; each change is saved, drawn from, and one Undo takes it back.
TEST_F(SettingControls, TheAxesRotationAndTheGridStylesHaveControls) {
    struct Case {
        const char* type;
        const char* setting;
        std::function<void(platform::View&)> operate;
        platform::PropertyList expected;
    };
    const Case cases[] = {
        {"Main Axis", "X Label Rotation", [](platform::View& c) { type(c, "45"); }, platform::PropertyList::real(45)},
        {"Main Axis", "Y Label Rotation", [](platform::View& c) { type(c, "-90"); }, platform::PropertyList::real(-90)},
        // The dial beside the field: a drag to 37 degrees snaps to 30, and the field follows.
        {"Main Axis", "X Label Rotation",
         [](platform::View& c) {
             turnDial(c, 40 * std::cos(0.6458), 40 * std::sin(0.6458));
             auto* field = firstOf<platform::TextField>(c);
             ASSERT_TRUE(field);
             EXPECT_EQ(field->stringValue(), "30");
         },
         platform::PropertyList::real(30)},
        {"Style Settings", "Grid Style",
         [](platform::View& c) {
             auto* popUp = dynamic_cast<platform::PopUpButton*>(&c);
             ASSERT_TRUE(popUp);
             const int at = popUp->menu()->indexOfItemWithTitle("Dashes");
             ASSERT_GE(at, 0);
             EXPECT_GE(popUp->menu()->indexOfItemWithTitle("No Grid"), 0);
             popUp->userSelects(at);
         },
         platform::PropertyList::integer(6)},
        {"Style Settings", "Minor Grid Style",
         [](platform::View& c) {
             auto* popUp = dynamic_cast<platform::PopUpButton*>(&c);
             ASSERT_TRUE(popUp);
             EXPECT_EQ(popUp->titleOfSelectedItem(), "Dots");  // the stored default, 4
             popUp->userSelects(popUp->menu()->indexOfItemWithTitle("No Grid"));
         },
         platform::PropertyList::integer(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        std::shared_ptr<DataDrawingCommand> command;
        for (const auto& head : graph->commandList())
            if (head->type() == c.type) command = head;
        ASSERT_TRUE(command);
        command->containingListView();
        command->setOpen(true);
        doc->undoManager()->removeAllActions();
        std::shared_ptr<platform::View> control = controlOnLine(*command->rowView()->viewToToggle(), c.setting);
        ASSERT_TRUE(control);
        const platform::PropertyList before = *command->propertyList(platform::PropertyList()).get(c.setting);
        c.operate(*control);
        platform::RunLoop::main().drain();
        EXPECT_EQ(command->propertyList(platform::PropertyList()).get(c.setting)->asReal(), c.expected.asReal());
        ASSERT_TRUE(doc->undoManager()->canUndo());
        doc->undoManager()->undo();
        platform::RunLoop::main().drain();
        EXPECT_EQ(command->propertyList(platform::PropertyList()).get(c.setting)->asReal(), before.asReal());
    }
    auto* style = graph->styleSettingsCommand();
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->shouldDrawGrid());
    style->fillFromPropertyListDataFile(
        platform::PropertyList::dictionary({{"Grid Style", platform::PropertyList::integer(1)}}), nullptr);
    EXPECT_FALSE(style->shouldDrawGrid());
}

// The fill's gradient line offers the gradient's kinds: the two presets as
// their pictures (no title), the others by name; the choice is the fill's,
// saved and undone.
TEST_F(SettingControls, TheFillGradientOffersItsPresetsAsPicturesAndItsOtherKindsByName) {
    std::shared_ptr<DataDrawingCommand> command;
    std::shared_ptr<platform::View> control = controlOfNew("addHistogram:", "Fill Gradient", command);
    ASSERT_TRUE(command && control);
    auto* popUp = firstOf<platform::PopUpButton>(*control);
    ASSERT_TRUE(popUp);
    std::vector<std::string> titles;
    for (int i = 0; i < popUp->numberOfItems(); ++i) titles.push_back(popUp->itemAtIndex(i)->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"", "", "2 Colors", "3 Colors"}));
    for (int i : {0, 1})
        EXPECT_EQ(popUp->itemAtIndex(i)->imageName(),
                  KRColorGradientSelectorController::presetImageName(popUp->itemAtIndex(i)->tag()));
    auto* fill = dynamic_cast<KRFillStyleInputController*>(command->objectWithName("Fill"));
    ASSERT_TRUE(fill);
    KRMenuInputController& kind = fill->fillGradient().gradientType();
    EXPECT_EQ(popUp->selectedTag(), kind.whichTagSelected());
    const int before = kind.whichTagSelected();
    const int other = before == KRColorGradientSelectorController::kThreeColors ? 0 : 3;
    popUp->userSelects(other);
    EXPECT_EQ(kind.whichTagSelected(), popUp->itemAtIndex(other)->tag());
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    EXPECT_EQ(kind.whichTagSelected(), before);
    popUp->drawRect(*platform::GraphicsContext::createBitmap(10, 10, 10, 10), {});
    EXPECT_EQ(popUp->selectedTag(), before) << "the pop-up shows the undone choice";
    // Chosen again, the choice is saved and read back.
    popUp->userSelects(other);
    const platform::PropertyList saved = command->propertyList(platform::PropertyList());
    auto reread = graph->addCommandForAction("addHistogram:");
    ASSERT_TRUE(reread);
    reread->fillFromPropertyListDataFile(saved, nullptr);
    auto* readFill = dynamic_cast<KRFillStyleInputController*>(reread->objectWithName("Fill"));
    ASSERT_TRUE(readFill);
    EXPECT_EQ(readFill->fillGradient().gradientType().whichTagSelected(), popUp->itemAtIndex(other)->tag());
}

// The style sheet's "Axis Line Color" holds the axis line's width (the key
// documents have it under): its line says so and takes a number, which
// the style draws the axes with.
TEST_F(SettingControls, TheStylesAxisLineWidthIsANumberUnderItsStoredKey) {
    DataDrawingCommand* style = graph->styleSettingsCommand();
    ASSERT_TRUE(style);
    style->containingListView();
    style->setOpen(true);
    doc->undoManager()->removeAllActions();
    platform::View& settings = *style->rowView()->viewToToggle();
    EXPECT_FALSE(controlOnLine(settings, "Axis Line Color")) << "no line under the stored key's words";
    std::shared_ptr<platform::View> control = controlOnLine(settings, "Axis Line Width");
    ASSERT_TRUE(control);
    EXPECT_EQ(control->accessibilityLabel(), "Axis Line Width");
    type(*control, "2.5");
    platform::RunLoop::main().drain();
    const platform::PropertyList list = style->propertyList(platform::PropertyList());
    const platform::PropertyList* stored = list.get("Axis Line Color");
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(graph->styleSettingsCommand()->boxLineWidth(), 2.5);
    EXPECT_NE(platform::PropertyListJSON::toJSON(*stored).find("2.5"), std::string::npos)
        << platform::PropertyListJSON::toJSON(*stored);
    // A colour well sits on the axis colour's line.
    EXPECT_TRUE(dynamic_cast<KRColorWell*>(controlOnLine(settings, "Axis Color").get()));
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    EXPECT_DOUBLE_EQ(graph->styleSettingsCommand()->boxLineWidth(), 0.5);
}

// A slider's line shows the value in its field beside the slider as the
// line is built, before any change.
TEST_F(SettingControls, EverySliderLineShowsItsValue) {
    int sliders = 0;
    std::string empty;
    for (const std::string& action : addCommandActions()) {
        std::shared_ptr<DataDrawingCommand> command = add(action);
        if (!command) continue;
        const std::shared_ptr<platform::View> settings = command->rowView()->viewToToggle();
        for (const std::string& name : command->objectNames()) {
            if (!dynamic_cast<KRNumberSliderInputController*>(command->objectWithName(name))) continue;
            panel_layout_support::revealLine(*command, name);
            std::shared_ptr<platform::View> control = controlOnLine(*settings, name, command.get());
            if (!control) continue;
            platform::TextField* field = nullptr;
            eachView(*control, [&](platform::View& v) {
                if (!field) field = dynamic_cast<platform::TextField*>(&v);
            });
            ++sliders;
            if (!field || field->stringValue().empty()) empty += command->className() + ": " + name + "\n";
        }
    }
    EXPECT_GT(sliders, 0);
    EXPECT_EQ(empty, "");
}

TEST(SettingControlsTitles, EveryLineTitleIsWordsAUserReads) {
    const std::pair<const char*, const char*> cases[] = {{"intervalPoint", "Interval Point"},
                                                         {"intervalEndCap", "Interval End Cap"},
                                                         {"intervalPoint Option", "Interval Point Option"},
                                                         {"X Label Rotation", "X Label Rotation"},
                                                         {"Degree/Radians", "Degree/Radians"},
                                                         {"X Date Year Format ICU", "X Date Year Format ICU"},
                                                         {"", ""}};
    for (const auto& [name, title] : cases) EXPECT_EQ(KRSettingControls::lineTitle(name), title) << name;
}

// The menus whose items the kinds give: the line's pop-up lists them, by
// title, and choosing one stores its tag in the saved list; one Undo brings
// the first choice back.
TEST_F(SettingControls, AKindsMenuListsItsItemsAndTheChoiceIsSaved) {
    struct Case {
        const char* action;
        const char* setting;
        std::vector<std::string> titles;
        const char* choose;
        int64_t tag;
        // Whether the redraw is checked: a setting of a part that is not drawn
        // (the contours while they are off) asks for none.
        bool redraws = true;
    };
    const std::vector<std::string> valueLabelFormats = {
        "No Numbers", "2 Significant", "3 Significant", "4 Significant", "8 Significant", "#", "#.#", "#.##",
        "#.###", "#.####", "#.#####", "#.######", "Scientific, 2 Digits", "Scientific, 4 Digits",
        "Scientific, 8 Digits", "Scientific, 15 Digits", "#,###", "#,###.##"};
    std::vector<std::string> meshFormats(valueLabelFormats.begin() + 1, valueLabelFormats.end());
    meshFormats.insert(meshFormats.end(), {"Engineering", "Engineering, 1 Decimal", "Engineering, 2 Decimals",
                                           "Engineering, 3 Decimals", "Engineering, 4 Decimals", "Number Format"});
    const std::vector<std::string> engineeringUnits = {"Powers of Ten", "SI Prefixes", "SI Prefixes, Femto to Kilo"};
    const std::vector<std::string> thousands = {"1,234.5", "1,234.50", "1,235", "1234.5", "1234.50", "1235"};
    const std::vector<Case> cases = {
        {"addScatter:", "Error Style",
         {"No Error", "No Caps", "Tiny Caps", "Small Caps", "Medium Caps", "Wide Caps", "Single Line", "Diamond",
          "Ellipse"},
         "Ellipse", 9},
        {"addBars:", "Error Style", {"No Error", "No Caps", "Small Caps", "Medium Caps", "Wide Caps"}, "Wide Caps", 4},
        {"addSimpleBars:", "Error Style", {"No Caps", "Tiny Caps", "Small Caps", "Medium Caps", "Wide Caps"},
         "Tiny Caps", 7},
        {"addScatter:", "Labels Rotation", {"Horizontal", "Rotated Left", "Rotated Right", "Half Left", "Half Right"},
         "Half Right", 5},
        {"addSimpleBars:", "Label Rotation", {"Horizontal", "Rotated Left", "Rotated Right"}, "Rotated Right", 3},
        {"addConnection:", "Label Rotation", {"Horizontal", "Rotated Right", "Rotated Left"}, "Rotated Left", 3},
        {"addConnection:", "End Caps", {"None", "Bars", "Arrow", "Round", "Arrows at Both Ends"}, "Arrow", 3},
        {"addBars:", "Label Placement", {"Inside at Base", "Centered", "Beyond End", "Inside at End"}, "Centered", 2},
        {"addZoom:", "Anchor", {"Top Right", "Top Left", "Bottom Left", "Bottom Right"}, "Bottom Left", 3},
        // (A legend added from the menu may already stand right of the plot, out of the data's way.)
        {"addLegend:", "Graph Position", {"Inside", "Below the X Axis", "At the Title", "Right of the Plot"},
         "At the Title", 3},
        {"addLines:", "Extent", {"Across the Graph", "Across the Axes", "From and To"}, "From and To", 3},
        {"addPie:", "Start Option", {"At 0 Degrees", "At 90 Degrees", "At the Start Value"}, "At the Start Value", 10},
        {"addSimpleBars:", "Pattern Type 2",
         {"Falling Diagonals", "Rising Diagonals", "Diagonal Cross", "Horizontal Lines", "Vertical Lines", "Grid"},
         "Grid", 6},
        {"addExtraAxis:", "Degree/Radians", {"Radians", "Degrees"}, "Degrees", 2},
        {"addFit:", "Draw Guess", {"Never", "Until Fitted", "Always"}, "Always", 3},
        {"addAnalysis:", "Count Value Type", {"Count", "Count, % of Row", "Count, % of Column"}, "Count, % of Row",
         20},
        {"addBox:", "X or Y", {"Groups along X", "Groups along Y"}, "Groups along Y", 2},
        {"addScalarField:", "Contour Draw Values Text Option", {"No Labels", "Every Contour", "Every n-th Contour"},
         "Every Contour", 2, false},
        {"addAnalysis:", "Row Date Option",
         {"Years", "Quarters", "Months", "Weeks from Sunday", "Weeks from Monday", "Days", "Days, Centered", "Hours",
          "Minutes", "Quarter of the Year", "Month of the Year", "Week of the Year", "Day of the Month",
          "Weekday, Sunday First", "Weekday, Monday First", "Hour of the Day", "Morning and Afternoon"},
         "Weekday, Monday First", 14},
        {"addAnalysis:", "Column Month Display", {"1, 2, 3, ...", "J, F, M, ...", "Jan, Feb, Mar, ..."},
         "Jan, Feb, Mar, ...", 3},
        {"addAnalysis:", "Style", {"Solid Colors", "Gradients", "Patterns", "Noise", "Color Scheme"}, "Color Scheme",
         40},
        {"addAnalysis:", "Number Formatter", valueLabelFormats, "Scientific, 4 Digits", 104},
        {"addBox:", "Number Format", valueLabelFormats, "#,###.##", 202},
        {"addScalarField:", "Value Formatter Option", meshFormats, "Engineering, 2 Decimals", 402},
        {"addScalarField:", "Contour Value Formatter", meshFormats, "Number Format", 1000, false},
        {"addScalarField:", "Value Alignment",
         {"Left, Above", "Left", "Left, Below", "Centered, Above", "Centered", "Centered, Below", "Right, Above",
          "Right", "Right, Below"},
         "Right, Below", 12},
        {"addScalarField:", "Predefined Ramp",
         {"Black to White", "White to Black", "Turbo", "Turbo, Reversed", "Black, Red, Yellow, White",
          "White, Yellow, Red, Black", "Viridis", "Viridis, Reversed", "Inferno", "Inferno, Reversed", "Plasma",
          "Plasma, Reversed", "Magma", "Magma, Reversed", "Cividis", "Cividis, Reversed"},
         "Inferno", 22},
        {"addColorRampLegend:", "Format", {"Standard", "Scientific", "Engineering", "Thousands"}, "Engineering", 3},
        {"addColorRampLegend:", "Engineering", engineeringUnits, "SI Prefixes", 2},
        {"addColorRampLegend:", "Thousands", thousands, "1,235", 3},
        {"addExtraAxis:", "Automatic Format", {"Standard", "Scientific", "Engineering", "Thousands", "Format String"},
         "Format String", 5},
        {"addExtraAxis:", "Automatic Engineering Units", engineeringUnits, "SI Prefixes, Femto to Kilo", 3},
        {"addExtraAxis:", "Automatic Thousands", thousands, "1234.50", 5},
        {"addExtraAxis:", "Currency", {"1,000", "1,000.00", "1 000", "1.000", "1.000,00"},
         "1.000,00", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.setting);
        std::shared_ptr<DataDrawingCommand> command;
        std::shared_ptr<platform::View> control = controlOfNew(c.action, c.setting, command);
        auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
        ASSERT_TRUE(command && popUp);
        EXPECT_TRUE(popUp->isEnabled());
        std::vector<std::string> titles;
        int chosen = -1;
        for (int i = 0; i < popUp->numberOfItems(); ++i) {
            if (popUp->itemAtIndex(i)->isSeparator()) continue;
            titles.push_back(popUp->itemAtIndex(i)->title());
            if (titles.back() == c.choose) chosen = i;
        }
        EXPECT_EQ(titles, c.titles);
        ASSERT_GE(chosen, 0);
        const platform::PropertyList before = *command->propertyList(platform::PropertyList()).get(c.setting);
        const std::string shown = popUp->selectedItem()->title();
        graph->setWaitingForAnUpdateCall(false);
        popUp->userSelects(chosen);
        if (c.redraws) {
            EXPECT_TRUE(graph->waitingForAnUpdateCall()) << "the graph is not redrawn";
        }
        platform::RunLoop::main().drain();
        const platform::PropertyList saved = command->propertyList(platform::PropertyList());
        EXPECT_EQ(saved.get(c.setting)->asInteger(), c.tag);
        ASSERT_TRUE(doc->undoManager()->canUndo());
        doc->undoManager()->undo();
        platform::RunLoop::main().drain();
        EXPECT_EQ(*command->propertyList(platform::PropertyList()).get(c.setting), before);
        EXPECT_EQ(popUp->selectedItem()->title(), shown);
        EXPECT_EQ(titleShownAfterReading(c.action, c.setting, saved), c.choose);
    }
}

// The axis line is the grid of the graph's axes (a column per x axis, a row
// per y axis), coming with the first axis added while the row is open and
// growing with the next; a press released on a cell chooses it, saved by
// number and undone in one step.
TEST_F(SettingControls, TheAxisLineIsTheGridOfTheGraphsAxes) {
    std::shared_ptr<DataDrawingCommand> command = add("addScatter:");
    ASSERT_TRUE(command);
    EXPECT_FALSE(controlOnLine(*command->rowView()->viewToToggle(), "Axis")) << "an axis line with nothing to choose";
    ASSERT_TRUE(graph->addSplitXAxis());
    platform::RunLoop::main().drain();
    std::shared_ptr<platform::View> control = controlOnLine(*command->rowView()->viewToToggle(), "Axis");
    auto* grid = dynamic_cast<MBAxisSelector*>(control.get());
    ASSERT_TRUE(grid) << "the axis line is no grid";
    ASSERT_TRUE(grid->usedInController());
    EXPECT_EQ(grid->usedInController()->numberOfX(), 2);
    ASSERT_TRUE(graph->addSplitYAxis());
    platform::RunLoop::main().drain();
    EXPECT_EQ(grid->usedInController()->numberOfX(), 2);
    EXPECT_EQ(grid->usedInController()->numberOfY(), 2);
    auto context = platform::GraphicsContext::createBitmap(60, 20, 60, 20);
    grid->drawRect(*context, grid->bounds());
    doc->undoManager()->removeAllActions();
    // The second column, the first row: x axis 2 (number 1), the main y axis.
    const platform::GraphicsPoint cell = grid->convertPointToView({grid->width() * 0.75, 2}, nullptr);
    platform::EventTracking::resetForTesting();
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, cell));
    grid->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, cell));
    const platform::PropertyList saved = *command->propertyList(platform::PropertyList()).get("Axis");
    EXPECT_EQ(saved.get("Which X")->asInteger(), 1);
    EXPECT_EQ(saved.get("Which Y")->asInteger(), 0);
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    EXPECT_EQ(command->propertyList(platform::PropertyList()).get("Axis")->get("Which X")->asInteger(), 0);
    EXPECT_EQ(grid->selectedX(), 0);
}

// A segmented choice's line is a row of the segments as the kind names
// them: a click on one, or an arrow key, is the setting's choice, one undo
// step.
TEST_F(SettingControls, ASegmentedChoiceIsARowOfItsSegments) {
    std::shared_ptr<DataDrawingCommand> command = add("addScalarField:");
    ASSERT_TRUE(command);
    panel_layout_support::revealLine(*command, "Display Include Values");
    doc->undoManager()->removeAllActions();
    std::shared_ptr<platform::View> control =
        controlOnLine(*command->rowView()->viewToToggle(), "Display Include Values", command.get());
    auto* segments = dynamic_cast<platform::SegmentedControl*>(control.get());
    ASSERT_TRUE(segments);
    std::vector<std::string> titles;
    for (int i = 0; i < segments->segmentCount(); ++i) titles.push_back(segments->segment(i).label);
    EXPECT_EQ(titles, (std::vector<std::string>{"Always", "Not in Magnify", "In Magnify"}));
    EXPECT_EQ(segments->selectedTag(), 1);
    auto saved = [&] {
        return command->propertyList(platform::PropertyList()).get("Display Include Values")->asInteger();
    };
    segments->userSelects(2);
    EXPECT_EQ(saved(), 3);
    segments->keyDown(platform::Event::key(platform::KeyCode::kLeftArrow));
    EXPECT_EQ(saved(), 2);
    EXPECT_EQ(segments->selectedTag(), 2);
    segments->keyDown(platform::Event::key(platform::KeyCode::kLeftArrow));
    segments->keyDown(platform::Event::key(platform::KeyCode::kLeftArrow));  // at the first: stays
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Option Change");
    doc->undoManager()->undo();
    EXPECT_EQ(saved(), 2);
    EXPECT_EQ(segments->selectedTag(), 2) << "the segments show the setting undone";
}

// A font chosen while the style menu is on a style sheet font makes it the
// user's font ("Specify..."), so that it shows; one Undo takes both back.
TEST_F(SettingControls, AFontChosenOnAStyleSheetFontSwitchesToSpecify) {
    std::shared_ptr<DataDrawingCommand> command = add("addScatter:");
    ASSERT_TRUE(command);
    doc->undoManager()->removeAllActions();
    std::shared_ptr<platform::View> control = controlOnLine(*command->rowView()->viewToToggle(), "Label Font");
    ASSERT_TRUE(control);
    KRFontSample* button = nullptr;
    platform::PopUpButton* style = nullptr;
    eachView(*control, [&](platform::View& v) {
        if (!button) button = dynamic_cast<KRFontSample*>(&v);
        if (!style) style = dynamic_cast<platform::PopUpButton*>(&v);
    });
    ASSERT_TRUE(button && style);
    const platform::PropertyList before = *command->propertyList(platform::PropertyList()).get("Label Font");
    ASSERT_NE(before.get("Font")->asInteger(), 10);
    button->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {4, 4}));
    ASSERT_TRUE(platform::FontPanel::shared().userChoseFont("Liberation Serif", "Italic", 17));
    platform::RunLoop::main().drain();
    const platform::PropertyList after = *command->propertyList(platform::PropertyList()).get("Label Font");
    EXPECT_EQ(after.get("Font")->asInteger(), 10);
    EXPECT_EQ(after.get("Size")->asReal(), 17);
    EXPECT_EQ(style->titleOfSelectedItem(), "Specify...");
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    expectRestored(*command->propertyList(platform::PropertyList()).get("Label Font"), before);
    EXPECT_FALSE(doc->undoManager()->canUndo());
}

// Typed values a setting cannot take are refused with a message beside the
// field, and leave the setting and the field's text as they were.
TEST_F(SettingControls, BadTextIsRefusedWithAMessage) {
    struct Case {
        const char* action;
        const char* setting;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"addExtraAxis:", "Label Rotation", "120"},
        {"addExtraAxis:", "Label Rotation", "45 degrees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.text);
        std::shared_ptr<DataDrawingCommand> command = add(c.action);
        KRFloatingAlert::removeAlert();
        std::shared_ptr<platform::View> control = controlOnLine(*command->rowView()->viewToToggle(), c.setting);
        ASSERT_TRUE(control);
        // The field itself, or the field of a line that holds more (an angle's dial).
        auto* inside = firstOf<platform::TextField>(*control);
        ASSERT_TRUE(inside);
        auto& field = *inside;
        const std::string shown = field.stringValue();
        const platform::PropertyList before = command->propertyList(platform::PropertyList());
        type(*control, c.text);
        EXPECT_EQ(*command->propertyList(platform::PropertyList()).get(c.setting), *before.get(c.setting));
        EXPECT_TRUE(KRFloatingAlert::isShown());
        EXPECT_EQ(KRFloatingAlert::anchor(), &field);
        EXPECT_EQ(field.stringValue(), shown);
    }
}

// A date's line reads and shows year-month-day with or without the time of
// day in UTC whatever the user's zone, as its picker does, refuses a day the
// month does not have instead of rolling it on, and shows a day picked in
// the picker's calendar at once.
TEST_F(SettingControls, ADateLineWorksInUTCAndFollowsItsPicker) {
    const char* zone = std::getenv("TZ");
    const std::optional<std::string> kept = zone ? std::optional<std::string>(zone) : std::nullopt;
    setenv("TZ", "Europe/Berlin", 1);
    KRDateInputController date(0);
    std::shared_ptr<platform::View> control = KRSettingControls::controlFor(&date);
    ASSERT_TRUE(control);
    auto* field = firstOf<platform::TextField>(*control);
    auto* picker = firstOf<platform::DatePicker>(*control);
    ASSERT_TRUE(field && picker);
    EXPECT_EQ(picker->timeZone(), "GMT");
    EXPECT_EQ(picker->target(), dynamic_cast<platform::ControlTarget*>(control.get()));
    EXPECT_EQ(field->stringValue(), "1970-01-01 00:00:00");
    struct Typed {
        const char* text;
        double seconds;
        const char* shown;
    };
    for (const Typed& c : {Typed{"2024-03-01 13:30:00", 1709299800, "2024-03-01 13:30:00"},
                           Typed{"2024-07-01 12:00:00", 1719835200, "2024-07-01 12:00:00"},
                           Typed{"2024-03-01", 1709251200, "2024-03-01 00:00:00"}}) {
        SCOPED_TRACE(c.text);
        type(*control, c.text);
        EXPECT_EQ(date.timeInSeconds(), c.seconds);
        EXPECT_EQ(field->stringValue(), c.shown);
        EXPECT_EQ(picker->dateValue(), c.seconds);
    }
    for (const char* bad : {"2024-02-30", "2024-03-01 25:00:00", "March 1", "10000-01-01"}) {
        SCOPED_TRACE(bad);
        KRFloatingAlert::removeAlert();
        type(*control, bad);
        EXPECT_EQ(date.timeInSeconds(), 1709251200.0);
        EXPECT_TRUE(KRFloatingAlert::isShown());
        EXPECT_EQ(field->stringValue(), "2024-03-01 00:00:00");
    }
    // A day picked in the calendar: the setting's, and the field shows it.
    picker->pick(1709251200.0 + 3 * 86400);
    EXPECT_EQ(date.timeInSeconds(), 1709251200.0 + 3 * 86400);
    EXPECT_EQ(field->stringValue(), "2024-03-04 00:00:00");
    platform::RunLoop::main().drain();

    // A setting that goes before its line: a later pick reaches nothing.
    auto held = std::make_shared<KRDateInputController>(0);
    std::shared_ptr<platform::View> line = KRSettingControls::controlFor(held.get());
    auto* orphan = firstOf<platform::DatePicker>(*line);
    ASSERT_TRUE(orphan);
    held.reset();
    orphan->pick(86400);
    EXPECT_EQ(firstOf<platform::TextField>(*line)->stringValue(), "1970-01-01 00:00:00");
    if (kept) setenv("TZ", kept->c_str(), 1);
    else unsetenv("TZ");
}

// A scheme made from a selector's "Create" item takes that item's place as
// the chosen one, and the "Create" item stays, so a second one can be made.
TEST_F(SettingControls, ASchemeCreatedFromTheLinesPopUpIsChosenAndTheCreateItemStays) {
    std::shared_ptr<DataDrawingCommand> command;
    std::shared_ptr<platform::View> control = controlOfNew("addScatter:", "Point Color Method", command);
    // The pop-up after the well that pictures the chosen scheme.
    auto* popUp = firstOf<platform::PopUpButton>(*control);
    ASSERT_TRUE(popUp);
    auto createItem = [&] {
        int at = -1, count = 0;
        for (int i = 0; i < popUp->numberOfItems(); ++i)
            if (popUp->itemAtIndex(i)->title() == "Create Color Scheme") at = i, ++count;
        EXPECT_EQ(count, 1) << "Create items";
        return at;
    };
    auto schemes = [&] {
        int count = 0;
        for (int i = 0; i < popUp->numberOfItems(); ++i)
            if (!popUp->itemAtIndex(i)->isSeparator() && popUp->itemAtIndex(i)->tag() >= 0 &&
                popUp->itemAtIndex(i)->title() != "Create Color Scheme")
                ++count;
        return count;
    };
    for (int made = 1; made <= 2; ++made) {
        SCOPED_TRACE(made);
        const int create = createItem();
        ASSERT_GE(create, 0);
        popUp->userSelects(create);
        platform::RunLoop::main().drain();
        EXPECT_EQ(schemes(), made);
        ASSERT_TRUE(popUp->selectedItem());
        EXPECT_NE(popUp->selectedItem()->title(), "Create Color Scheme");
        EXPECT_NE(popUp->indexOfSelectedItem(), 0) << "None is shown";
    }
    createItem();
}

namespace {

// A range, a point or a number list takes the text of the field it is given
// (a field from a layout shows the stored value): the line's new field shows
// the setting's text first, so that opening the settings keeps every value.
TEST(SettingControlsFields, ANewFieldShowsTheSettingsTextAndKeepsIt) {
    struct Case {
        std::shared_ptr<KRTextFieldInputController> input;
        std::string text;
    };
    const Case cases[] = {
        {std::make_shared<KRRangeInputController>("0,10"), "0,10"},
        {std::make_shared<KRPointInputController>("1,2"), "1,2"},
        {std::make_shared<KRNumberListInputController>("1,2,3"), "1,2,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input->className());
        std::shared_ptr<platform::View> control = KRSettingControls::controlFor(c.input.get());
        auto* field = dynamic_cast<platform::TextField*>(control.get());
        ASSERT_TRUE(field);
        EXPECT_EQ(c.input->currentString(), c.text);
        EXPECT_EQ(field->stringValue(), c.text);
    }
}

// A file's line: the button at its left chooses the file in the open panel
// (as a double click on the path does); the chosen file's path shows beside
// it, none before a file is chosen, and a cancelled panel changes nothing.
TEST(SettingControlsFields, AFilesLineShowsThePathOfTheFileItsButtonChose) {
    const std::string chosen = (ambrel_test::freshDir("file-line") / "values.mat").string();
    auto file = std::make_shared<KRFileInputController>();
    std::shared_ptr<platform::View> control = KRSettingControls::controlFor(file.get());
    ASSERT_TRUE(control);
    platform::Button* button = nullptr;
    platform::PathControl* path = nullptr;
    eachView(*control, [&](platform::View& view) {
        if (auto* b = dynamic_cast<platform::Button*>(&view)) button = b;
        if (auto* p = dynamic_cast<platform::PathControl*>(&view)) path = p;
    });
    ASSERT_TRUE(button && path);
    EXPECT_FALSE(path->isHiddenOrHasHiddenAncestor()) << "the path is shown on the line";
    EXPECT_GT(path->frame().x, button->frame().x) << "beside the button";
    EXPECT_FALSE(path->path());

    button->click();
    std::shared_ptr<platform::OpenPanel> sheet = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(sheet) << "the button opens the open panel";
    EXPECT_EQ(sheet->allowedFileTypes(), (std::vector<std::string>{"mat", "qxbin"}));
    sheet->userChooses({chosen});
    EXPECT_EQ(file->filePath(), chosen);
    EXPECT_EQ(path->path(), chosen);
    ASSERT_FALSE(path->components().empty());
    EXPECT_EQ(path->components().back().name, "values.mat");

    path->doubleClick();
    sheet = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(sheet) << "a double click on the path chooses again";
    sheet->userCancels();
    EXPECT_EQ(file->filePath(), chosen);
    EXPECT_EQ(path->path(), chosen);
}

// The label of the open row's line that shows the title.
platform::TextField* lineLabel(platform::View& settings, const std::string& title) {
    platform::TextField* found = nullptr;
    eachView(settings, [&](platform::View& view) {
        auto* label = dynamic_cast<platform::TextField*>(&view);
        if (!found && label && !label->isEditable() && label->stringValue() == title) found = label;
    });
    return found;
}

// The extra axis keeps its reciprocal scale under the misspelt key saved
// documents hold, and its line says what it is.
TEST_F(SettingControls, TheReciprocalScaleLineIsTitledRightUnderItsStoredKey) {
    std::shared_ptr<DataDrawingCommand> command = add("addExtraAxis:");
    ASSERT_TRUE(command);
    platform::View& settings = *command->rowView()->viewToToggle();
    EXPECT_TRUE(lineLabel(settings, "Reciprocal Scale"));
    EXPECT_FALSE(lineLabel(settings, "Reciprocal Sale"));
    const platform::PropertyList saved = command->propertyList(platform::PropertyList());
    EXPECT_TRUE(saved.get("Reciprocal Sale"));
    EXPECT_FALSE(saved.get("Reciprocal Scale"));
}

// The histogram's step size is used only once its spacing is chosen: until
// then it has no line, and its line comes (and goes again on Undo) with the
// spacing picked in its pop-up.
TEST_F(SettingControls, TheHistogramsStepSizeShowsOnceTheSpacingUsesIt) {
    std::shared_ptr<DataDrawingCommand> command;
    std::shared_ptr<platform::View> spacing = controlOfNew("addHistogram:", "Spacing", command);
    ASSERT_TRUE(command && spacing);
    platform::View& settings = *command->rowView()->viewToToggle();
    EXPECT_FALSE(lineLabel(settings, "Step Size")) << "shown while the spacing is automatic";
    pickAnother(*spacing);
    platform::RunLoop::main().drain();
    platform::TextField* label = lineLabel(settings, "Step Size");
    std::shared_ptr<platform::View> step = controlOnLine(settings, "Step Size");
    ASSERT_TRUE(label && step) << "no line with a spacing that uses it";
    EXPECT_FALSE(label->isHidden() || step->isHidden()) << "hidden with a spacing that uses it";
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_FALSE(lineLabel(settings, "Step Size")) << "shown once the spacing is automatic again";
}

// A colour line's well shows the colour the command draws with: a fill that
// follows one of the style sheet's numbered colours shows that colour, not
// the setting's own, and the pie's n-th well is its n-th slice's colour.
TEST_F(SettingControls, AColourWellShowsTheColourDrawn) {
    const std::pair<const char*, const char*> cases[] = {
        {"addBars:", "Fill Color"},          {"addPie:", "Solid Color 1"}, {"addPie:", "Solid Color 2"},
        {"addSimpleBars:", "Solid Color 1"}, {"addSimpleBars:", "Solid Color 3"},
    };
    for (const auto& [action, setting] : cases) {
        SCOPED_TRACE(std::string(action) + " " + setting);
        std::shared_ptr<DataDrawingCommand> command;
        std::shared_ptr<platform::View> control = controlOfNew(action, setting, command);
        ASSERT_TRUE(command && control);
        auto* well = dynamic_cast<KRColorWell*>(control.get());
        auto* color = dynamic_cast<KRColorSelectorController*>(command->lineInput(setting));
        ASSERT_TRUE(well && color);
        ASSERT_TRUE(color->currentlyConnected()) << "follows a colour of the style sheet";
        ASSERT_TRUE(color->color());
        EXPECT_NE(*color->color(), color->specifiedColor()) << "the case shows nothing";
        EXPECT_EQ(well->color(), *color->color());
    }
}

// A line's width typed into its field is one undo step: one Undo brings
// the width back and leaves nothing more to undo.
TEST_F(SettingControls, ALineWidthTypedIsOneUndoStep) {
    std::shared_ptr<DataDrawingCommand> command;
    std::shared_ptr<platform::View> control = controlOfNew("addPlot:", "Line Width", command);
    ASSERT_TRUE(command && control);
    auto* style = dynamic_cast<KRLineStyleInputController*>(command->objectWithName("Line Style"));
    ASSERT_TRUE(style);
    const double before = style->lineWidth();
    type(*control, "3.5");
    platform::RunLoop::main().drain();
    EXPECT_DOUBLE_EQ(style->lineWidth(), 3.5);
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_DOUBLE_EQ(style->lineWidth(), before);
    EXPECT_FALSE(doc->undoManager()->canUndo()) << "a second step left";
}

}  // namespace
