/*
 * Tests settings commands driven from outside by entry name, mostly on the axis settings of an
 * empty controller. A name leads to an input of the command, and a call succeeds if that input is
 * of a fitting kind; otherwise it is refused, usually with one line in the system log. Setters on
 * a worker thread wait for the controller's sync, getters there are refused. Further tests cover
 * the choice of wrapper class, detaching on removal, host controls bound to inputs, and pictures.
 */
#include "app/Services/MBSources/Commands/MBCommand.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBGraph.h"
#include "platform/UI/Button.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct MBCommandTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    std::shared_ptr<MBCommand> axis;
    MBCommandTest() {
        // Cleared once the controller exists, so that comparing the whole log shows both the
        // expected reports and the absence of others.
        platform::SystemLog::clearForTesting();
        axis = controller->axisSettings();
    }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
};

TEST_F(MBCommandTest, SettingsByEntryNameRoundTrip) {
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(controller->axisSettings(), controller->axisSettings());  // one wrapper per command
    axis->setNumberForEntry(2.5, "Specified Ratio");
    EXPECT_EQ(axis->getNumberForEntry("Specified Ratio"), 2.5);
    // The space at the end belongs to the text and must survive the round trip, since a prefix is
    // set directly before a number.
    EXPECT_TRUE(axis->setStringForEntry("km ", "X Prefix"));
    EXPECT_EQ(axis->getStringForEntry("X Prefix"), "km ");
    // Recording is asked for here, yet the controller's document must not have started an undo
    // stream by the end of the test.
    EXPECT_TRUE(axis->setStringForEntryRecordUndo("1,2,3", "X Ticks Values", true));
    EXPECT_EQ(axis->getStringForEntry("X Ticks Values"), "1,2,3");
    axis->selectTagForEntry(2, "X Type");
    EXPECT_EQ(axis->selectedTagForEntry("X Type"), 2);
    EXPECT_TRUE(axis->selectButtonForEntry(true, "Draw X Labels"));
    EXPECT_TRUE(axis->getButtonStateForEntry("Draw X Labels"));
    // The result tells whether the call worked and not the new state of the box, so switching it
    // off also returns true.
    EXPECT_TRUE(axis->selectButtonForEntry(false, "Draw X Labels"));
    EXPECT_FALSE(axis->getButtonStateForEntry("Draw X Labels"));
    EXPECT_FALSE(controller->document().hasStartedAnUndoStream());
    EXPECT_TRUE(reports().empty());
    const auto names = axis->entryNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(MBCommandTest, MissingEntriesAndWrongKindsAreReportedAndChangeNothing) {
    ASSERT_NE(axis, nullptr);
    struct Case {
        std::function<void()> call;
        std::string report;
    };
    // The refusals show in the return value where there is one: -1 for a tag, false for a setter
    // that answers, nothing for a number. The two setters without a result can be noticed through
    // the log alone.
    const Case cases[] = {
        {[&] { EXPECT_EQ(axis->selectedTagForEntry("Nope"), -1); }, "selectedTagForEntry:  Could not find the entry \"Nope\""},
        {[&] { EXPECT_EQ(axis->selectedTagForEntry("Hide"), -1); },
         "selectedTagForEntry:  \"Hide\" needs to be a menu or segmented input"},
        {[&] { EXPECT_FALSE(axis->setStringForEntry("x", "Hide")); }, "setString:forEntry:  Doesn't work for \"Hide\""},
        {[&] { EXPECT_FALSE(axis->setStringForEntry("x", "nope")); }, "setString:forEntry:  Could not find the entry \"nope\""},
        {[&] { EXPECT_EQ(axis->getNumberForEntry("X Prefix"), std::nullopt); },
         "getNumberForEntry:  \"X Prefix\" needs to be a number input input"},
        {[&] { axis->setNumberForEntry(1, "X Prefix"); }, "setNumber:forEntry: Only works for Number and List of Numbers inputs"},
        {[&] { axis->selectTagForEntry(1, "Hide"); }, "selectTag:forEntry:  \"Hide\" needs to be a menu or a segmented input"},
        {[&] { EXPECT_FALSE(axis->selectButtonForEntry(true, "X Type")); },
         "selectButton:forEntry:  \"X Type\" needs to be a check box input"},
    };
    for (const Case& c : cases) {
        platform::SystemLog::clearForTesting();
        c.call();
        // Comparing the whole log, cleared for each case, makes sure that a refusal is reported
        // once and not by several layers in turn.
        EXPECT_EQ(reports(), (std::vector<std::string>{c.report}));
    }
    // A missing entry for a number is silent.
    platform::SystemLog::clearForTesting();
    axis->setNumberForEntry(1, "Nope");
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(controller->document().hasStartedAnUndoStream());
}

TEST_F(MBCommandTest, OffMainSettersWaitForSyncAndGettersAreRefused) {
    ASSERT_NE(axis, nullptr);
    // Starts with a number so that finding it empty afterwards proves the getter's refusal and not
    // merely that nothing was assigned.
    std::optional<double> seen = 0.0;
    std::thread([&] {
        axis->setNumberForEntry(4, "Specified Ratio");
        axis->selectTagForEntry(3, "X Type");
        seen = axis->getNumberForEntry("Specified Ratio");
    }).join();
    EXPECT_EQ(seen, std::nullopt);
    // One line for three calls: the two setters are accepted silently from the worker, and the
    // getter alone complains.
    EXPECT_EQ(reports(), (std::vector<std::string>{"getNumberForEntry: can not call this from a second thread."}));
    platform::RunLoop::main().drain();
    // The run loop has been drained but no sync has run, so the ratio must still be the old one.
    // Sync and a second drain then bring in both waiting settings.
    EXPECT_NE(axis->getNumberForEntry("Specified Ratio"), 4);
    std::thread([&] { controller->sync(); }).join();
    platform::RunLoop::main().drain();
    EXPECT_EQ(axis->getNumberForEntry("Specified Ratio"), 4);
    EXPECT_EQ(axis->selectedTagForEntry("X Type"), 3);
}

TEST_F(MBCommandTest, FactoryChoosesByTypeAndRemovalDetaches) {
    // A class with nothing of its own, used as a recognisable result of the factory. It inherits
    // the constructors so that the registered function can build it from the same two arguments.
    struct Marked : MBCommand {
        using MBCommand::MBCommand;
    };
    auto block = controller->currentGraph()->addDrawingCommandWithType("Text Block");
    ASSERT_NE(block, nullptr);
    const MBCommand& plain = *block;
    EXPECT_EQ(typeid(plain), typeid(MBCommand));  // a kind without a wrapper class of its own
    MBCommand::registerWrapperForType("Text Block", [](auto c, auto d) { return std::make_shared<Marked>(c, d); });
    // The wrapper is made directly from the command, because the one in block was created before
    // the registration and keeps its class.
    EXPECT_NE(std::dynamic_pointer_cast<Marked>(MBCommand::withControllerCommand({}, block->command())), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Marked>(controller->styleSettings()), nullptr);
    // The registration is static and would outlast this test, so it is taken back here. Otherwise
    // later tests would get Marked for this type.
    MBCommand::registerWrapperForType("Text Block", nullptr);
    EXPECT_EQ(MBCommand::withControllerCommand({}, nullptr), nullptr);

    auto wrapper = controller->commandFrom(block->command().get());
    // Counted after commandFrom, when the command's wrapper is sure to be in the cache, so the
    // removal must lower the count by exactly one.
    const size_t cached = controller->cachedCommandCount();
    controller->removeDrawingCommand(wrapper);
    EXPECT_TRUE(wrapper->isDisconnected());
    EXPECT_EQ(controller->cachedCommandCount(), cached - 1);
    wrapper->setHidden(true);  // detached: nothing happens
    EXPECT_FALSE(wrapper->isHidden());
}

TEST_F(MBCommandTest, TokensOfATitle) {
    ASSERT_NE(axis, nullptr);
    // One piece of fixed text and one reference to a column. Both must come back as separate
    // tokens in the same order, not joined into one string.
    const std::vector<MBToken> title{MBToken::tokenWithString("Speed of "), MBToken::tokenWithColumn("x")};
    EXPECT_TRUE(axis->setTokensForEntry(title, "X Title"));
    auto back = axis->getTokensForEntry("X Title");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].string(), "Speed of ");
    EXPECT_EQ((*back)[1].columnName(), "x");
    // X Prefix takes a plain string, as other tests show, but no tokens, so the same list that the
    // title accepted is refused here.
    EXPECT_FALSE(axis->setTokensForEntry(title, "X Prefix"));
    EXPECT_EQ(reports(), (std::vector<std::string>{"setTokens:forEntry:  Doesn't work for \"X Prefix\""}));
}

