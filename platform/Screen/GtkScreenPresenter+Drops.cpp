// Files another program dropped onto a window, handed to the view under the
// point that takes file names as a drag from outside the program; and the
// views' drags carried out to other programs.
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenClipboard.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/View.h"

namespace platform {

namespace {
// The pasteboard type of file names that the views register for.
constexpr const char* kFileNamesDragType = "NSFilenamesPboardType";
}  // namespace

void GtkScreenPresenter::dropFiles(const std::weak_ptr<Window>& window, const std::vector<std::string>& paths,
                                   GraphicsPoint inCanvas) {
    std::shared_ptr<Window> model = window.lock();
    ScreenWindow* shown = model ? windowOf(*model) : nullptr;
    if (!shown || !model->contentView()) return;
    const GraphicsPoint location{inCanvas.x, gtk_widget_get_height(shown->canvas()) - inCanvas.y};
    const auto drop = [&]() -> bool {
        // The view under the point that takes file names, or the nearest around it that does.
        View* target = model->contentView()->hitTest(location);
        const auto takesFiles = [](const View* v) {
            const auto& types = v->registeredDraggedTypes();
            return std::find(types.begin(), types.end(), kFileNamesDragType) != types.end();
        };
        while (target && !takesFiles(target)) target = target->superview();
        if (!target) return false;
        auto board = Pasteboard::pasteboardWithName(Pasteboard::kDragName);
        board->declareTypes({kFileNamesDragType});
        PropertyList::Array names;
        for (const std::string& path : paths) names.push_back(PropertyList::string(path));
        if (!board->setPropertyListForType(PropertyList::array(std::move(names)), kFileNamesDragType)) return false;
        const unsigned operation =
            DragSession::playForeignDrag(board, {{target, location}, {target, location}}, DragEnding::Drop);
        return operation != DragOperation::kNone;
    };
    if (handlers_.filesDropped) handlers_.filesDropped(*model, paths, drop);
    else drop();
    validateMenus();
    if (ScreenWindow* still = windowOf(*model)) still->invalidateAll();
}

bool GtkScreenPresenter::dragToOtherPrograms(View& view, const Pasteboard& pasteboard) {
    ScreenWindow* shown = windowOfView(view);
    GtkNative* native = shown ? gtk_widget_get_native(shown->canvas()) : nullptr;
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    GdkSeat* seat = surface ? gdk_display_get_default_seat(gdk_surface_get_display(surface)) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return false;
    GdkContentProvider* content = ScreenClipboard::contentForOtherPrograms(pasteboard);
    if (!content) return false;
    GdkDrag* drag = gdk_drag_begin(surface, pointer, content, GDK_ACTION_COPY, 0, 0);
    g_object_unref(content);
    if (!drag) return false;
    // The pointer is the drag's until it ends, so the press that started it
    // ends there too; the drag is let go once the other program is done.
    static constexpr auto ended = [](GdkDrag* drag, bool done, GtkScreenPresenter* self) {
        g_signal_handlers_disconnect_by_data(drag, self);
        gdk_drag_drop_done(drag, done);
        self->buttonDown_ = false;
        g_object_unref(drag);
    };
    g_signal_connect(drag, "dnd-finished", G_CALLBACK(+[](GdkDrag* drag, GtkScreenPresenter* self) {
                         ended(drag, true, self);
                     }),
                     this);
    g_signal_connect(drag, "cancel", G_CALLBACK(+[](GdkDrag* drag, GdkDragCancelReason, GtkScreenPresenter* self) {
                         ended(drag, false, self);
                     }),
                     this);
    return true;
}

}  // namespace platform
