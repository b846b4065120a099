/*
 * Checks how a drawing command behaves inside a graph: its choice of axis, its stored form, its
 * cropping command, its magnify option, hiding and the menu. Most tests take commands from a
 * CommandFixture, change them through setters or a stored property list, then compare the getters
 * or a fresh propertyList(). A stored reference to another command becomes a pointer only in
 * establishDependencyConnections(), so tests that read one call it after filling. Changes to the
 * cropping choice or to hiding run inside doc.inStream, and undo steps back over the last such
 * block.
 */
#include "app/Graphs/Commands/KRDrawingCommand.h"

#include <gtest/gtest.h>

#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace {
using graph_test::CommandFixture;
using graph_test::CountingCommand;
using graph_test::screenInfo;

// A missing key or a value that is not a number gives -99, which no test here expects, so a lost
// key fails the comparison instead of passing as 0 or as the -1 of an empty reference.
int64_t integerAt(const platform::PropertyList& list, const char* key) {
    const platform::PropertyList* v = list.get(key);
    return v && v->isNumber() ? v->asInteger() : -99;
}

TEST(KRDrawingCommand, WithoutAdditionalAxesEverythingIsOnTheMainAxis) {
    CommandFixture f;
    auto c = f.add();
    // Asks for axis 1 in both directions although the graph has only its main axes; the getters
    // have to go on answering 0.
    c->axisSelector()->setFromPropertyList([] {
        platform::PropertyList axis = platform::PropertyList::dictionary();
        axis.set("Which X", platform::PropertyList::integer(1));
        axis.set("Which Y", platform::PropertyList::integer(1));
        return axis;
    }());
    EXPECT_FALSE(c->whichAxisVisible());
    EXPECT_EQ(c->whichXAxis(), 0);
    EXPECT_EQ(c->whichYAxis(), 0);
    c->moveToXAxisYAxis(1, 1);
    EXPECT_EQ(c->whichXAxis(), 0);
    platform::PropertyList list = c->propertyList();
    EXPECT_FALSE(list.contains("Which X Axis"));
    EXPECT_FALSE(list.contains("Which Y Axis"));
    EXPECT_TRUE(list.contains("Axis"));
}

TEST(KRDrawingCommand, AxisChoiceShowsExactlyWhileTheGraphHasAdditionalAxes) {
    CommandFixture f;
    auto c = f.add();
    // The counts are axes beyond the main one: (1, 0) allows X index 0 or 1 but only Y index 0, so
    // the request for Y 5 below ends at 0.
    c->setAxisWithXCountYCount(1, 0);
    ASSERT_TRUE(c->whichAxisVisible());
    c->moveToXAxisYAxis(1, 5);  // clamped to the axes present
    EXPECT_EQ(c->whichXAxis(), 1);
    EXPECT_EQ(c->whichYAxis(), 0);
    platform::PropertyList list = c->propertyList();
    EXPECT_EQ(integerAt(list, "Which X Axis"), 1);
    EXPECT_EQ(integerAt(list, "Which Y Axis"), 0);

    // More axes leave an existing choice alone; taking them all away, as the next change does,
    // puts the command back on axis 0.
    c->setAxisWithXCountYCount(2, 1);
    EXPECT_TRUE(c->whichAxisVisible());
    EXPECT_EQ(c->whichXAxis(), 1);
    c->setAxisWithXCountYCount(0, 0);
    EXPECT_FALSE(c->whichAxisVisible());
    EXPECT_EQ(c->whichXAxis(), 0);
}

