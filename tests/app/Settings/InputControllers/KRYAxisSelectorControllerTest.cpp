// The y-axis setting: the owner's axis or an index, kept inside the axes
// the graph has, its stored form, the view's choices and the undo of a
// shrinking axis count.
#include "app/Settings/InputControllers/KRYAxisSelectorController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/MBYAxisSelector.h"
#include "tests/app/AppTestSupport.h"

namespace {
platform::PropertyList stored(bool same, std::optional<int64_t> y) {
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Same Axis", platform::PropertyList::boolean(same));
    if (y) list.set("Selected Y", platform::PropertyList::integer(*y));
    return list;
}

struct Axis : app_test::Fixture {
    Axis() {
        owner->connectWithName(axis, "Between Which Axis");
        axis->setSelector(view);
    }
    std::shared_ptr<KRYAxisSelectorController> axis = std::make_shared<KRYAxisSelectorController>();
    std::shared_ptr<MBYAxisSelector> view = std::make_shared<MBYAxisSelector>();
};

TEST_F(Axis, StoredFormsRoundTrip) {
    EXPECT_EQ(axis->selectedY(), 0);
    axis->setFromPropertyList(stored(false, 2));
    EXPECT_EQ(axis->propertyList(platform::PropertyList()), stored(false, 2));
    EXPECT_EQ(view->selectedY(), 2);
    axis->setFromPropertyList(stored(true, std::nullopt));
    EXPECT_TRUE(axis->sameAxis());
    EXPECT_EQ(axis->storedY(), 0);
    // The owner is drawn against no other axis here: "Same Axis" means its own, 0.
    EXPECT_EQ(axis->selectedY(), 0);
    axis->setFromPropertyList(platform::PropertyList::string("2"));
    EXPECT_TRUE(axis->sameAxis());
    EXPECT_EQ(axis->storedReferenceProblem(),
              std::optional<std::string>("is stored as \"2\", which is not a reference to a y axis"));
    axis->setFromPropertyList(stored(true, 1));
    EXPECT_EQ(axis->storedReferenceProblem(), std::nullopt);
}

// A stored form that names no axis leaves the setting as it was and is said
// for the owner, until a readable form is read or the user chooses.
TEST_F(Axis, AnUnreadableFormIsSaidAndChangesNothing) {
    using PL = platform::PropertyList;
    const struct {
        PL stored;
        const char* text;
    } cases[] = {
        {stored(true, -4), "{\"Same Axis\":true,\"Selected Y\":-4}"},
        {PL::dictionary({{"Selected Y", PL::real(1.5)}}), "{\"Selected Y\":1.5}"},
        {PL::dictionary({{"Selected Y", PL::string("1")}}), "{\"Selected Y\":\"1\"}"},
        {PL::dictionary({{"Same Axis", PL::string("yes")}}), "{\"Same Axis\":\"yes\"}"},
        {PL::dictionary({{"Serial", PL::integer(3)}}), "{\"Serial\":3}"},
        {PL::dictionary(), "{}"},
        {PL::integer(1), "1"},
        {PL::array(), "[]"},
    };
    axis->setAxisWithYCount(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        axis->setFromPropertyList(stored(false, 1));
        axis->setFromPropertyList(c.stored);
        EXPECT_FALSE(axis->sameAxis());
        EXPECT_EQ(axis->storedY(), 1);
        EXPECT_EQ(axis->storedReferenceProblem(),
                  std::optional<std::string>(std::string("is stored as ") + c.text +
                                             ", which is not a reference to a y axis"));
    }
    // The user's choice in the view replaces what could not be read.
    view->setSelectedY(2);
    axis->selectorChanged(*view);
    EXPECT_EQ(axis->storedReferenceProblem(), std::nullopt);
}

// A stored index past the axes there are is never handed out, whether the
// count was told before or after reading it.
TEST_F(Axis, AReadIndexIsClampedWhereverItIsUsed) {
    struct Case {
        int64_t extraAxes;
        int64_t read;
        int64_t used;
    } cases[] = {{2, 5, 2}, {0, 3, 0}, {2, 1, 1}};
    for (const Case& k : cases) {
        axis->setAxisWithYCount(k.extraAxes);
        axis->setFromPropertyList(stored(false, k.read));
        EXPECT_EQ(axis->selectedY(), k.used) << k.read;
        // Reading does not change the stored index; the file keeps what it had.
        EXPECT_EQ(axis->propertyList(platform::PropertyList()).get("Selected Y")->asInteger(), k.read);
    }
    axis->setFromPropertyList(stored(false, 5));
    axis->setAxisWithYCount(1);
    EXPECT_EQ(axis->selectedY(), 1);
}

TEST_F(Axis, ChoicesInTheViewBroadcastOnlyChanges) {
    axis->setAxisWithYCount(2);
    const int changes = owner->changes;
    view->selectYAxis(2);
    view->selectYAxis(1);
    EXPECT_EQ(owner->changes, changes + 2);
    EXPECT_EQ(axis->selectedY(), 1);
    view->selectYAxis(-1);
    view->selectYAxis(-1);
    EXPECT_EQ(owner->changes, changes + 3);
    EXPECT_TRUE(axis->sameAxis());
    EXPECT_EQ(owner->recorded, 0);
}

TEST_F(Axis, AShrinkingCountClampsWithUndo) {
    axis->setAxisWithYCount(2);
    axis->setFromPropertyList(stored(false, 2));
    doc.startingAnUndoStream();
    axis->newNumberOfYAxisControllers(0);
    doc.endingAnUndoStream();
    EXPECT_EQ(axis->storedY(), 0);
    EXPECT_EQ(view->numberOfY(), 1);
    axis->newNumberOfYAxisControllers(2);
    doc.undo.undo();
    EXPECT_EQ(axis->storedY(), 2);
    // The undo operation keeps the index inside the axes too.
    axis->setSelection(platform::PropertyList::dictionary({{"J", platform::PropertyList::integer(5)}}));
    EXPECT_EQ(axis->storedY(), 2);
}

TEST_F(Axis, TheViewMovesBetweenInputs) {
    auto other = std::make_shared<KRYAxisSelectorController>();
    other->setAxisWithYCount(3);
    other->moveUIFrom(axis.get());
    EXPECT_EQ(axis->selector(), nullptr);
    EXPECT_EQ(view->target(), other.get());
    EXPECT_EQ(view->numberOfY(), 4);
    app_test::clearMessages();
    KRInputController plain;
    other->moveUIFrom(&plain);
    EXPECT_TRUE(app_test::received("Wrong type - KRYAxisSelectorController"));
    other->disconnectUI();
    EXPECT_EQ(view->target(), nullptr);
}
}  // namespace
