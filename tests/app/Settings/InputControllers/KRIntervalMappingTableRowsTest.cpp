// The interval table's lines as rows of a list in a window: their controls,
// the plus and minus buttons, and lines reordered by dragging a row, which
// changes what the table maps.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/AppTestSupport.h"

namespace {

class Values : public KRColumnLink {
public:
    explicit Values(std::vector<double> v) : values(std::move(v)) {}
    std::string name() const override { return "x"; }
    int64_t columnSerialNumber() const override { return 1; }
    int64_t howManyEntries() const override { return int64_t(values.size()); }
    std::optional<double> valueAtRow(int64_t row) const override { return values[size_t(row)]; }
    std::vector<double> values;
};

struct IntervalRows : app_test::Fixture {
    IntervalRows() {
        platform::EventTracking::resetForTesting();
        platform::DragSession::resetForTesting();
        platform::Application::resetForTesting();
        platform::Pasteboard::resetForTesting();
        platform::RunLoop::main().drain();
        table = connect(std::make_shared<KRIntervalMappingTable>(), "Interval Map");
        // The settings panel: the table's list view in a scroll view in a window.
        window->setFrame({100, 100, 340, 300});
        window->setContentView(content);
        scroll->setFrame({0, 0, 340, 300});
        scroll->setContentSize(340, 300);
        content->addSubview(scroll);
        scroll->setDocumentView(viewList);
        auto panelTable = std::make_shared<KRIntervalMappingTable>();
        panelTable->setViewList(viewList);
        table->moveUIFrom(panelTable.get());
        show();
    }
    ~IntervalRows() override {
        table->disconnectUI();
        platform::RunLoop::main().drain();
    }
    void show() {
        table->forceViewReset();
        platform::RunLoop::main().drain();
    }
    KRIntervalMappingTableSingleLine& line(size_t i) { return *table->allLines().at(i); }
    std::string mapped(double v) {
        Values column({v});
        auto result = table->applyToColumn(column);
        const int32_t at = result ? result->indices->constIntPointer()[0] : -1;
        return at < 0 ? "-" : result->uniqueStrings.at(size_t(at));
    }
    void click(const std::shared_ptr<platform::Button>& button) {
        ASSERT_TRUE(button);
        button->sendAction();
    }
    // Presses the line's row in the gap between its range field and its
    // end-type pop-up, moves past the threshold and drops at the height y of
    // the list (measured from its top).
    void dragRow(size_t i, double y) {
        platform::View& row = *line(i).containingListView();
        const platform::GraphicsPoint press = row.convertPointToView({132, 12}, nullptr);
        platform::DragSession::scriptNextDrag({{viewList.get(), viewList->convertPointToView({10, y}, nullptr), 0}},
                                              platform::DragEnding::Drop);
        platform::EventTracking::post(
            platform::Event::mouse(platform::EventType::LeftMouseDragged, {press.x, press.y - 10}, 0));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, press, 0));
        platform::RunLoop::main().drain();
    }

    std::shared_ptr<KRIntervalMappingTable> table;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> viewList = std::make_shared<VQViewList>();
};