TEST(KRDrawingCommand, OlderAxisKeysAreReadOnlyWhileTheChoiceShows) {
    platform::PropertyList stored = platform::PropertyList::dictionary();
    stored.set("Type", platform::PropertyList::string("Plot"));
    stored.set("Which X Axis", platform::PropertyList::integer(1));
    stored.set("Which Y Axis", platform::PropertyList::integer(0));

    CommandFixture f;
    auto shown = f.add();
    // The axis counts have to be set before the stored list is read, as the keys count only while
    // the choice shows.
    shown->setAxisWithXCountYCount(1, 0);
    shown->fillFromPropertyListDataFile(stored, nullptr);
    EXPECT_EQ(shown->whichXAxis(), 1);

    auto hidden = f.add();
    hidden->fillFromPropertyListDataFile(stored, nullptr);
    // The axis arrives after the read, and the stored 1 is not brought back: the value was passed
    // over when read, not kept for later.
    hidden->setAxisWithXCountYCount(1, 0);
    EXPECT_EQ(hidden->whichXAxis(), 0);

    // A value that is not a number is ignored.
    stored.set("Which X Axis", platform::PropertyList::string("1"));
    auto text = f.add();
    text->setAxisWithXCountYCount(1, 0);
    text->fillFromPropertyListDataFile(stored, nullptr);
    EXPECT_EQ(text->whichXAxis(), 0);
}

TEST(KRDrawingCommand, StoredFormRoundTrip) {
    CommandFixture f;
    // Added before c, so it is the command that the stored reference below numbers as 0.
    auto target = f.add();
    auto c = f.add();
    c->setAxisWithXCountYCount(1, 2);
    c->moveToXAxisYAxis(1, 2);
    c->setMagnifyOption(4);
    f.doc.inStream([&] { c->cropWithSelector()->selectThisCommand(target.get()); });
    platform::PropertyList list = c->propertyList();
    EXPECT_EQ(integerAt(*list.get("Crop With"), "Command"), 0);
    EXPECT_EQ(integerAt(list, "Magnify Option"), 4);

    auto copy = f.add();
    // Without the same axis counts as the source, the stored axes 1 and 2 would not be taken over.
    copy->setAxisWithXCountYCount(1, 2);
    copy->fillFromPropertyListDataFile(list, nullptr);
    // Written again before the graph resolved it, the reference is kept as read.
    EXPECT_EQ(*copy->propertyList().get("Crop With"), *list.get("Crop With"));
    // Turns the reference read from the list into a pointer to the command in the graph.
    copy->establishDependencyConnections();
    EXPECT_EQ(copy->whichXAxis(), 1);
    EXPECT_EQ(copy->whichYAxis(), 2);
    EXPECT_EQ(copy->magnifyOption(), 4);
    EXPECT_EQ(copy->croppingCommand(), target.get());
    // Comparing the whole list also catches a key that has no getter check above.
    EXPECT_EQ(copy->propertyList(), list);
}

TEST(KRDrawingCommand, CropWithReferencesNothingWhenEmpty) {
    CommandFixture f;
    auto c = f.add();
    // -1 stands for no cropping command, since 0 already refers to a command.
    EXPECT_EQ(integerAt(*c->propertyList().get("Crop With"), "Command"), -1);
    auto copy = f.add();
    copy->fillFromPropertyListDataFile(c->propertyList(), nullptr);
    copy->establishDependencyConnections();
    EXPECT_EQ(copy->croppingCommand(), nullptr);
}

TEST(KRDrawingCommand, RemovingTheCroppingCommandClearsTheChoice) {
    CommandFixture f;
    auto target = f.add();
    auto c = f.add();
    f.doc.inStream([&] { c->cropWithSelector()->selectThisCommand(target.get()); });
    // The removal is only announced to the listeners, and target stays alive here, so undo can put
    // the same pointer back.
    f.doc.inStream([&] {
        for (auto* l : f.doc.listeners[KRDocumentNotice::RemovingDrawingCommand]) l->removingDrawingCommand(*target);
    });
    EXPECT_EQ(c->croppingCommand(), nullptr);
    // Takes back the clearing alone; the choice made in the earlier block stands again.
    f.doc.undo.undo();
    EXPECT_EQ(c->croppingCommand(), target.get());
}

// One row for each tag with the answers expected. Tags 1 and 4 both draw in the standard and the
// magnified view, so only loupeOnly tells them apart.
struct MagnifyCase {
    int32_t tag;
    bool standard, magnified, loupeOnly;
    const char* image;
};

