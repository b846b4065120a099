#pragma once
// The flipped view that stacks row views top to bottom inside a scroll view:
// the column list of the data table, the variable list, each graph's command
// list and the short lists inside settings. It places its views with fixed
// spacings, keeps its frame fitted around them (and at least as large as the
// visible area), re-places the views below one whose height changed, shows a
// drop line while something is dragged over it, turns a drop into a move or
// an add notice for its delegate, forwards keys and background clicks to the
// delegate, and prints itself page by page without cutting a row where it
// can avoid it.
//
// Views that are subviews without being stacked are overlays (side bars);
// only the stacked views are placed. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/View.h"

namespace platform {
class ClipView;
class MenuItem;
class Pasteboard;
struct DraggingInfo;
struct Event;
struct PrintInfo;
}  // namespace platform
class VQViewList;

// What a drop notice carries (the user information of "VQViewListMoveView"
// and "VQViewListAddEntry"; the numbers are doubles, as stored).
struct VQViewListDrop {
    // A move: the dragged view's position, and the one it takes once taken out.
    std::optional<double> removeFrom, putIn;
    // An add: the position of the drop line.
    std::optional<double> entryNumber;
    std::shared_ptr<platform::Pasteboard> pasteboard;  // when there is one
    platform::View* whatEntry = nullptr;               // the drag source, when there is one
    // Added by the list controller for its owner: the list position of the drop line.
    std::optional<int64_t> putInto;
};

struct VQIndexRange {
    int64_t location = 0;
    int64_t length = 0;
    bool operator==(const VQIndexRange&) const = default;
};

enum class VQViewListOperation {
    SelectAllControllers,
    HitSpaceBar,
    DeleteSelectedEntries,
    KeyDownInView,
    WantsToInterceptMouseDown,
    ClickedInBackground,
    AcceptDrag,
    DraggingEntered,
    AllowCopy,
    ModifyDrag,
    MoveView,
    AddView,
    SizeChanged,
};

// Every operation is optional: the list asks answersViewListOperation first
// (Select All excepted), and does without it otherwise.
class VQViewListDelegate {
public:
    virtual ~VQViewListDelegate() = default;
    virtual bool answersViewListOperation(VQViewListOperation operation) const { return false; }

    virtual void selectAllControllers() {}
    virtual void hitSpaceBar(VQViewList& list) {}
    virtual void deleteSelectedEntries() {}
    virtual void keyDownInViewWithEvent(platform::View* view, const platform::Event& event) {}
    virtual bool wantsToInterceptMouseDown(VQViewList& list) { return true; }
    virtual void clickedInBackgroundWithEvent(VQViewList& list, const platform::Event& event) {}
    virtual bool viewListAcceptDrag(VQViewList& list, platform::DraggingInfo& info) { return true; }
    virtual void draggingEnteredViewList(platform::DraggingInfo& info) {}
    virtual bool viewListAllowCopy(VQViewList& list, platform::DraggingInfo& info) { return true; }
    // The drop position to use instead of the computed one.
    virtual int64_t viewListModifyDrag(VQViewList& list, int64_t position) { return position; }
    virtual void moveView(const platform::Notification& notice) {}
    virtual void addView(const platform::Notification& notice) {}
    virtual void sizeChangedForViewListFromTo(VQViewList& list, platform::GraphicsSize from, platform::GraphicsSize to) {}
};

class VQViewList : public platform::View {
public:
    static constexpr const char* kMoveViewNotification = "VQViewListMoveView";
    static constexpr const char* kAddEntryNotification = "VQViewListAddEntry";
    static constexpr int64_t kWholeRange = 200000;

    VQViewList();
    ~VQViewList() override;

    bool isFlipped() const override { return true; }

    // ---- content ----
    const std::vector<std::shared_ptr<platform::View>>& viewList() const { return viewList_; }
    int64_t numberOfViews() const { return static_cast<int64_t>(viewList_.size()); }
    // The largest right edge of the stacked views; 0 when empty.
    double maximumWidth() const;
    // Stacks the view under the last one.
    void addSubview(const std::shared_ptr<platform::View>& view) override;
    // A view laid over the stacked ones, not placed.
    void overlaySubview(const std::shared_ptr<platform::View>& view);
    // The stacked views become these, placed from the top.
    void setSubviews(const std::vector<std::shared_ptr<platform::View>>& views);
    void removeView(platform::View* view);
    void removeAllViews();
    void moveEntryFromPutInto(int64_t from, int64_t to);

