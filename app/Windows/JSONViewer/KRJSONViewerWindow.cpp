/*
 * Builds the window for one JSON file: a header line, the text's first lines and a tree of
 * entries. The tree's rows are not stored; shownEntries walks the viewer's entries afresh, going
 * down only into those in open_. Drawing, toggling and selecting all use positions in that walk,
 * so a row number is valid only until open_ changes, and the tree must be reloaded after each
 * change.
 */
#include "app/Windows/JSONViewer/KRJSONViewerWindow.h"

#include <sstream>

#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {

constexpr double kWidth = 820, kHeight = 540, kTextWidth = 330, kHeader = 60;
// The text pane shows this many lines of the file at most.
constexpr size_t kTextLines = 200;

std::vector<KRTextRowsView::Row> linesOf(const std::string& text) {
    std::vector<KRTextRowsView::Row> lines;
    std::istringstream in(text);
    std::string line;
    // The count is tested before reading, so a 201st line is never fetched. An empty text gives no
    // rows.
    while (lines.size() < kTextLines && std::getline(in, line)) {
        // Each tab becomes four spaces whatever its column. The search goes on from the replaced
        // spot, which holds no tab any more.
        size_t tabs = 0;
        while ((tabs = line.find('\t', tabs)) != std::string::npos) line.replace(tabs, 1, "    ");
        lines.push_back({0, KRTextRowsView::Row::Disclosure::None, line, {}});
    }
    return lines;
}

}  // namespace

std::shared_ptr<KRJSONViewerWindow> KRJSONViewerWindow::openFile(const std::string& path) {
    return std::make_shared<KRJSONViewerWindow>(KRJSONDebug::createWithFile(path));
}

KRJSONViewerWindow::KRJSONViewerWindow(std::shared_ptr<KRJSONDebug> viewer)
    : viewer_(std::move(viewer)), window_(std::make_shared<platform::Window>()) {
    window_->setTitle("JSON - " + viewer_->title());
    window_->setFrame({0, 0, kWidth, kHeight});
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, kWidth, kHeight});
    window_->setContentView(content);

    header_ = std::make_shared<platform::TextField>();
    header_->setEditable(false);
    header_->setFrame({12, kHeight - kHeader + 10, kWidth - 24, 18});
    header_->setStringValue(viewer_->url());
    content->addSubview(header_);

    text_ = std::make_shared<KRTextRowsView>();
    text_->setFrame({8, 8, kTextWidth, kHeight - kHeader - 8});
    // Split once and copied into the callback, unlike the tree, whose rows are worked out at each
    // request.
    const std::vector<KRTextRowsView::Row> lines = linesOf(viewer_->textVersion());
    text_->setRows([lines] { return lines; });
    content->addSubview(text_);

    tree_ = std::make_shared<KRTextRowsView>();
    // Starts 8 to the right of the text pane, at 346, and is 466 wide, which leaves a margin of 8
    // in the 820.
    tree_->setFrame({kTextWidth + 16, 8, kWidth - kTextWidth - 24, kHeight - kHeader - 8});
    tree_->setDetailColumn(200);
    // The tree's callbacks hold a plain this, so this object must be alive whenever the tree calls
    // them.
    tree_->setRows([this] { return treeRows(); });
    tree_->setToggled([this](int64_t row) { toggle(row); });
    tree_->setSelectionChanged([this](std::optional<int64_t> row) {
        const std::vector<Shown> shown = shownEntries();
        std::vector<std::shared_ptr<KRJSONDebugEntry>> selected;
        // No row, or one past the end of the present list, leaves the selection empty and so
        // clears the viewer's.
        if (row && *row < static_cast<int64_t>(shown.size())) selected.push_back(shown[size_t(*row)].entry);
        viewer_->setSelectedObjects(std::move(selected));
    });
    content->addSubview(tree_);
    if (const std::shared_ptr<KRJSONDebugEntry>& root = viewer_->topEntry()) open_.insert(root.get());
}

// Adds each entry before its children, which gives the order on the display; a null parent means
// the top level. If A is open with children B and D, and B is open with child C, the rows are A,
// B, C, D at depths 0, 1, 2, 1.
void KRJSONViewerWindow::addShown(const KRJSONDebugEntry* parent, int depth, std::vector<Shown>& into) const {
    const int64_t count = viewer_->numberOfChildrenOfItem(parent);
    for (int64_t i = 0; i < count; ++i) {
        std::shared_ptr<KRJSONDebugEntry> child = viewer_->childOfItem(i, parent);
        if (!child) continue;
        into.push_back({child, depth});
        if (open_.count(child.get())) addShown(child.get(), depth + 1, into);
    }
}

std::vector<KRJSONViewerWindow::Shown> KRJSONViewerWindow::shownEntries() const {
    std::vector<Shown> shown;
    addShown(nullptr, 0, shown);
    return shown;
}

std::vector<KRTextRowsView::Row> KRJSONViewerWindow::treeRows() const {
    std::vector<KRTextRowsView::Row> rows;
    for (const Shown& shown : shownEntries()) {
        const KRJSONDebugEntry* entry = shown.entry.get();
        KRTextRowsView::Row row;
        row.depth = shown.depth;
        // An entry that cannot be expanded keeps the row's default disclosure.
        if (viewer_->isItemExpandable(entry))
            row.disclosure = open_.count(entry) ? KRTextRowsView::Row::Disclosure::Open : KRTextRowsView::Row::Disclosure::Closed;
        row.text = KRJSONViewer::objectValueForTableColumnByItem("Key", entry);
        row.detail = KRJSONViewer::objectValueForTableColumnByItem("Value", entry);
        rows.push_back(std::move(row));
    }
    return rows;
}

void KRJSONViewerWindow::toggle(int64_t row) {
    const std::vector<Shown> shown = shownEntries();
    if (row < 0 || row >= static_cast<int64_t>(shown.size())) return;
    const KRJSONDebugEntry* entry = shown[size_t(row)].entry.get();
    if (!viewer_->isItemExpandable(entry)) return;
    // erase returns 0 when the entry was not open, and only then is it inserted. Open entries
    // below a closed one stay in the set, so they show open again when it is reopened.
    if (!open_.erase(entry)) open_.insert(entry);
    tree_->reload();
}
