// The layout built from the model's column list (edges, maps, group bands,
// lines and header lines), fitting and placing the views, and scrolling the
// three scroll views in step.
#include <algorithm>
#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableHeaderBridge.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowResizer.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableTopLeftView.h"
#include "platform/UI/ScrollView.h"

namespace {
// Header lines are kept for levels 0 to 9; findLayers leaves out a group at a higher level but
// still records the groups inside it.
constexpr size_t kLevels = 10;

// A group met in the walk: its start marker's data column, the display
// columns it covers, and the groups directly inside it.
struct GroupRecord {
    std::optional<int64_t> location;  // none for the root
    std::optional<int64_t> first, last;
    std::vector<GroupRecord> subGroups;
    bool hadSubGroups = false;  // a group whose sub-groups were all empty still counts as level 1
    int level = 0;
};

// Levels count upwards from the innermost groups, not down from the root: a group holding only
// columns is level 0 and the group around it level 1. With several sub-groups the highest one
// decides. When all sub-groups were dropped as empty, highest is still -1 and the minimum of 1
// applies.
int addDepthInfoTo(GroupRecord& record) {
    int highest = -1;
    for (GroupRecord& g : record.subGroups) highest = std::max(highest, addDepthInfoTo(g));
    record.level = record.hadSubGroups ? highest + 1 < 1 ? 1 : highest + 1 : 0;
    return record.level;
}

// For a clip view the origin of its bounds is its scroll position. A missing view counts as
// unscrolled.
platform::GraphicsPoint originOf(const platform::View* view) {
    return view ? platform::GraphicsPoint{view->bounds().x, view->bounds().y} : platform::GraphicsPoint{};
}

// Needs the levels that addDepthInfoTo assigns. The three lists of a line run in parallel, one
// entry per group, and go from left to right because groups of equal level never contain each
// other. The root has no location and adds nothing.
void findLayers(const GroupRecord& record, std::vector<KRHeaderLine>& levels) {
    for (const GroupRecord& g : record.subGroups) findLayers(g, levels);
    if (!record.location || size_t(record.level) >= levels.size()) return;
    KRHeaderLine& line = levels[size_t(record.level)];
    line.groupLocation.push_back(*record.location);
    line.first.push_back(record.first.value_or(0));
    line.last.push_back(record.last.value_or(0));
}

platform::GraphicsColor toColor(const KRColorRGBA& c) { return {c.r, c.g, c.b, c.a}; }

// The flag is only ever raised, never lowered, so the caller has to start it as false.
void setFrameIfDifferent(platform::View* view, const platform::GraphicsRect& frame, bool* changed = nullptr) {
    if (!view || view->frame() == frame) return;
    view->setFrame(frame);
    if (changed) *changed = true;
}

void setSizeIfDifferent(platform::View* view, double width, double height) {
    if (view && (view->width() != width || view->height() != height)) view->setFrameSize(width, height);
}

platform::View* scrollViewOf(platform::View* view) {
    platform::View* clip = view ? view->superview() : nullptr;
    return clip ? clip->superview() : nullptr;
}
}  // namespace

// Working state for one walk over the model's columns. The position k is the display index the
// next shown column will get, and x is its left edge before font scaling. The stacks records and
// markers grow and shrink together, except that records always keeps the root at the bottom.
struct KRDataTable::LayoutBuild {
    std::vector<Edges> edges;
    std::vector<int64_t> toData, toDisplay;
    IndexSet lines;
    std::vector<KRBackgroundRecord> backgrounds;
    std::vector<KRDataColumnCollapserOpen*> markers;
    // Points into the subGroups vectors. Only the innermost open group gets new sub-groups, and
    // none of its earlier ones is still on the stack, so a growing vector leaves no dangling entry
    // here.
    std::vector<GroupRecord*> records;
    GroupRecord root;
    int64_t k = 0;
    double x = 0;

    // Columns of equal colour share one record, even when they are not neighbours. An absent
    // colour is a value like any other and gets its own record. Has to run before k moves on.
    void addBackground(std::optional<platform::GraphicsColor> color) {
        for (KRBackgroundRecord& r : backgrounds)
            if (r.color == color) {
                r.indices.insert(k);
                return;
            }
        backgrounds.push_back({color, {k}});
    }

    void openGroup(AmbrelColumn* column, int64_t a) {
        GroupRecord* top = records.back();
        top->hadSubGroups = true;
        top->subGroups.push_back(GroupRecord{a, std::nullopt, std::nullopt, {}, false, 0});
        GroupRecord* added = &top->subGroups.back();
        records.push_back(added);
        auto* marker = dynamic_cast<KRDataColumnCollapserOpen*>(column);
        if (marker && marker->shouldDrawBorder()) lines.insert(k);
        // Pushed even when the cast gave null, so that each end marker pops the entry belonging to
        // its own start.
        markers.push_back(marker);
    }

