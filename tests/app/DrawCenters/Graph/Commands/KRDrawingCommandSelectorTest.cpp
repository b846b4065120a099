/*
 * Checks how a selector turns a stored reference into a command of its owner's graph, and how a
 * choice is written back, undone and replaced. Stored references go through the fixture's read(),
 * which loads and then resolves them; direct choices run inside the document's inStream, and the
 * undo test counts the steps they leave.
 */
#include "app/InputControllers/KRDrawingCommandSelector.h"

#include <gtest/gtest.h>

#include "tests/app/DrawCenters/Graph/Commands/DrawingCommandTestSupport.h"

namespace {
using graph_test::CommandFixture;
using graph_test::CountingCommand;

// The selector under test belongs to the last of the five commands, so indexes 0 to 3 name
// commands other than its owner.
struct SelectorFixture : CommandFixture {
    std::vector<std::shared_ptr<CountingCommand>> commands{add(), add(), add(), add(), add()};
    KRDrawingCommandSelector& selector() { return *commands.back()->cropWithSelector(); }
    DataDrawingCommand* read(const platform::PropertyList& stored) {
        selector().setFromPropertyList(stored);
        // Loading comes first because this call resolves what was just stored; only then is the
        // selected command asked for.
        selector().establishDependencyConnections();
        return DataDrawingCommand::from(selector().selectedCommand());
    }
};

platform::PropertyList reference(std::initializer_list<std::pair<const char*, int64_t>> entries) {
    platform::PropertyList r = platform::PropertyList::dictionary();
    for (const auto& [key, value] : entries) r.set(key, platform::PropertyList::integer(value));
    return r;
}

TEST(KRDrawingCommandSelector, ResolvesStoredReferencesInTheOwnersGraph) {
    SelectorFixture f;
    EXPECT_EQ(f.read(platform::PropertyList::integer(3)), f.commands[3].get());
    // A bare 0 means no command here, not commands[0]; in the dictionary form -1 gives the same
    // result.
    EXPECT_EQ(f.read(platform::PropertyList::integer(0)), nullptr);
    EXPECT_EQ(f.read(reference({{"Command", 1}})), f.commands[1].get());
    EXPECT_EQ(f.read(reference({{"Command", -1}})), nullptr);
    EXPECT_EQ(f.read(reference({{"Command", 99}})), nullptr);
    // A head entry (the main axis at list position 2) is named by its place in the whole list.
    EXPECT_EQ(f.read(reference({{"Location", 2}})), f.graph->commandList()[2].get());
    // The two keys disagree on purpose: position 0 would give commands[0], so getting commands[2]
    // shows that the serial number wins.
    EXPECT_EQ(f.read(reference({{"Serial Number", f.commands[2]->serialNumber()}, {"Command", 0}})),
              f.commands[2].get());
    // A serial number no command has finds nothing, whatever the position says.
    EXPECT_EQ(f.read(reference({{"Serial Number", 1 << 30}, {"Command", 0}})), nullptr);
    // Emptied first so that the message found below can only come from the read of location 400.
    app_test::clearMessages();
    EXPECT_EQ(f.read(reference({{"Location", 400}})), nullptr);
    EXPECT_TRUE(app_test::received("Index out of bounds"));
}

TEST(KRDrawingCommandSelector, HeadEntriesAreWrittenByLocation) {
    SelectorFixture f;
    f.doc.inStream([&] { f.selector().selectThisCommand(f.graph->commandList()[2].get()); });
    EXPECT_EQ(f.selector().propertyList(platform::PropertyList()), reference({{"Location", 2}}));
}

TEST(KRDrawingCommandSelector, ChoosingIsOneUndoStepAndTheSameChoiceNone) {
    SelectorFixture f;
    f.doc.inStream([&] { f.selector().selectThisCommand(f.commands[1].get()); });
    // Repeats the choice already in force and must register nothing: three streams leave two undo
    // steps, nullptr back to commands[1], then commands[1] back to nullptr.
    f.doc.inStream([&] { f.selector().selectThisCommand(f.commands[1].get()); });
    f.doc.inStream([&] { f.selector().selectThisCommand(nullptr); });
    EXPECT_EQ(f.selector().selectedCommand(), nullptr);
    f.doc.undo.undo();
    EXPECT_EQ(f.selector().selectedCommand(), f.commands[1].get());
    f.doc.undo.undo();
    EXPECT_EQ(f.selector().selectedCommand(), nullptr);
    EXPECT_FALSE(f.doc.undo.canUndo());
}

TEST(KRDrawingCommandSelector, ReadingDropsTheOldSupplierLinkAtOnce) {
    SelectorFixture f;
    f.doc.inStream([&] { f.selector().selectThisCommand(f.commands[1].get()); });
    ASSERT_TRUE(f.selector().suppliers() && f.selector().suppliers()->contains(f.commands[1].get()));
    // Connections are deliberately not established afterwards, so the old link must go during the
    // reading itself, while the selector already reports a selection.
    f.selector().setFromPropertyList(reference({{"Command", 2}}));
    EXPECT_FALSE(f.selector().suppliers()->contains(f.commands[1].get()));
    EXPECT_TRUE(f.selector().commandIsSelected());
}

}  // namespace
