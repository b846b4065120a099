#pragma once
// The JSON viewer's own window for a file: the file's text on the left,
// its tree of keys and values on the right (the root open at first); a
// press on a node's triangle opens or closes it, a selected row becomes
// the viewer's selection.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Foundation/Utilities/JSONViewer/KRJSONViewer.h"

namespace platform {
class TextField;
class Window;
}  // namespace platform

class KRJSONViewerWindow {
public:
    // The window of the file (a file that is no JSON shows its reason and no tree).
    static std::shared_ptr<KRJSONViewerWindow> openFile(const std::string& path);
    KRJSONViewerWindow(const KRJSONViewerWindow&) = delete;
    KRJSONViewerWindow& operator=(const KRJSONViewerWindow&) = delete;

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    KRJSONDebug& viewer() const { return *viewer_; }
    KRTextRowsView& tree() const { return *tree_; }
    KRTextRowsView& text() const { return *text_; }

    // The tree's rows as shown: the open entries' children below them.
    std::vector<KRTextRowsView::Row> treeRows() const;
    // Opens or closes the row's entry.
    void toggle(int64_t row);

    explicit KRJSONViewerWindow(std::shared_ptr<KRJSONDebug> viewer);

private:
    struct Shown {
        std::shared_ptr<KRJSONDebugEntry> entry;
        int depth;
    };
    std::vector<Shown> shownEntries() const;
    void addShown(const KRJSONDebugEntry* parent, int depth, std::vector<Shown>& into) const;

    std::shared_ptr<KRJSONDebug> viewer_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<KRTextRowsView> tree_, text_;
    std::shared_ptr<platform::TextField> header_;
    std::set<const KRJSONDebugEntry*> open_;
};
