/*
 * The fixture resets the shared platform state, builds the window around the list and connects the
 * two; show() then fills the list and has its views laid out. Gestures need that call first,
 * because they compute their points from the rows' views. A press is sent last, after its
 * follow-up events are queued, since the view reads them while it handles the press. The results
 * end up in the owner's log, the alert vectors and the selection.
 */
#pragma once
// A list shown in a window: entries with drag views (made on first request,
// dropped by clearView), a view list in a scroll view in a window, and an
// owner that logs the selection and layout notices. Gestures are played
// through the window, with the tracking events posted first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQListAlert.h"
#include "tests/shared/Support/DragSupport/DragTestSupport.h"

namespace drag_test {

// A 16 x 16 point image (transparent).
inline std::shared_ptr<platform::BitmapImage> icon(int width = 16, int height = 16) {
    auto image = platform::BitmapImage::createRGBA(width, height);
    // The size in points equals the size in pixels, so drawing needs no scaling.
    image->setSize(width, height);
    return image;
}

class ViewEntry : public Entry {
public:
    ViewEntry(std::string n, int32_t k = 0) : Entry(std::move(n), k), image(icon()) {}
    // Replaces the base class's answer completely, so hasView has no effect here. Kind 1 acts as a
    // group with open state, collapser and side bar; NameField is declined for both kinds of row.
    bool answersEntryOperation(VQEntryOperation op) const override {
        switch (op) {
            case VQEntryOperation::IsOpen:
            case VQEntryOperation::SetOpen:
            case VQEntryOperation::CollapserOpen:
            case VQEntryOperation::SetOpenCollapser:
                return kind == 1;
            case VQEntryOperation::NameField:
                return false;
            case VQEntryOperation::ShouldAddSideBar:
            case VQEntryOperation::SideBar:
                return kind == 1;
            default:
                return true;
        }
    }
    bool viewExists() override { return view != nullptr; }
    // Counts calls, including those made when there is no view to drop.
    void clearView() override {
        view.reset();
        ++clears;
    }
    // Width and rowHeight are read when the view is made. Changing them later takes effect after
    // clearView, when the next request makes a new view.
    std::shared_ptr<platform::View> containingListView() override {
        if (!view) {
            view = std::make_shared<VQDragView>();
            view->setFrameSize(width, rowHeight);
        }
        return view;
    }
    // Shares the field open with the collapser methods of Entry, so opening the entry and opening
    // its collapser are one state.
    bool entryIsOpen() const override { return open; }
    void setEntryOpen(bool o) override { open = o; }
    std::optional<std::string> nameToDrag() override { return name; }
    std::shared_ptr<platform::BitmapImage> entryImage() override { return image; }
    std::vector<std::string> draggingTypes() override { return types; }
    bool dragControllerShouldAddSideBar(VQDraggableViewsController&) override { return sideBar; }
    std::shared_ptr<platform::View> dragControllerTopViewBottomViewWidth(VQDraggableViewsController&, platform::View& top,
                                                                         platform::View& bottom, double) override {
        auto bar = std::make_shared<platform::View>();
        // The bar runs from the top view's origin to the far edge of the bottom view. With origins
        // at 0 and 40 and a bottom height of 20, it is 40 + 20 - 0 = 60 high.
        bar->setFrame({0, top.frameOrigin().y, 2, bottom.frameOrigin().y + bottom.height() - top.frameOrigin().y});
        return bar;
    }

    std::shared_ptr<VQDragView> view;
    double width = 200, rowHeight = 20;
    int clears = 0;
    std::shared_ptr<platform::BitmapImage> image;
    std::vector<std::string> types = {"TestEntry"};
    bool sideBar = false;
};

inline std::shared_ptr<ViewEntry> V(const std::string& n, int32_t k = 0) { return std::make_shared<ViewEntry>(n, k); }

// The owner of a shown list: makes view entries and logs what it hears.
class ViewOwner : public Owner {
public:
    // Adds to the operations Owner answers by default instead of replacing them.
    ViewOwner() {
        answered.insert({VQListDelegateOperation::StartingASelect, VQListDelegateOperation::SelectionInside,
                         VQListDelegateOperation::SelectionChanged, VQListDelegateOperation::ControllerResetViews,
                         VQListDelegateOperation::UndoManager});
    }
    // The entries must be ViewEntry objects here, because a plain Entry has no view of its own to
    // show in the list.
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController&, const VQEntryDescription& d) override {
        const platform::PropertyList* n = d.plist.get("Name");
        if (!n) return nullptr;
        return V(n->asString(), int32_t(d.plist.get("Kind") ? d.plist.get("Kind")->asInteger() : 0));
    }
    void startingASelect(VQDraggableViewsController&) override { log.push_back("starting"); }
    void selectionInside(VQDraggableViewsController&) override { log.push_back("inside"); }
    void selectionChanged(VQDraggableViewsController&) override { log.push_back("changed"); }
    void controllerResetViews(VQDraggableViewsController&) override { ++resets; }
    platform::UndoManager* listUndoManager() override { return &undo; }