    // The line at k falls behind the group's last shown column: a bordered group covering display
    // columns 2 to 4 has lines at 2 and 5. An end marker without an open group changes nothing,
    // since the root is never popped.
    void closeGroup() {
        if (records.size() > 1) {
            GroupRecord closed = *records.back();
            records.pop_back();
            GroupRecord& parent = *records.back();
            if (closed.first && closed.last) {
                if (!parent.first) parent.first = closed.first;
                // The walk runs from left to right, so the group closed most recently reaches
                // furthest; the first column, in contrast, is set just once.
                parent.last = closed.last;
            } else {
                parent.subGroups.pop_back();  // an empty group gets no header line
            }
        }
        if (!markers.empty()) {
            if (markers.back() && markers.back()->shouldDrawBorder()) lines.insert(k);
            markers.pop_back();
        }
    }

    void showColumn(AmbrelColumn* column, int64_t a) {
        GroupRecord& top = *records.back();
        if (!top.first) top.first = k;
        top.last = k;
        toDisplay[size_t(a)] = k;
        toData.push_back(a);
        // No column is laid out narrower than 10 units. Widths of 50 and 4 give the edges 0 to 50
        // and 50 to 60.
        const double w = std::max(10.0, column->width());
        edges.push_back({x, x + w, w});
        x += w;
        if (!markers.empty()) {
            // The outermost open group gives the hue; the depth its strength.
            KRDataColumnCollapserOpen* outer = markers.front();
            std::optional<KRColorRGBA> c = outer ? outer->backgroundColorForDepth(int64_t(markers.size())) : std::nullopt;
            addBackground(c ? std::optional(toColor(*c)) : std::nullopt);
        }
        ++k;
    }
};

// Steps over a hidden group: answers the last position stepped over.
static size_t skipHiddenGroup(const std::vector<AmbrelColumn*>& columns, size_t a) {
    int depth = 1;
    size_t i = a;
    while (depth > 0 && i + 1 < columns.size()) {
        ++i;
        const int32_t kind = columns[i]->collapserType();
        if (kind == 1) ++depth;
        if (kind == 2) --depth;
    }
    return i;
}

// Rebuilds everything derived from the column list in one pass: open edits are closed first, the
// walk collects into a LayoutBuild, the results replace the members, and only then are the views
// sized and the selections trimmed. Calling it again replaces the former layout completely.
void KRDataTable::updateTableContent(const std::vector<AmbrelColumn*>& columns) {
    closeAllEdits();
    const size_t n = columns.size();
    LayoutBuild b;
    // Data columns that are not shown keep -1: hidden ones, markers, null entries and column 0,
    // which the walk never visits.
    b.toDisplay.assign(n, -1);
    // The stack holds the address of a member of b, so b must stay where it is until the walk is
    // over.
    b.records.push_back(&b.root);
    if (n > 1 && newUserInfoDisplayed_) {
        newUserInfoDisplayed_ = false;
        if (contentView_)
            while (!contentView_->subviews().empty()) contentView_->subviews().back()->removeFromSuperview();
    }
    for (size_t a = 1; a < n; ++a) {
        AmbrelColumn* c = columns[a];
        if (!c) continue;
        const int32_t kind = c->collapserType();
        if (kind == 1 && !c->shouldShow()) {
            // Start and end marker are both stepped over, so the group stacks stay balanced.
            a = skipHiddenGroup(columns, a);
        } else if (kind == 1) {
            b.openGroup(c, int64_t(a));
        } else if (kind != 0) {
            b.closeGroup();
        } else if (c->shouldShow()) {
            b.showColumn(c, int64_t(a));
        } else if (dynamic_cast<KRDataColumnDivider*>(c)) {
            // A divider takes up no display column; it only leaves a line at the boundary before
            // the next shown one.
            b.lines.insert(b.k);
        }
    }
    addDepthInfoTo(b.root);
    std::vector<KRHeaderLine> levels(kLevels);
    findLayers(b.root, levels);
    headerLines_.clear();
    // Levels without a group are dropped, so the header's height depends on the lines in use and
    // not on the level numbers.
    for (KRHeaderLine& line : levels)
        if (line.size() > 0) headerLines_.push_back(std::move(line));
    backgroundInfo_ = std::move(b.backgrounds);
    drawLinesAfter_ = b.lines.empty() ? std::nullopt : std::optional(std::move(b.lines));
    divisions_ = std::move(b.edges);
    displayColumnToDataColumn_ = std::move(b.toData);
    dataColumnToDisplayedColumn_ = std::move(b.toDisplay);
    // Read before the flag is set in the next step. That step in turn has to come before the views
    // are placed, because fillIntoScroll only resets the origins while the layout is not set up.
    const bool firstLayout = !hasBeenSetUp_;
    hasBeenSetUp_ = tableIsUpToDate_ = true;

    adjustViewRectangles();
    fillIntoScroll();
    if (contentView_) contentView_->setNeedsDisplay();
    if (rowView_) rowView_->setNeedsDisplay();
    if (headerView_) headerView_->setNeedsDisplay();

    // The selection keeps only what still exists.
    const int64_t columnsNow = numberOfColumns();
    selectedColumns_.erase(selectedColumns_.lower_bound(columnsNow), selectedColumns_.end());
    // The set is ordered, so its last entry is the largest. One row index past the end clears the
    // entire row selection, unlike the columns above, which lose only the indices outside.
    if (!selectedRows_.empty() && *selectedRows_.rbegin() >= numberOfRows()) selectedRows_.clear();
    // A grid shown over a table that has a selection already (the columns
    // an import selected before the window opened) shows it, so that what
    // a new command takes is what the user sees selected.
    if (firstLayout) selectionChangedInModel();
}