TEST_F(MBCommandTest, HostControlsFollowTheirSettings) {
    ASSERT_NE(axis, nullptr);
    EXPECT_FALSE(axis->hasConnectedUI());
    auto field = std::make_shared<platform::TextField>();
    auto button = std::make_shared<platform::Button>();
    ASSERT_TRUE(axis->connectFieldToEntry(field, "X Prefix"));
    ASSERT_TRUE(axis->connectButtonToEntry(button, "Draw X Labels"));
    EXPECT_TRUE(axis->hasConnectedUI());
    // The change is made through the command and not the control, which shows that a bound control
    // follows its setting. The button is switched both ways for the same reason, as its first
    // state might already match.
    axis->setStringForEntry("m/s ", "X Prefix");
    EXPECT_EQ(field->stringValue(), "m/s ");
    axis->selectButtonForEntry(true, "Draw X Labels");
    EXPECT_EQ(button->state(), 1);
    axis->selectButtonForEntry(false, "Draw X Labels");
    EXPECT_EQ(button->state(), 0);

    EXPECT_FALSE(axis->connectFieldToEntry(field, "X Title"));  // a token input has its own binding
    EXPECT_FALSE(axis->connectButtonToEntry(button, "X Prefix"));
    EXPECT_FALSE(axis->connectColorWellToEntry(std::make_shared<KRColorWell>(), "X Prefix"));
    EXPECT_FALSE(axis->connectFieldToEntry(field, "Nope"));
    // The list follows the order of the four refused calls. The two connections made earlier
    // succeeded and so add nothing to it.
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "connectField:toEntry:  \"X Title\" needs to be a text, point, number or function input",
                             "connectButton:toEntry:  \"X Prefix\" needs to be a check box",
                             "connectColorWell:toEntry:  \"X Prefix\" needs to be a color input",
                             "connectField:toEntry:  Could not find the entry \"Nope\""}));
}

