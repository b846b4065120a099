// An open command row's column pop-ups follow the table: a column added,
// renamed or removed after the row was opened is listed as the table holds
// it, in every column setting of the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/PopUpButton.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// Opens a scatter command's row once, then changes the table three times and reads the row's
// column pop-ups after each change. listed() opens a setting's menu, collects its titles and
// closes it again; lists() searches that result for one title. All the changes act on the same
// document and the same open row, so each builds on the one before. The run loop is drained
// between a change and the reading of the menus.
struct OpenRowMenus : document_test::Fixture {
    // The titles the setting's pop-up lists when it opens, as the screen opens it.
    static std::vector<std::string> listed(DataDrawingCommand& command, const std::string& setting) {
        std::vector<std::string> titles;
        auto* column = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(setting));
        EXPECT_NE(column, nullptr) << setting;
        // The expectation above records a failure but does not leave the function, so a missing
        // setting or pop-up has to return here, with an empty list, before it is dereferenced.
        if (!column || !column->popUpMenu()) return titles;
        platform::Menu& menu = *column->popUpMenu()->menu();
        menu.open();
        for (const auto& item : menu.items())
            if (!item->isSeparator()) titles.push_back(item->title());
        menu.close();
        return titles;
    }
    static bool lists(DataDrawingCommand& command, const std::string& setting, const std::string& title) {
        const std::vector<std::string> titles = listed(command, setting);
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
};

}  // namespace

TEST_F(OpenRowMenus, TheColumnsOfTheTableAreListedAsTheyAreWhenAPopUpOpens) {
    auto doc = AmbrelDocument::makeEmpty(false);
    numbers(*doc, "x", {"1", "2", "3"});
    auto height = numbers(*doc, "height", {"4", "6", "5"});
    std::shared_ptr<DataDrawingCommand> points = doc->performAddCommandAction("addScatter:");
    ASSERT_TRUE(points);
    ASSERT_TRUE(points->containingListView());
    points->setOpen(true);
    ASSERT_TRUE(points->rowView());
    platform::RunLoop::main().drain(std::chrono::milliseconds(50));
    ASSERT_TRUE(lists(*points, "Y", "height")) << ::testing::PrintToString(listed(*points, "Y"));

    // The order of the entries matters: the last one expects "width" from the first change and the
    // absence of "level", the title the second change gave. A null gone means the change takes no
    // title away.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* listedNow;
        const char* gone;
    } changes[] = {
        {"a column added",
         [&] {
             numbers(*doc, "width", {"7", "8", "9"});
         },
         "width", nullptr},
        {"a column renamed", [&] { height->setNameRecordUndo("level", true); }, "level", "height"},
        {"a column removed", [&] { doc->dataTable().removeColumnNumber(doc->dataTable().indexOfColumn(height.get())); },
         "width", "level"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        platform::RunLoop::main().drain(std::chrono::milliseconds(50));
        // Both settings are read after each change, so a pop-up that kept its old list would fail
        // even if the other had followed the table.
        for (const char* setting : {"X", "Y"}) {
            EXPECT_TRUE(lists(*points, setting, c.listedNow))
                << setting << ": " << ::testing::PrintToString(listed(*points, setting));
            if (c.gone) {
                EXPECT_FALSE(lists(*points, setting, c.gone)) << setting;
            }
        }
    }
}