// The edge comes in view coordinates, while the stored edges are unscaled. With scale 2, a left
// edge of 50 and a right edge of 160, the width becomes (160 - 100) / 2 = 30 and the right edge
// 80. Later columns keep their widths and move along. The column objects are not touched, so the
// next updateTableContent goes back to their own widths.
void KRDataTable::setRightEdgeOfColumn(int64_t k, double right) {
    if (!divisions_ || k < 0 || k >= numberOfColumns()) return;
    std::vector<Edges>& edges = *divisions_;
    const double s = fontScale();
    edges[size_t(k)].width = (right - edges[size_t(k)].left * s) / s;
    edges[size_t(k)].right = right / s;
    double x = right / s;
    for (size_t j = size_t(k) + 1; j < edges.size(); ++j) {
        edges[j].left = x;
        x += edges[j].width;
        edges[j].right = x;
    }
}

void KRDataTable::fillIntoScroll() {
    if (!hasBeenSetUp_) {
        if (rowView_) rowView_->setFrameOrigin({0, 0});
        if (contentView_) contentView_->setFrameOrigin({0, 0});
        if (headerView_) headerView_->setFrameOrigin({0, 0});
        return;
    }
    // Remembers the row count the views are sized for; updateNumberOfRows compares against it to
    // see whether anything changed.
    preparedForNumberOfRows_ = numberOfRows();
    const double s = fontScale();
    // Leaves 100 scaled points free behind the last column and, below, the height of four rows. At
    // scale 1 a last edge of 300 gives a width of 400, and 10 rows of 20 points give a height of
    // 280.
    const double w = 100 * s + (numberOfColumns() > 0 ? s * right(numberOfColumns() - 1) : 0);
    const double h = rowHeight() * double(preparedForNumberOfRows_ + 4);
    if (contentView_) {
        platform::View* clip = contentView_->superview();
        const double clipW = clip ? clip->width() : 0, clipH = clip ? clip->height() : 0;
        setSizeIfDifferent(contentView_, std::max(clipW, w), std::max(clipH, h));
        // The row numbers get the same height as the content, so both can scroll to the same y.
        if (rowView_) setSizeIfDifferent(rowView_, rowView_->width(), std::max(clipH, h));
        if (newUserInfoDisplayed_ && !contentView_->subviews().empty() &&
            contentView_->subviews().front()->frameOrigin() != platform::GraphicsPoint{0, 0})
            contentView_->subviews().front()->setFrameOrigin({0, 0});
    }
    if (headerView_) {
        platform::View* clip = headerView_->superview();
        setSizeIfDifferent(headerView_, std::max(clip ? clip->width() : 0, w), headerView_->height());
    }
}

KRDataTable::ScrollPositions KRDataTable::scrollPositions() const {
    return {originOf(contentClip()), originOf(rowClip())};
}

