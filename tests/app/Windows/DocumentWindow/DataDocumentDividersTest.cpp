// The document window as the user sizes it: the graph takes what the window
// gains, a divider dragged through the window's events stops at its limit,
// and the dividers come back with the document, within the limits of a
// smaller screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include <unistd.h>

#include "app/Document/AmbrelDocument.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/Screen.h"

namespace fs = std::filesystem;
using platform::Event;
using platform::EventType;
using platform::GraphicsRect;
using platform::GraphicsSize;
using platform::PropertyList;

namespace {

struct Dividers : ::testing::Test {
    Dividers() {
        KRVariableKinds::registerBuiltIn();
        KRPreferencesController::sharedPreferences().resetForTesting();
        platform::EventTracking::resetForTesting();
        platform::Screen::setMainScreen(platform::Screen{.frame = {0, 0, 1920, 1080}, .visibleFrame = {0, 0, 1920, 1055}});
        doc = AmbrelDocument::makeEmpty(false);
    }
    ~Dividers() override {
        platform::RunLoop::main().drain();
        platform::EventTracking::resetForTesting();
        KRPreferencesController::sharedPreferences().resetForTesting();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The window of a document opened in the application, as the display
    // first lays it out.
    static DataDocument& shown(AmbrelDocument& document, bool newWindow) {
        DataDocument& window = DataDocument::openFor(document, newWindow);
        window.layOutSplits();
        window.finishFirstLayout();
        return window;
    }
    // The window's content resized, as the display tells the application.
    static void resize(DataDocument& window, double width, double height) {
        window.mainWindow().setFrame({0, 0, width, height});
        window.contentView().setFrame({0, 0, width, height});
        window.adjustViewsInContentView();
        window.layOutSplits();
    }
    // A press at the window's point, one drag to another, a release.
    static void drag(DataDocument& window, platform::GraphicsPoint from, platform::GraphicsPoint to) {
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, to));
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, to));
        window.mainWindow().sendEvent(Event::mouse(EventType::LeftMouseDown, from));
    }
    static double mainDivider(DataDocument& w) { return w.topSplitView().view->positionOfDivider(0); }
    static GraphicsSize graph(DataDocument& w) { return {w.scrollForDrawView()->width(), w.scrollForDrawView()->height()}; }
    std::unique_ptr<AmbrelDocument> doc;
    fs::path dir = fs::temp_directory_path() / ("ambrel-dividers-" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(Dividers, TheGraphFollowsTheWindowUnlessSetNotTo) {
    {
        DataDocument& window = DataDocument::openFor(*doc, true);
        window.setGraphFollowsWindow(false);
        window.layOutSplits();
        window.finishFirstLayout();
        const GraphicsSize graphBefore = graph(window);
        const double table = window.viewForTable()->width(), commands = window.viewForCommands()->height();
        resize(window, 1600, 950);
        EXPECT_EQ(window.viewForTable()->width(), table + 300);
        EXPECT_EQ(window.viewForCommands()->height(), commands + 180);
        EXPECT_EQ(graph(window), graphBefore);
    }
    doc = AmbrelDocument::makeEmpty(false);
    DataDocument& window = shown(*doc, true);
    EXPECT_TRUE(window.graphFollowsWindow());
    ASSERT_EQ(window.contentSize(), (GraphicsSize{1300, 770}));
    const double table = window.viewForTable()->width();
    const GraphicsSize before = graph(window);
    // The table took what the window gained over its made size, until it was shown.
    EXPECT_GT(table, before.width);
    const double commands = window.viewForCommands()->height();
    resize(window, 1600, 950);
    EXPECT_EQ(window.viewForTable()->width(), table);
    EXPECT_EQ(window.viewForCommands()->height(), commands);
    EXPECT_EQ(graph(window), (GraphicsSize{before.width + 300, before.height + 180}));
    // Back to the shown size: every pane as it was.
    resize(window, 1300, 770);
    EXPECT_EQ(graph(window), before);
    EXPECT_EQ(window.viewForTable()->width(), table);
    // Lower than the graph can give: the command list gives way, down to its least.
    resize(window, 1600, 300);
    EXPECT_GE(graph(window).height, DataDocument::kGraphPaneMinimumHeight);
    EXPECT_GE(window.viewForCommands()->height(), DataDocument::kCommandPaneMinimum);
    EXPECT_LT(window.viewForCommands()->height(), commands);
    // Narrower than the graph can give: the table gives way, down to its least.
    resize(window, 700, 450);
    EXPECT_GE(window.viewForTable()->width(), DataDocument::kTablePaneMinimum);
    EXPECT_GE(graph(window).width, DataDocument::kGraphPaneMinimumWidth);
    EXPECT_LT(window.viewForTable()->width(), table);
}

TEST_F(Dividers, ASmallWindowKeepsEveryPaneAtItsLeastAndTheTableInSight) {
    DataDocument& window = shown(*doc, true);
    struct Case {
        double width, height;
    };
    for (const Case& c : {Case{1000, 600}, Case{700, 450}, Case{500, 370}}) {
        resize(window, c.width, c.height);
        const double split = window.topSplitView().view->width();
        EXPECT_GE(window.viewForTable()->width(), std::min(DataDocument::kTablePaneMinimum, split)) << c.width;
        EXPECT_GT(window.viewForTable()->width(), 0) << c.width;
        if (split >= DataDocument::kTablePaneMinimum + DataDocument::kGraphPaneMinimumWidth + 1) {
            EXPECT_GE(graph(window).width, DataDocument::kGraphPaneMinimumWidth) << c.width;
        }
        EXPECT_GE(window.viewForCommands()->height(), DataDocument::kCommandPaneMinimum) << c.width;
        EXPECT_GE(graph(window).height, DataDocument::kGraphPaneMinimumHeight) << c.width;
    }
}

TEST_F(Dividers, DraggedDividersStopAtTheirLimitsAndAreKeptWithTheDocument) {
    DataDocument& window = shown(*doc, true);
    const GraphicsRect split = window.topSplitView().view->frame();
    const double y = split.y + split.height / 2;
    // Past the graph's least width, then past the table's.
    drag(window, {split.x + mainDivider(window) + 2, y}, {split.x + split.width, y});
    EXPECT_EQ(mainDivider(window), split.width - 1 - DataDocument::kGraphPaneMinimumWidth);
    EXPECT_EQ(graph(window).width, DataDocument::kGraphPaneMinimumWidth);
    drag(window, {split.x + mainDivider(window), y}, {0, y});
    EXPECT_EQ(window.viewForTable()->width(), DataDocument::kTablePaneMinimum);
    const PropertyList* noted = doc->layoutValue(DataDocument::kDividerPositionsKey);
    ASSERT_TRUE(noted && noted->get("Main"));
    EXPECT_EQ(noted->get("Main")->asReal(), DataDocument::kTablePaneMinimum);
    EXPECT_EQ(graph(window).width, split.width - 1 - DataDocument::kTablePaneMinimum);
    EXPECT_GT(window.interactiveSizeChanges(), 0);
    // The command list's divider, dragged below the window: the list keeps its least.
    const platform::SplitView& commands = *window.splitForCommands().view;
    const GraphicsRect area = commands.convertRectToView(commands.bounds(), nullptr);
    const double divider = area.y + commands.positionOfDivider(0);
    drag(window, {area.x + 100, divider}, {area.x + 100, -50});
    EXPECT_EQ(window.viewForCommands()->height(), DataDocument::kCommandPaneMinimum);
    const double commandsAt = commands.positionOfDivider(0);

    // Saved and opened again: the dividers where they were left.
    fs::create_directories(dir);
    const std::string path = (dir / "sized.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
    std::unique_ptr<AmbrelDocument> read = AmbrelDocument::openDocument(path, &error);
    ASSERT_NE(read, nullptr) << error;
    DataDocument& again = shown(*read, false);
    EXPECT_EQ(again.contentSize(), window.contentSize());
    EXPECT_EQ(again.viewForTable()->width(), DataDocument::kTablePaneMinimum);
    EXPECT_EQ(again.splitForCommands().view->positionOfDivider(0), commandsAt);
}

TEST_F(Dividers, StoredDividersComeBackWithinTheLimitsOfASmallerScreen) {
    doc->setLayoutValue("Window Size", PropertyList::string("{1600, 1000}"));
    PropertyList stored = PropertyList::dictionary();
    stored.set("Main", PropertyList::real(1200));
    stored.set("Commands", PropertyList::real(700));
    doc->setLayoutValue(DataDocument::kDividerPositionsKey, stored);
    platform::Screen::setMainScreen(platform::Screen{.frame = {0, 0, 1024, 768}, .visibleFrame = {0, 0, 1024, 743}});
    DataDocument& window = shown(*doc, false);
    EXPECT_LE(window.contentSize().width, 1024);
    EXPECT_LE(window.contentSize().height, 743);
    EXPECT_EQ(graph(window).width, DataDocument::kGraphPaneMinimumWidth);
    EXPECT_EQ(graph(window).height, DataDocument::kGraphPaneMinimumHeight);
    EXPECT_GE(window.viewForTable()->width(), DataDocument::kTablePaneMinimum);
}

TEST_F(Dividers, DamagedStoredPositionsArePassedOver) {
    DataDocument& window = shown(*doc, true);
    const double main = mainDivider(window), commands = window.splitForCommands().view->positionOfDivider(0);
    const PropertyList damaged[] = {PropertyList::string("{1, 2}"), PropertyList::real(std::nan("")),
                                    PropertyList::real(-40), PropertyList::real(1e12),
                                    PropertyList::real(std::numeric_limits<double>::infinity())};
    for (const PropertyList& value : damaged) {
        PropertyList positions = PropertyList::dictionary();
        positions.set("Main", value);
        positions.set("Commands", value);
        window.restoreDividerPositions(&positions);
        EXPECT_EQ(mainDivider(window), main);
        EXPECT_EQ(window.splitForCommands().view->positionOfDivider(0), commands);
    }
    const PropertyList notADictionary = PropertyList::string("Main");
    window.restoreDividerPositions(&notADictionary);
    window.restoreDividerPositions(nullptr);
    EXPECT_EQ(mainDivider(window), main);
}

// A document that stored no window size (a template, an example, one the
// batch mode wrote) opens as large as a new window would, its table taking
// the room as a new window's does; on a narrow screen at the least size.
TEST_F(Dividers, ADocumentWithoutAStoredSizeOpensAtANewWindowsSize) {
    DataDocument& fresh = shown(*doc, true);
    const double newTable = fresh.viewForTable()->width();
    struct Case {
        double screenWidth;
        GraphicsSize made;
    };
    for (const Case& c : {Case{1920, {1300, 770}},
                          Case{1024, {DataDocument::kMinimumWindowWidth, DataDocument::kMinimumWindowHeight}}}) {
        SCOPED_TRACE(c.screenWidth);
        platform::Screen::setMainScreen(
            platform::Screen{.frame = {0, 0, c.screenWidth, 1080}, .visibleFrame = {0, 0, c.screenWidth, 1055}});
        std::unique_ptr<AmbrelDocument> opened = AmbrelDocument::makeEmpty(false);
        ASSERT_EQ(opened->layoutValue("Window Size"), nullptr);
        DataDocument& window = shown(*opened, false);
        const GraphicsRect frame = window.mainWindow().frame();
        EXPECT_EQ((GraphicsSize{frame.width, frame.height}), c.made);
        EXPECT_EQ(window.contentSize(), c.made);
        if (c.screenWidth > 1200) {
            // Its left panel closed, the table has at least a new window's room.
            EXPECT_GE(window.viewForTable()->width(), newTable) << "laid out as a new window";
        }
    }
}

// The display shows a window's menu bar inside its frame, above the content:
// the content it gives is the made window less the bar.
TEST_F(Dividers, ASavedWindowComesBackAsLargeBelowItsMenuBarWithItsDividers) {
    constexpr double kBar = 26;
    platform::Screen::setMainScreen(platform::Screen{
        .frame = {0, 0, 1920, 1080}, .visibleFrame = {0, 0, 1920, 1055}, .windowMenuBarHeight = kBar});
    const auto onDisplay = [](DataDocument& window) {
        const GraphicsRect made = window.mainWindow().frame();
        resize(window, made.width, made.height - kBar);
        window.finishFirstLayout();
    };
    DataDocument& window = DataDocument::openFor(*doc, true);
    // A new window is 1300 x 770 with its menu bar.
    EXPECT_EQ(window.mainWindow().frame().height, 770);
    onDisplay(window);
    resize(window, 1250, 700);
    // Never dragged, the dividers are kept as the window shows them.
    const double main = mainDivider(window), commands = window.splitForCommands().view->positionOfDivider(0);
    fs::create_directories(dir);
    std::string error;
    const std::string path = (dir / "sized.ambrl").string();
    // Saved and opened twice: the content as large each time, never shorter by the bar.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
        std::unique_ptr<AmbrelDocument> read = AmbrelDocument::openDocument(path, &error);
        ASSERT_NE(read, nullptr) << error;
        DataDocument& again = DataDocument::openFor(*read, false);
        EXPECT_EQ(again.mainWindow().frame().height, 700 + kBar);
        onDisplay(again);
        EXPECT_EQ(again.contentSize(), (GraphicsSize{1250, 700})) << round;
        EXPECT_EQ(mainDivider(again), main) << round;
        EXPECT_EQ(again.splitForCommands().view->positionOfDivider(0), commands) << round;
        doc = std::move(read);
    }

    // Kept larger than a smaller screen's room: the content takes the room, the bar above it.
    doc->setLayoutValue("Window Size", PropertyList::string("{1250, 2000}"));
    platform::Screen::setMainScreen(platform::Screen{
        .frame = {0, 0, 1024, 768}, .visibleFrame = {0, 0, 1024, 743}, .windowMenuBarHeight = kBar});
    DataDocument& small = DataDocument::openFor(*doc, false);
    const double made = small.mainWindow().frame().height;
    EXPECT_LE(made, 743);
    onDisplay(small);
    EXPECT_EQ(small.contentSize().width, 1024);
    EXPECT_EQ(small.contentSize().height, made - kBar);
}
