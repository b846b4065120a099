#pragma once
// The column title strip of the spreadsheet (not flipped: the title row lies
// along its bottom, the group levels stacked above it). A click selects a
// column, dragging a title's right edge resizes it, a double click renames
// it or opens its settings; the titles, separators, group lines and names,
// the column selection and the column insertion line are painted here.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRColumnDragSource.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableEditField.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/PasteboardWriting.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRColumnMenus;
namespace platform {
class BitmapImage;
class Menu;
}  // namespace platform
class KRDataTable;

class KRDataTableColumnHeaderView : public platform::View,
                                    public platform::TextFieldDelegate,
                                    public KRDataTableEditHost,
                                    public KRColumnDragSource,
                                    public platform::PasteboardWriting,
                                    public platform::DraggingSource {
public:
    static constexpr int64_t kNotFound = INT64_MAX;
    // The icons of the column types (type name to image), drawn at their
    // own size in the top-right corner of a title; a type without one gets none.
    using IconTable = std::map<std::string, std::shared_ptr<platform::BitmapImage>>;
    static const IconTable& headerIcons();
    static void setHeaderIcons(IconTable icons);

    ~KRDataTableColumnHeaderView() override;
    KRDataTable* controller() const { return controller_; }
    void setController(KRDataTable* controller) { controller_ = controller; }
    KRColumnLink* columnOfDrag() const override;
    // Lets go of the controller and, without committing it, of an editor.
    void disconnect();

    // The title cell {left, 0, width, rowHeight + 5}; the zero rectangle outside the columns.
    platform::GraphicsRect rectOfColumn(int64_t column) const;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // The title row: the selection among `columns`, separators and titles.
    void drawTextContent(platform::GraphicsContext& context, const platform::GraphicsRect& rect,
                         const std::set<int64_t>& columns);
    platform::GraphicsColor lineColor() const;

    void mouseDown(const platform::Event& event) override;
    // Where the left-right resize cursor shows: over each title edge in sight.
    std::vector<platform::GraphicsRect> resetCursorRects() const;
    std::optional<platform::Cursor> cursorAtPoint(platform::GraphicsPoint point) const override;
    void keyDown(const platform::Event& event) override;
    // The menu a Control-click at the point (view coordinates) shows; none shows nothing.
    std::shared_ptr<platform::Menu> contextMenuAt(platform::GraphicsPoint point);
    // Pops up that menu for a Control-click or a right click.
    void showContextMenu(const platform::Event& event);
    void rightMouseDown(const platform::Event& event) override { showContextMenu(event); }
    // Dragged titles offer the columns type and the type naming their
    // document; the receiver acts on the grid's selection, so the contents
    // are placeholders.
    std::vector<std::string> writableTypesForPasteboard(const platform::Pasteboard& pasteboard) const override;
    std::optional<platform::PropertyList> pasteboardPropertyListForType(const std::string&) const override {
        return platform::PropertyList::string("test");
    }
    unsigned draggingSessionSourceOperationMaskForDraggingContext(platform::DraggingContext) override {
        return platform::DragOperation::kGeneric;
    }
    // Column drags of this grid move the insertion line and are dropped here.
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    void draggingEnded(platform::DraggingInfo& info) override { draggingExited(info); }
    bool prepareForDragOperation(platform::DraggingInfo&) override { return true; }
    bool performDragOperation(platform::DraggingInfo& info) override;
    void concludeDragOperation(platform::DraggingInfo&) override {}
    bool wantsPeriodicDraggingUpdates() const override { return true; }
    void updateDraggingItemsForDrag(platform::DraggingInfo&) override {}

    // ---- renaming ----
    void setUpEditForColumn(int64_t column);
    void editingEnded();
    void clearUpEditing();
    bool currentlyEditing() const { return editingField_ != nullptr; }
    int64_t editingColumn() const { return editingColumn_; }
    KRDataTableEditField* editingField() const { return editingField_.get(); }
    void handleTab() override;
    void handleBackTab() override;
    void handleNewLine() override;
    void controlTextDidEndEditing(platform::TextField& field) override { editingEnded(); }

private:
    // The target of the last context menu's items, kept while it may be chosen.
    std::shared_ptr<KRColumnMenus> menuTarget_;
    // Follows the mouse from a press on the right edge of column k.
    void resizeColumn(int64_t k, platform::GraphicsPoint pressed);
    void trackClick(int64_t column, const platform::Event& press);
    void doubleClick(platform::GraphicsPoint p);
    void removeEditor();

    KRDataTable* controller_ = nullptr;
    std::shared_ptr<KRDataTableEditField> editingField_;
    int64_t editingColumn_ = kNotFound;
};