    std::vector<std::string> log;
    int resets = 0;
};

struct ShownList : ::testing::Test {
    ShownList() {
        // These states are shared by the whole process, so whatever an earlier test left in them
        // would show up in this one.
        VQMessageCenter::resetForTesting();
        platform::EventTracking::resetForTesting();
        platform::DragSession::resetForTesting();
        platform::Application::resetForTesting();
        platform::Pasteboard::resetForTesting();
        platform::RunLoop::main().drain();
        // The presenter captures this fixture, which is why the destructor has to take it away
        // again. Texts and views are logged in pairs, so alerts[i] belongs to alertViews[i].
        VQListAlert::setPresenter([this](const std::string& text, const platform::View* view) {
            alerts.push_back(text);
            alertViews.push_back(view);
        });
        window->setFrame({100, 100, 300, 400});
        window->setContentView(content);
        scroll->setFrame({0, 0, 300, 400});
        scroll->setContentSize(300, 400);
        content->addSubview(scroll);
        scroll->setDocumentView(viewList);
        list->connectViewList(viewList);
        // The same type that ViewEntry offers in types; without a match the list would have no
        // reason to take its own rows.
        list->setAcceptableDraggedTypes({"TestEntry"});
    }
    // Runs before the members are destroyed, so the list and its view are disconnected and the run
    // loop drained while both still exist.
    ~ShownList() override {
        VQListAlert::setPresenter(nullptr);
        list->disconnectViewList();
        platform::RunLoop::main().drain();
    }

    // The fixture keeps its own vector, so at(i) and the gestures count in the order given here,
    // even after the list has been rearranged.
    void show(std::vector<std::shared_ptr<ViewEntry>> all) {
        entries = std::move(all);
        for (auto& e : entries) list->addControllerToEnd(e);
        list->forceViewReset();
    }
    std::shared_ptr<ViewEntry> at(size_t i) { return entries.at(i); }
    // A point of the entry's row, in window coordinates (from its top-left corner).
    platform::GraphicsPoint inRow(size_t i, double x = 10, double y = 10) {
        // The view must exist already. Its y grows upwards, so y is turned round: in a row 20
        // high, 4 points from the top is 20 - 4 = 16.
        auto& v = *at(i)->view;
        return v.convertPointToView({x, v.height() - y}, nullptr);
    }
    // A press on the row and, after the posted events, its release.
    void click(size_t i, unsigned flags = 0) {
        // The release is queued before the press is sent; posted afterwards, it would come too
        // late for the tracking that the press starts.
        platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, inRow(i), flags));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, inRow(i), flags));
    }
    // Goes directly to the controller with no view, so neither the window nor the first responder
    // plays a part.
    void key(uint16_t code, unsigned flags = 0) { list->keyDownInViewWithEvent(nullptr, platform::Event::key(code, flags)); }
    // A point of a list, in list coordinates, in the window's.
    platform::GraphicsPoint inList(const VQViewList& target, double y, double x = 10) {
        return target.convertPointToView({x, y}, nullptr);
    }
    // Drags the row (pressed at its left, moved down past the threshold) to
    // the drop point, where the drag ends as asked.
    void drag(size_t i, std::vector<platform::DragStep> path, platform::DragEnding ending = platform::DragEnding::Drop,
              unsigned flags = 0) {
        // The path and ending must be scripted before the press, because the drag session runs
        // while the press is being handled.
        platform::DragSession::scriptNextDrag(std::move(path), ending);
        const platform::GraphicsPoint press = inRow(i);
        // Window y grows upwards, so -10 moves down. Ten points is more than the six that still
        // count as a click. No release is posted, since the scripted session ends the gesture.
        platform::EventTracking::post(
            platform::Event::mouse(platform::EventType::LeftMouseDragged, {press.x, press.y - 10}, flags));
        window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, press, flags));
    }
    // A drag of row i onto this list at y (list coordinates).
    void dragTo(size_t i, double y, unsigned flags = 0) {
        // The flags go both to the mouse events and to the drag step, so a modifier is held from
        // the press to the drop.
        drag(i, {{viewList.get(), inList(*viewList, y), flags}}, platform::DragEnding::Drop, flags);
    }
    std::vector<std::string> selected() { return names(list->selectedControllersListOrder()); }

    // Declared before the list, which receives its address. Members are destroyed in reverse
    // order, so the list goes first and its owner outlives it.
    ViewOwner owner;
    std::unique_ptr<VQDraggableViewsController> list = VQDraggableViewsController::initWithDelegate(&owner);
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> viewList = std::make_shared<VQViewList>();
    std::vector<std::shared_ptr<ViewEntry>> entries;
    std::vector<std::string> alerts;
    std::vector<const platform::View*> alertViews;
};

}  // namespace drag_test
