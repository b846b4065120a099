#include "shared/Support/DragSupport/VQDraggableViewsController.h"

#include <gtest/gtest.h>

TEST(VQDraggableViewsController, CopyAndPasteScopesNestAndEnd) {
    VQDraggableViewsController graphs, commands;
    EXPECT_EQ(VQDraggableViewsController::copyingEntriesFrom(), nullptr);
    {
        VQDraggableViewsController::CopyingScope copying(commands, {3, 5});
        EXPECT_EQ(VQDraggableViewsController::copyingEntriesFrom(), &commands);
        EXPECT_EQ(VQDraggableViewsController::copyingEntriesFromLocations(), (std::set<int64_t>{3, 5}));
        {
            VQDraggableViewsController::CopyingScope inner(graphs, {0});
            VQDraggableViewsController::AddingScope adding(commands, {7, 8});
            EXPECT_EQ(VQDraggableViewsController::copyingEntriesFrom(), &graphs);
            EXPECT_EQ(VQDraggableViewsController::addingEntriesTo(), &commands);
            EXPECT_EQ(*VQDraggableViewsController::addingEntriesToLocations().begin(), 7);
        }
        EXPECT_EQ(VQDraggableViewsController::copyingEntriesFrom(), &commands);
        EXPECT_EQ(VQDraggableViewsController::addingEntriesTo(), nullptr);
        EXPECT_TRUE(VQDraggableViewsController::addingEntriesToLocations().empty());
    }
    EXPECT_EQ(VQDraggableViewsController::copyingEntriesFrom(), nullptr);
    EXPECT_TRUE(VQDraggableViewsController::copyingEntriesFromLocations().empty());
}
