#pragma once
// A headless tab view: its tabs (each with an identifier, which may be a
// text or not, a label, and the page it shows, if any) and the one shown.
// A tab view that shows its tabs keeps a strip of them along its top, the
// tabs side by side from its left end in rows as many as they need; the
// pages fill the rest, and only the selected tab's page is shown. One that
// does not (the default) is switched by its owner alone.
// userSelects() plays a user's click on a tab: the page is shown and the
// owner hears of it; a press on the strip is one. One that shows two tabs
// or more takes the keys in the key-view loop, and while it has them the
// Left and Right arrows select the tab before or after the open one.
// A tab view that fits its shown page is as tall as the strip and that page
// (each page keeps the height it was added with, hanging from the strip's
// underside), never as its tallest: on
// a change of tab it keeps its top edge, the views of its superview under
// its bottom edge follow that edge, and the owner is told how much it grew
// (less than zero: shrank), to resize what holds it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/View.h"

namespace platform {

class TabView : public View {
public:
    struct Tab {
        std::optional<std::string> identifier;  // none: an identifier that is not a text
        std::string label;
        std::shared_ptr<View> page;  // none: a tab that shows nothing of its own
        double pageHeight = 0;       // the page's height when it was added
    };
    // A row of tabs in the strip along the top, in points.
    static constexpr double kTabRowHeight = 26;

    void addTab(std::optional<std::string> identifier, std::string label = {});
    // A tab with its page: the page fills the area under the strip, and
    // keeps to its top when the tab view changes height.
    void addTab(std::optional<std::string> identifier, std::string label, std::shared_ptr<View> page);
    int numberOfTabs() const { return static_cast<int>(tabs_.size()); }
    const Tab& tabAtIndex(int index) const { return tabs_.at(static_cast<size_t>(index)); }
    // The index of the tab with that identifier; -1 for none.
    int indexOfTabWithIdentifier(const std::string& identifier) const;

    bool fitsShownPage() const { return fitsShownPage_; }
    void setFitsShownPage(bool flag);
    // The strip and the tab's page (the page's own height in a tab view
    // that fits its shown page, else the pages' area); 0 for no tab's index.
    double heightShowing(int index) const;
    void setDidResize(std::function<void(TabView&, double grown)> didResize) { didResize_ = std::move(didResize); }

    bool showsTabs() const { return showsTabs_; }
    void setShowsTabs(bool flag) { showsTabs_ = flag; }
    // The pages' area: the bounds under the strip, or all of them.
    GraphicsRect contentRect() const;
    // How wide a tab with the label is in the strip: room for a short text
    // (7 points a character, 12 either side), 48 points at least.
    static double widthOfTab(const std::string& label);
    // How tall the strip of tabs with these labels is in a tab view that wide.
    static double stripHeight(const std::vector<std::string>& labels, double width);
    // This one's strip: none while its tabs are not shown.
    double stripHeight() const;
    // Where a tab lies in the strip (this view's coordinates); empty when
    // the tabs are not shown or the index is no tab's.
    GraphicsRect tabRect(int index) const;

    // -1 before a tab is shown.
    int indexOfSelectedTab() const { return selected_; }
    // An index outside the tabs does nothing.
    void selectTabAtIndex(int index);
    // How often the shown tab actually changed.
    int selectionChangeCount() const { return changes_; }
    // A user's click on the tab: it is selected and the owner is told
    // (even when it was selected already); an index outside the tabs does
    // nothing.
    void userSelects(int index);
    void setDidSelect(std::function<void(TabView&, int)> didSelect) { didSelect_ = std::move(didSelect); }

    // The view grows by `grown` (shrinks, below zero) keeping its top edge,
    // and the views of its superview under its bottom edge follow that edge.
    static void growKeepingTop(View& view, double grown);

    // A press on a tab of the strip selects it.
    void mouseDown(const Event& event) override;
    // Left and Right: the tab before or after the open one (none past the ends).
    void keyDown(const Event& event) override;

private:
    void showSelectedPage();
    // Fits the tab view to its shown page (fitsShownPage), keeping its top.
    void fitToShownPage();
    // Every page under the strip: filling the pages' area, or, fitting the
    // shown page, each as tall as it was added with, from the strip down.
    void placePages();
    std::vector<std::string> labels() const;
    // Where each tab lies, from the strip's top left (x right, y down a row at a time).
    static std::vector<GraphicsRect> tabPlaces(const std::vector<std::string>& labels, double width);

    std::vector<Tab> tabs_;
    int selected_ = -1;
    int changes_ = 0;
    bool showsTabs_ = false;
    bool fitsShownPage_ = false;
    std::function<void(TabView&, int)> didSelect_;
    std::function<void(TabView&, double)> didResize_;
};

}  // namespace platform