// Places the three scroll views, the strips between them and the corner inside the container, then
// scrolls content and row numbers back to the given positions, since new frames can shift them.
void KRDataTable::adjustViewRectanglesWithPosition(const ScrollPositions& positions) {
    if (!containerForViews_) return;
    const platform::GraphicsPoint content = positions.content, rows = positions.rows;
    if (rowView_ && contentView_ && rowView_->frameOrigin().y != contentView_->frameOrigin().y)
        adjustClipViewsForScrolling();
    const double b = backingScaleFactor_ > 0 ? backingScaleFactor_ : 1;
    // Rounds to whole device pixels: 40.3 points at a factor of 2 become 81 pixels, or 40.5
    // points.
    const double r = std::round(widthOfRowColumn() * b) / b;
    const double wc = containerForViews_->width(), hc = containerForViews_->height();
    // One row height for the titles and one for each header line, plus 7. With two header lines,
    // rows of 20 and a container 400 high, t is 67, yh 331 and the content height d 328.
    const double t = double(headerLines_.size() + 1) * rowHeight() + 7;
    const double yh = hc - 2 - t;
    const double a = yh - 3;
    // In a container too low for the content, the content keeps a height of 3 rather than going to
    // zero or below.
    const double d = a > 1 ? a : 3;
    const double yr = a > 1 ? 0 : yh - 6;
    setFrameIfDifferent(scrollViewOf(contentView_), {r + 3, 0, wc - r - 3, d});
    bool headerMoved = false, rowsMoved = false;
    setFrameIfDifferent(scrollViewOf(headerView_), {r + 3, yh, wc - r - 3, t}, &headerMoved);
    setFrameIfDifferent(scrollViewOf(rowView_), {0, yr, r, d}, &rowsMoved);
    setFrameIfDifferent(viewBetweenRowAndContent_, {r, 0, 3, d});
    setFrameIfDifferent(viewBetweenHeaderAndContent_, {r + 3, d - 1, wc - r - 3, 6});
    setFrameIfDifferent(topLeftCorner_, {0, yh, r, t});
    if (headerMoved && headerClip()) setSizeIfDifferent(headerView_, headerView_->width(), headerClip()->height());
    if (rowsMoved && rowClip()) setSizeIfDifferent(rowView_, rowClip()->width(), rowView_->height());
    if (contentClip() && originOf(contentClip()) != content) contentClip()->scrollToPoint(content);
    if (rowClip() && originOf(rowClip()) != rows) rowClip()->scrollToPoint(rows);
}

// Turns an offset of the view's frame into a scroll position, so the same rows stay in sight. A
// view at y -40 in a clip at 0 ends up at 0 with the clip at 40. Both flags are raised so that the
// scroll handlers do not answer these intermediate changes.
void KRDataTable::adjustClipViewsForScrolling() {
    movingContentView_ = movingRowView_ = true;
    for (platform::View* view : {static_cast<platform::View*>(rowView_), static_cast<platform::View*>(contentView_)}) {
        auto* clip = view ? dynamic_cast<platform::ClipView*>(view->superview()) : nullptr;
        if (!clip) continue;
        const double y = clip->bounds().y - view->frameOrigin().y;
        view->setFrameOrigin({0, 0});
        if (clip->bounds().y != y) clip->setBoundsOrigin({clip->bounds().x, y});
    }
    movingContentView_ = movingRowView_ = false;
    fillIntoScroll();
}

// The content leads: the row numbers follow its y and the titles its x. The flag around each
// scroll keeps the follower's own handler from scrolling the content in return.
void KRDataTable::contentBoundsChanged() {
    if (movingContentView_ || !contentClip()) return;
    const platform::GraphicsPoint p = originOf(contentClip());
    if (rowClip() && rowClip()->bounds().y != p.y) {
        movingRowView_ = true;
        rowClip()->scrollToPoint({0, p.y});
        movingRowView_ = false;
    }
    if (headerClip() && headerClip()->bounds().x != p.x) {
        movingHeaderView_ = true;
        headerClip()->scrollToPoint({p.x, 0});
        movingHeaderView_ = false;
    }
}

// Scrolling the row numbers changes only y. The content can therefore follow with
// contentBoundsChanged silenced, as the titles depend on x alone.
void KRDataTable::contentBoundsChangedRow() {
    if (movingRowView_ || !contentClip() || !rowClip()) return;
    const platform::GraphicsPoint p = originOf(contentClip());
    if (p.y == rowClip()->bounds().y) return;
    movingContentView_ = true;
    contentClip()->scrollToPoint({p.x, rowClip()->bounds().y});
    movingContentView_ = false;
}

// The mirror case for x, in which the row numbers need no update.
void KRDataTable::contentBoundsChangedHeaderView() {
    if (movingHeaderView_ || !contentClip() || !headerClip()) return;
    const platform::GraphicsPoint p = originOf(contentClip());
    if (p.x == headerClip()->bounds().x) return;
    movingContentView_ = true;
    contentClip()->scrollToPoint({headerClip()->bounds().x, p.y});
    movingContentView_ = false;
}