TEST(KRDrawingCommand, MagnifyOptionDecidesWhereTheCommandDraws) {
    const MagnifyCase cases[] = {
        {1, true, true, false, ""},
        {2, true, false, false, "MagnificationSource"},
        {3, false, true, false, "MagnificationDestination"},
        {4, true, true, true, "MagnifyOn"},
    };
    CommandFixture f;
    auto c = f.add();
    // The image name and tool tip are read from this view, so it has to exist before the loop.
    c->attachMagnifyFeedbackView();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tag);
        c->setMagnifyOption(k.tag);
        EXPECT_EQ(c->shouldDrawInStandardView(), k.standard);
        EXPECT_EQ(c->shouldDrawInMagnified(), k.magnified);
        EXPECT_EQ(c->onlyDrawInLoupeTool(), k.loupeOnly);
        ASSERT_TRUE(c->magnifyFeedbackView());
        EXPECT_EQ(c->magnifyFeedbackView()->imageName, k.image);
        EXPECT_EQ(c->magnifyFeedbackView()->toolTip.empty(), k.tag == 1);
    }
    // A kind without the option draws everywhere.
    KRDrawingCommand plain;
    EXPECT_TRUE(plain.shouldDrawInMagnified());
    EXPECT_FALSE(plain.onlyDrawInLoupeTool());
}

// A document whose embedding delegate wants change reports.
class ReportingDocument : public graph_test::GraphDocument {
public:
    bool shouldReportChangeInDrawingCommand(const KRCommandLink*) override { return true; }
    void reportChangeInInfo(KRCommandLink* command, const platform::PropertyList& info) override {
        reports.push_back(info);
    }
    std::vector<platform::PropertyList> reports;
};

TEST(KRDrawingCommand, HideChangeDropsCachedContentAndIsReportedByName) {
    ReportingDocument doc;
    auto graph = doc.addGraph();
    // Built by hand because CommandFixture brings its own document, while this test needs the one
    // that collects reports.
    auto c = DataDrawingCommand::createNewFor<CountingCommand>(graph.get());
    graph->appendCommand(c);
    KRClickRegions r;
    // Fills the cache. Without a first drawing, the later check that it is empty would hold even
    // if hiding dropped nothing.
    c->drawingObjectForScale(screenInfo(), 1, r);
    ASSERT_TRUE(c->cachedGraphicsContent().has_value());
    const int32_t count = c->changeCount();

    doc.inStream([&] { c->setHidden(true); });
    EXPECT_FALSE(c->cachedGraphicsContent().has_value());
    EXPECT_GT(c->changeCount(), count);
    // Exactly one report for one change; the assertion also guards the access to reports[0].
    ASSERT_EQ(doc.reports.size(), 1u);
    EXPECT_EQ(doc.reports[0].get("Change")->asString(), "Hide");
}

TEST(KRDrawingCommand, RetiredOperationsOnlyReport) {
    CommandFixture f;
    auto c = f.add();
    // Clears earlier messages so that the two looked for below can come only from these calls.
    app_test::clearMessages();
    c->setWhichAxis(1);
    c->setFromPropertyList(platform::PropertyList::dictionary());
    EXPECT_TRUE(app_test::received("Temporarily disabled"));
    EXPECT_TRUE(app_test::received("Should be obsolete"));
}

TEST(KRDrawingCommand, ContextMenuItems) {
    CommandFixture f;
    auto c = f.add();
    EXPECT_TRUE(c->validateMenuItem("contextToggleHide:"));
    EXPECT_TRUE(c->validateMenuItem("selectThisCommand:"));
    EXPECT_FALSE(c->validateMenuItem("copy:"));
    // The command starts out visible, so a single toggle leaves it hidden.
    f.doc.inStream([&] { c->contextToggleHide(); });
    EXPECT_TRUE(c->hide());

    auto shadow = KRDrawingCommand::addSelectionShadow(VQDrawingGroup::createWithCapacity(0));
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(shadow->useShadow());
    EXPECT_EQ(shadow->count(), 1u);
}

}  // namespace