// A host's image well and menu bind to a picture setting; the canvas's
// background fill is found through its picture.
TEST_F(MBCommandTest, AnImageWellAndMenuBindToAPictureSetting) {
    auto canvas = controller->canvasSettings();
    ASSERT_NE(canvas, nullptr);
    auto well = std::make_shared<KRImageView>();
    auto menu = std::make_shared<platform::Menu>();
    ASSERT_TRUE(canvas->connectImageViewImageMenuToEntry(well, menu, "Background"));
    auto* fill = dynamic_cast<KRFillStyleInputController*>(canvas->command()->objectWithName("Background"));
    // Both pointers are checked before going on, since the picture input is a part of the fill and
    // is used directly below.
    ASSERT_TRUE(fill && fill->imageSelector());
    EXPECT_EQ(fill->imageSelector()->imageWell(), well);
    // The cast gives the selector's address as a ControlTarget, the form in which the well holds
    // it, so both sides are compared as the same base.
    EXPECT_EQ(well->target(), static_cast<platform::ControlTarget*>(fill->imageSelector()));
    // The menu opens with the picture's items; without a picture only choosing a file is on.
    menu->open();
    ASSERT_EQ(menu->numberOfItems(), 8);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Select Image On Disk...");
    EXPECT_TRUE(menu->itemAtIndex(0)->isEnabled());
    EXPECT_FALSE(menu->itemAtIndex(3)->isEnabled()) << "Copy Image without a picture";
    menu->open();
    EXPECT_EQ(menu->numberOfItems(), 8) << "filled anew, not appended to";

    // The menu may be left out: with none given, the report is still about the entry, first for
    // its kind and then for its missing name.
    EXPECT_FALSE(canvas->connectImageViewImageMenuToEntry(well, nullptr, "FG"));  // no picture in the foreground
    EXPECT_FALSE(canvas->connectImageViewImageMenuToEntry(well, nullptr, "Nope"));
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "connectImageView:imageMenu:toEntry:  \"FG\" needs to be an image input",
                             "connectImageView:imageMenu:toEntry:  Could not find the entry \"Nope\""}));
}

