// A column's row dragged in the table's column list, as the document window
// shows it (its rows carry "KRColumn", the list takes it): the row's drag
// shows the column's picture, the drop moves the column in the table, and
// one undo step puts it back.
#include <gtest/gtest.h>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQListDragTypes.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {

struct ShownColumnList : Fixture {
    ShownColumnList() {
        platform::DragSession::resetForTesting();
        window->setFrame({0, 0, 300, 400});
        window->setContentView(content);
        content->setFrame({0, 0, 300, 400});
        content->addSubview(scroll);
        scroll->setFrame({0, 0, 300, 400});
        scroll->setContentSize(300, 400);
        scroll->setDocumentView(viewList);
        list().connectViewList(viewList);
        VQListDragTypes::set(list(), [](const std::vector<VQEntryPtr>&) { return std::vector<std::string>{"KRColumn"}; });
        list().setAcceptableDraggedTypes({"KRColumn"});
    }
    ~ShownColumnList() override {
        VQListDragTypes::set(list(), nullptr);
        list().disconnectViewList();
    }
    VQDraggableViewsController& list() { return table().columnController(); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (AmbrelColumn* c : table().allColumns()) out.push_back(c->name().value_or("?"));
        return out;
    }
    // The row of the column pressed near its left end, carried past the
    // threshold and dropped on the list at the top of the row at `to`.
    void drag(const std::shared_ptr<AmbrelColumn>& column, const std::shared_ptr<AmbrelColumn>& to) {
        list().forceViewReset();
        auto row = list().viewForItem(column), target = list().viewForItem(to);
        ASSERT_TRUE(row && target);
        const platform::GraphicsPoint press = row->convertPointToView({6, row->height() / 2}, nullptr);
        const platform::GraphicsPoint drop =
            viewList->convertPointToView({20, target->frameOrigin().y + 2}, nullptr);
        platform::DragSession::scriptNextDrag({{viewList.get(), drop}}, platform::DragEnding::Drop);
        platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {press.x, press.y - 10}));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, press));
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> viewList = std::make_shared<VQViewList>();
};

}  // namespace

TEST_F(ShownColumnList, ADraggedRowShowsItsColumnAndMovesItWithOneUndoStep) {
    auto time = numbers("time", {"1"});
    auto signal = numbers("signal", {"2"});
    drag(signal, time);
    ASSERT_EQ(platform::DragSession::dragCount(), 1) << "the row's drag did not start";
    ASSERT_TRUE(platform::DragSession::lastImage()) << "a drag without a picture";
    EXPECT_EQ(platform::DragSession::lastImage()->pointHeight(), 20) << "one row of the drag picture";
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "signal", "time"}));
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "time", "signal"}));
    doc.undo.redo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "signal", "time"}));
}