    // ---- layout ----
    void forcePlacement();
    // A stacked view's frame changed: the views below it follow.
    void frameChanged(platform::View& view);
    void frameChangedNotification(const platform::Notification& notice);
    void fitFrameAroundList();
    void fillUpClippingView();
    void superviewSizeChanged() { fitFrameAroundList(); }
    void setDontListenToViewChanges(bool flag) { dontListenToViewChanges_ = flag; }
    bool dontListenToViewChanges() const { return dontListenToViewChanges_; }

    // ---- settings (the next layout uses them) ----
    double spaceBetweenViews() const { return spaceBetweenViews_; }
    void setSpaceBetweenViews(double v) { spaceBetweenViews_ = v; }
    void setSpaceAboveViews(double v) { spaceAboveViews_ = v; }
    void setSpaceBelowViews(double v) { spaceBelowViews_ = v; }
    void setSpaceToTheLeft(double v) { spaceToTheLeft_ = v; }
    void setSpaceToTheRight(double v) { spaceToTheRight_ = v; }
    double spaceToTheRight() const { return spaceToTheRight_; }
    // The least height of the frame, its views or none: a short list inside
    // settings keeps room to drop an entry on when it is empty.
    void setMinimumHeight(double v) { minimumHeight_ = v; }
    double minimumHeight() const { return minimumHeight_; }
    // Whether every stacked view takes the width the list shows (the clip
    // view's, or the list's own outside one) less the spaces to its left
    // and right, from now on; off, the views keep the widths they have.
    void setViewsFillWidth(bool flag);
    bool viewsFillWidth() const { return viewsFillWidth_; }
    int64_t howManyLinesToFix() const { return howManyLinesToFix_; }
    void setHowManyLinesToFix(int64_t count) { howManyLinesToFix_ = count; }
    const VQIndexRange& allowableDraggingRange() const { return allowableDraggingRange_; }
    void setAllowableDraggingRange(VQIndexRange range) { allowableDraggingRange_ = range; }
    void resetAllowableDraggingRange() { allowableDraggingRange_ = {0, kWholeRange}; }
    int64_t currentlySelectedLine() const { return currentlySelectedLine_; }
    void setCurrentlySelectedLine(int64_t line) { currentlySelectedLine_ = line; }
    double drawLineAt() const { return drawLineAt_; }
    VQViewListDelegate* delegate() const { return delegate_; }
    void setDelegate(VQViewListDelegate* delegate) { delegate_ = delegate; }
    // The list's own answer to the arrow keys of its delegate: a fault.
    void keyDownInViewWithEvent(platform::View* view, const platform::Event& event);

    // ---- drops ----
    // Clears the drop line; registers the types when there are any.
    void setAcceptableDraggedTypes(const std::optional<std::vector<std::string>>& types);
    // The drop line for a drag at y (list coordinates).
    void drawDragLine(double y);
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    bool performDragOperation(platform::DraggingInfo& info) override;

    // ---- events and the menu ----
    void keyDown(const platform::Event& event) override;
    void mouseDown(const platform::Event& event) override;
    void selectAll();
    bool validateMenuItem(const platform::MenuItem& item) const;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

    // ---- printing ----
    double calculatePrintHeight(const platform::PrintInfo& info) const;
    // The pages in list coordinates, each as wide as the list.
    std::vector<platform::GraphicsRect> pageBoundaries(const platform::PrintInfo& info) const;
    bool knowsPageRange(const platform::PrintInfo& info, int& first, int& last) override;
    platform::GraphicsRect rectForPage(const platform::PrintInfo& info, int page) override;

protected:
    void viewWillMoveToSuperview(platform::View* newSuperview) override;

private:
    bool answers(VQViewListOperation op) const { return delegate_ && delegate_->answersViewListOperation(op); }
    platform::ClipView* clipView() const;
    int64_t positionOf(const platform::View* view) const;
    void markLineBand(double line);
    void removeDropLine();
    void fitViewWidths();
    void deliver(const char* name, VQViewListDrop drop);

    std::vector<std::shared_ptr<platform::View>> viewList_;
    VQViewListDelegate* delegate_ = nullptr;
    double spaceBetweenViews_ = 2;
    double spaceAboveViews_ = 2;
    double spaceBelowViews_ = 2;
    double spaceToTheLeft_ = 0;
    double spaceToTheRight_ = 20;
    double minimumHeight_ = 1;
    int64_t howManyLinesToFix_ = 0;
    VQIndexRange allowableDraggingRange_{0, kWholeRange};
    double drawLineAt_ = -1;
    int64_t currentlySelectedLine_ = -1;
    bool dontListenToViewChanges_ = false;
    bool viewsFillWidth_ = false;
    bool callSuperAddSubview_ = false;
    bool prepared_ = false;
    platform::View* preparedForSuperview_ = nullptr;
};