TEST_F(MBCommandTest, APictureIsSetByEntryNameFromADrawing) {
    auto canvas = controller->canvasSettings();
    ASSERT_NE(canvas, nullptr);
    auto* fill = dynamic_cast<KRFillStyleInputController*>(canvas->command()->objectWithName("Background"));
    ASSERT_TRUE(fill && fill->imageSelector());
    // The reference is kept through the whole test, so every check looks at the same input object
    // while its picture is set, refused and cleared.
    KRImageInputController& picture = *fill->imageSelector();
    // The sides differ, 40 by 30, so that width and height swapped on the way in would show in the
    // two size checks.
    auto drawing = VQDrawingGroup::createWithDrawingObject(VQDrawingPathRectangle::createWithRect(VQRect{0, 0, 40, 30}));
    std::optional<platform::PropertyList> form = KRImageInputController::drawingFileForm(*drawing, _Point2D{40, 30});
    ASSERT_TRUE(form);

    EXPECT_TRUE(canvas->setImageForEntry(form, "Background"));
    EXPECT_EQ(picture.kind(), KRImageInputController::Kind::Drawing);
    EXPECT_EQ(picture.uncroppedGraphicSize().x, 40);
    EXPECT_EQ(picture.uncroppedGraphicSize().y, 30);
    // A dictionary that is no drawing is the setting's own refusal (and leaves no picture).
    EXPECT_FALSE(canvas->setImageForEntry(platform::PropertyList::dictionary({{"Size", platform::PropertyList::string("{1, 2}")}}),
                                          "Background"));
    EXPECT_NE(picture.kind(), KRImageInputController::Kind::Drawing);
    // The refused dictionary left no picture, so the drawing is set again; otherwise clearing
    // would have nothing to remove and the size of 0 would prove little.
    EXPECT_TRUE(canvas->setImageForEntry(form, "Background"));
    EXPECT_TRUE(canvas->setImageForEntry(std::nullopt, "Background"));  // none clears
    EXPECT_EQ(picture.uncroppedGraphicSize().x, 0);
    EXPECT_TRUE(reports().empty()) << "the setting's own answers are no misuse";

    // Three refusals at the level of the command, in contrast to the one above: a fill without a
    // picture, an input of another kind and an unknown name are each reported.
    EXPECT_FALSE(canvas->setImageForEntry(form, "FG"));  // the foreground fill holds no picture
    EXPECT_FALSE(axis->setImageForEntry(form, "X Prefix"));
    EXPECT_FALSE(canvas->setImageForEntry(form, "Nope"));
    EXPECT_EQ(reports(), (std::vector<std::string>{"setImage:forEntry:  \"FG\" needs to be an image input",
                                                   "setImage:forEntry:  \"X Prefix\" needs to be an image input",
                                                   "setImage:forEntry:  Could not find the entry \"Nope\""}));
}

TEST_F(MBCommandTest, HidingExcludingAndCopyingSettings) {
    ASSERT_NE(axis, nullptr);
    axis->setHidden(true);
    EXPECT_TRUE(axis->isHidden());
    axis->setExcluded(true);
    EXPECT_TRUE(axis->isExcluded());
    EXPECT_FALSE(controller->document().hasStartedAnUndoStream());
    axis->setStringForEntry("before", "X Prefix");
    // Source and target are the same command here, and its settings must come through unchanged.
    axis->copySettingsFrom(axis);
    EXPECT_EQ(axis->getStringForEntry("X Prefix"), "before");

    auto other = MBController::createEmpty();
    std::shared_ptr<MBCommand> otherAxis = other->axisSettings();
    // The copy below is meant between commands of one type, so the type is made certain before the
    // result is judged.
    ASSERT_EQ(otherAxis->type(), "Main Axis");
    // The two commands belong to different controllers with documents of their own, so the prefix
    // can reach the second one through this copy alone.
    otherAxis->copySettingsFrom(axis);
    EXPECT_EQ(otherAxis->getStringForEntry("X Prefix"), "before");
}

}  // namespace