TEST_F(IntervalRows, EachLineShowsItsControlsInARowOfTheList) {
    ASSERT_EQ(table->numberOfLines(), 1);
    EXPECT_EQ(table->viewList(), viewList);
    EXPECT_EQ(viewList->registeredDraggedTypes(), std::vector<std::string>{"KRIntervalMappingEnty"});
    KRIntervalMappingTableSingleLine& first = line(0);
    ASSERT_TRUE(first.viewExists());
    EXPECT_TRUE(first.hasConnectedUI());
    EXPECT_EQ(first.containingListView()->superview(), viewList.get());
    ASSERT_TRUE(first.rangeController().field());
    EXPECT_EQ(first.rangeController().field()->stringValue(), "0,1");
    ASSERT_TRUE(first.textController().field());
    EXPECT_EQ(first.textController().field()->stringValue(), "Label");
    ASSERT_TRUE(first.typeController().popUpMenu());
    EXPECT_EQ(first.typeController().popUpMenu()->selectedTag(), 1);
    ASSERT_TRUE(first.sliderForEnd() && first.minusButton() && first.plusButton());
    EXPECT_EQ(first.sliderForEnd()->delegate(), &first);
    EXPECT_TRUE(first.sliderForEnd()->isHidden());  // the last line has no boundary to move
    EXPECT_FALSE(first.minusButton()->isEnabled());
    EXPECT_EQ(first.draggingTypes(), std::vector<std::string>{"KRIntervalMappingEnty"});
    ASSERT_TRUE(first.entryImage());
    EXPECT_EQ(first.entryImage()->pointWidth(), 20);

    // Plus adds a default line behind, as one undo step; both minus buttons work then.
    click(first.plusButton());
    show();
    ASSERT_EQ(table->numberOfLines(), 2);
    EXPECT_EQ(doc.undo.undoActionName(), "Add Interval");
    ASSERT_TRUE(line(1).viewExists());
    EXPECT_TRUE(line(0).minusButton()->isEnabled());
    EXPECT_TRUE(line(1).minusButton()->isEnabled());
    EXPECT_FALSE(line(0).sliderForEnd()->isHidden());
    EXPECT_TRUE(line(1).sliderForEnd()->isHidden());
    EXPECT_EQ(line(1).containingListView()->superview(), viewList.get());

    // A text typed into the row's field is the line's text.
    line(1).rangeController().field()->setStringValue("1,2");
    line(1).rangeController().commitEditing();
    line(1).textController().field()->setStringValue("second");
    line(1).textController().commitEditing();
    EXPECT_EQ(mapped(1.5), "second");

    // Minus removes its line; the one left cannot be removed.
    click(line(0).minusButton());
    show();
    ASSERT_EQ(table->numberOfLines(), 1);
    EXPECT_EQ(line(0).valueString(), "second");
    EXPECT_FALSE(line(0).minusButton()->isEnabled());
    doc.undo.undo();
    show();
    EXPECT_EQ(table->numberOfLines(), 2);

    // A read-only document refuses the buttons.
    doc.readOnly = true;
    click(line(0).plusButton());
    click(line(0).minusButton());
    EXPECT_EQ(table->numberOfLines(), 2);
    doc.readOnly = false;

    // Without the panel the rows and their controls are let go.
    auto plus = line(0).plusButton();
    table->disconnectUI();
    EXPECT_FALSE(table->hasViewList());
    EXPECT_FALSE(line(0).viewExists());
    EXPECT_FALSE(line(0).hasConnectedUI());
    EXPECT_EQ(plus->target(), nullptr);
}

TEST_F(IntervalRows, DraggingARowReordersTheLinesAndSoTheMapping) {
    table->setFromPropertyList(platform::PropertyList::dictionary(
        {{"Intervals",
          platform::PropertyList::array(
              {platform::PropertyList::dictionary({{"Range", platform::PropertyList::string("0,10")},
                                                   {"Type", platform::PropertyList::integer(1)},
                                                   {"Value", platform::PropertyList::string("first")}}),
               platform::PropertyList::dictionary({{"Range", platform::PropertyList::string("5,15")},
                                                   {"Type", platform::PropertyList::integer(1)},
                                                   {"Value", platform::PropertyList::string("second")}})})}}));
    show();
    ASSERT_EQ(table->numberOfLines(), 2);
    EXPECT_EQ(mapped(7), "second");  // the later line decides where lines overlap
    const int64_t serial = table->serialNumber();
    const int changes = owner->changes;

    // The first row dragged below the second.
    const platform::GraphicsRect second = line(1).containingListView()->frame();
    dragRow(0, second.y + second.height + 2);
    ASSERT_EQ(table->numberOfLines(), 2);
    EXPECT_EQ(line(0).valueString(), "second");
    EXPECT_EQ(line(1).valueString(), "first");
    EXPECT_EQ(mapped(7), "first");
    EXPECT_GT(table->serialNumber(), serial);
    EXPECT_GT(owner->changes, changes);
    EXPECT_TRUE(line(0).sliderForEnd() && !line(0).sliderForEnd()->isHidden());
    EXPECT_TRUE(line(1).sliderForEnd()->isHidden());

    // One undo step puts the order back.
    doc.undo.undo();
    show();
    EXPECT_EQ(line(0).valueString(), "first");
    EXPECT_EQ(mapped(7), "second");
}

}  // namespace
