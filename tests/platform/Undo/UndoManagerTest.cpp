#include "platform/Undo/UndoManager.h"

#include <gtest/gtest.h>

#include <string>


namespace {
// A value whose setter records the reverse step, as the settings do.
struct Value {
    platform::UndoManager& undo;
    std::string text;
    void set(const std::string& t) {
        std::string old = text;
        undo.registerUndo([this, old] { set(old); });
        text = t;
    }
};
}  // namespace

TEST(UndoManager, OneGroupPerChangeUndoesAndRedoesUnderItsName) {
    platform::UndoManager undo;
    Value v{undo, "a"};
    undo.beginUndoGrouping();
    v.set("b");
    v.set("c");
    undo.setActionName("Text Change");
    EXPECT_TRUE(undo.endUndoGrouping());
    EXPECT_EQ(undo.undoCount(), 1u);
    EXPECT_EQ(undo.stepsInNewestGroup(), 2u);
    EXPECT_EQ(undo.undoActionName(), "Text Change");
    undo.undo();
    EXPECT_EQ(v.text, "a");  // steps run newest first
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.redoActionName(), "Text Change");
    undo.redo();
    EXPECT_EQ(v.text, "c");
    EXPECT_EQ(undo.undoActionName(), "Text Change");
    undo.undo();
    undo.redo();
    EXPECT_EQ(v.text, "c");
}

TEST(UndoManager, GroupingRules) {
    platform::UndoManager undo;
    Value v{undo, "a"};
    EXPECT_FALSE(undo.endUndoGrouping());  // unbalanced: ignored
    v.set("b");                            // outside a group: a group of its own
    v.set("c");
    EXPECT_EQ(undo.undoCount(), 2u);
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    v.set("d");
    undo.endUndoGrouping();
    v.set("e");
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 3u);  // nested groups fold into the outer one
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 3u);  // empty groups are dropped
    undo.undo();
    EXPECT_EQ(v.text, "c");
    v.set("x");  // a new change clears what redo could run
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, UndoClosesAnOpenGroupAndLevelsBoundTheStack) {
    platform::UndoManager undo;
    Value v{undo, "0"};
    undo.beginUndoGrouping();
    v.set("1");
    undo.undo();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(v.text, "0");
    undo.setLevelsOfUndo(2);
    for (int i = 2; i < 6; ++i) v.set(std::to_string(i));
    EXPECT_EQ(undo.undoCount(), 2u);
    undo.undo();
    undo.undo();
    undo.undo();  // nothing left: ignored
    EXPECT_EQ(v.text, "3");
    EXPECT_FALSE(undo.isUndoing());
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo() || undo.canRedo());
}

TEST(UndoManager, TakingBackTheStepsOfOneTarget) {
    platform::UndoManager undo;
    int a = 0, b = 0;
    int targetA = 0, targetB = 0;
    undo.registerUndoWithTarget(&targetA, [&] { ++a; });
    undo.beginUndoGrouping();
    undo.registerUndoWithTarget(&targetB, [&] { ++b; });
    undo.registerUndoWithTarget(&targetA, [&] { ++a; });
    undo.endUndoGrouping();
    undo.removeAllActionsWithTarget(&targetA);
    EXPECT_EQ(undo.undoCount(), 1u);  // the group of only A's step went
    undo.undo();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// Steps registered without a target belong to the one named for them, so
// that an embedded document takes back its steps from its host's manager.
TEST(UndoManager, StepsWithoutATargetBelongToTheOneNamedForThem) {
    platform::UndoManager undo;
    int host = 0, embedded = 0;
    int document = 0;
    undo.registerUndo([&] { ++host; });
    // Named for a group: its steps are the document's.
    undo.beginUndoGrouping();
    undo.setTargetOfUntargetedSteps(&document);
    undo.registerUndo([&] { ++embedded; });
    undo.registerUndo([&] { ++embedded; });
    undo.endUndoGrouping();
    // Named for a lone step: that step only.
    undo.setTargetOfUntargetedSteps(&document);
    undo.registerUndo([&] { ++embedded; });
    undo.registerUndo([&] { ++host; });
    EXPECT_EQ(undo.undoCount(), 4u);
    undo.removeAllActionsWithTarget(&document);
    EXPECT_EQ(undo.undoCount(), 2u);
    undo.undo();
    undo.undo();
    EXPECT_EQ(host, 2);
    EXPECT_EQ(embedded, 0);
}
