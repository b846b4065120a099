// What another program dropped onto a window (files, a picture, a PDF,
// text), handed to the view under the point that takes it as a drag from
// outside the program, which follows the drag as it moves over it; the program's other window under a drag that a
// press holds; and the views' drags carried out to other programs.
#include <gtk/gtk.h>

#include <filesystem>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenClipboard.h"
#include "platform/Screen/ScreenDrop.h"
#include "platform/Screen/ScreenPresenter.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/TextView.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

// The pasteboard types the views register for what other programs drop.
constexpr const char* kFileNamesDragType = "NSFilenamesPboardType";
constexpr const char* kPNGDragType = "Apple PNG pasteboard type";
constexpr const char* kTIFFDragType = "NSTIFFPboardType";
constexpr const char* kPDFDragType = "NSPDFPboardType";

// The drop on the drag pasteboard in the types the views take: file names,
// styled text with its plain text, a picture as PNG and as TIFF (which most views that take pictures read),
// a PDF, or text. False when it could not be written.
bool writeDrop(Pasteboard& board, const ForeignDrop& drop) {
    if (!drop.paths.empty()) {
        board.declareTypes({kFileNamesDragType});
        PropertyList::Array names;
        for (const std::string& path : drop.paths) names.push_back(PropertyList::string(path));
        return board.setPropertyListForType(PropertyList::array(std::move(names)), kFileNamesDragType);
    }
    if (drop.rtf || drop.html) {
        const char* styled = drop.rtf ? Pasteboard::kRTFType : Pasteboard::kHTMLType;
        board.declareTypes(drop.text ? std::vector<std::string>{styled, Pasteboard::kStringType}
                                     : std::vector<std::string>{styled});
        return board.setStringForType(drop.rtf ? *drop.rtf : *drop.html, styled) &&
               (!drop.text || board.setStringForType(*drop.text, Pasteboard::kStringType));
    }
    if (drop.png) {
        std::shared_ptr<BitmapImage> picture = ImageIO::decodePNG(drop.png->data(), drop.png->size());
        std::optional<ImageIO::Bytes> tiff = picture ? ImageIO::encodeTIFF(*picture) : std::nullopt;
        board.declareTypes(tiff ? std::vector<std::string>{kPNGDragType, kTIFFDragType}
                                : std::vector<std::string>{kPNGDragType});
        return board.setDataForType(*drop.png, kPNGDragType) && (!tiff || board.setDataForType(*tiff, kTIFFDragType));
    }
    if (drop.pdf) {
        board.declareTypes({kPDFDragType});
        return board.setDataForType(*drop.pdf, kPDFDragType);
    }
    if (!drop.text) return false;
    board.declareTypes({Pasteboard::kStringType});
    return board.setStringForType(*drop.text, Pasteboard::kStringType);
}

// The types the views take for what a drag offers, declared before its
// data is read; false when it offers none of them.
bool declareOffer(Pasteboard& board, const ForeignOffer& offer) {
    std::vector<std::string> types;
    if (offer.files) types = {kFileNamesDragType};
    else if (offer.styled) types = {Pasteboard::kRTFType, Pasteboard::kHTMLType, Pasteboard::kStringType};
    else if (offer.picture) types = {kPNGDragType, kTIFFDragType};
    else if (offer.pdf) types = {kPDFDragType};
    else if (offer.text) types = {Pasteboard::kStringType};
    if (types.empty()) return false;
    board.declareTypes(types);
    return true;
}

// What a text view left out of a drop of data (not files: their check says
// it), in an alert over its window.
void tellDropRefusal(Window& window, const std::string& refusal) {
    if (refusal.empty()) return;
    if (ScreenPresenter* screen = ScreenPresenter::shared())
        screen->runAlert(&window, "Part of what was dropped was left out.", refusal, {"OK"});
}

}  // namespace

void GtkScreenPresenter::dragOverFromOtherProgram(const std::weak_ptr<Window>& window,
                                                  const std::optional<ForeignOffer>& offer, GraphicsPoint inCanvas) {
    std::shared_ptr<Window> model = window.lock();
    ScreenWindow* shown = model ? windowOf(*model) : nullptr;
    auto board = Pasteboard::pasteboardWithName(Pasteboard::kDragName);
    if (!offer || !shown || !model->contentView() || !declareOffer(*board, *offer)) return DragSession::foreignDragLeft();
    const GraphicsPoint location{inCanvas.x, gtk_widget_get_height(shown->canvas()) - inCanvas.y};
    View* target = DragSession::targetAt(*model->contentView(), location, *board);
    if (!target) return DragSession::foreignDragLeft();
    DragSession::foreignDragOver(board, {target, location});
    shown->invalidateAll();
}

void GtkScreenPresenter::dropFromOtherProgram(const std::weak_ptr<Window>& window, const ForeignDrop& dropped,
                                              GraphicsPoint inCanvas) {
    std::shared_ptr<Window> model = window.lock();
    ScreenWindow* shown = model ? windowOf(*model) : nullptr;
    if (!shown || !model->contentView()) return;
    const GraphicsPoint location{inCanvas.x, gtk_widget_get_height(shown->canvas()) - inCanvas.y};
    std::string refusal;
    const auto drop = [&]() -> bool {
        auto board = Pasteboard::pasteboardWithName(Pasteboard::kDragName);
        if (!writeDrop(*board, dropped)) return false;
        View* target = DragSession::targetAt(*model->contentView(), location, *board);
        if (!target) return false;
        const unsigned operation =
            DragSession::playForeignDrag(board, {{target, location}, {target, location}}, DragEnding::Drop);
        if (const auto* text = dynamic_cast<const TextView*>(target)) refusal = text->pasteRefusal();
        return operation != DragOperation::kNone;
    };
    // Files are checked first: one that cannot be read is told, and nothing dropped.
    if (!dropped.paths.empty() && handlers_.filesDropped) {
        handlers_.filesDropped(*model, dropped.paths, drop);
        validateMenus();
        if (ScreenWindow* still = windowOf(*model)) still->invalidateAll();
        return;
    }
    drop();
    validateMenus();
    if (ScreenWindow* still = windowOf(*model)) still->invalidateAll();
    tellDropRefusal(*model, refusal);
}

namespace {

// The folder of the last drag's files; it goes when the next drag begins or the program ends.
struct DragFolder {
    std::filesystem::path path;
    ~DragFolder() { clear(); }
    void clear() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
        path.clear();
    }
};

// The pasteboard's PDF and PNG as files of a temporary folder, offered as a
// file list; none when it holds neither or they cannot be written.
GdkContentProvider* filesOfDrag(const Pasteboard& pasteboard) {
    static DragFolder folder;
    folder.clear();
    GSList* files = nullptr;
    for (const std::string& type : pasteboard.types()) {
        const std::optional<std::string> mime = ScreenClipboard::mimeTypeOf(type);
        const char* ending = !mime ? nullptr : *mime == "application/pdf" ? "pdf" : *mime == "image/png" ? "png" : nullptr;
        const std::optional<Pasteboard::Bytes> bytes = ending ? pasteboard.dataForType(type) : std::nullopt;
        if (!bytes) continue;
        if (folder.path.empty()) {
            char* made = g_dir_make_tmp("ambrel-drag-XXXXXX", nullptr);
            if (!made) break;
            folder.path = made;
            g_free(made);
        }
        const std::string file = (folder.path / (std::string("Graph.") + ending)).string();
        if (g_slist_find_custom(files, file.c_str(), [](gconstpointer a, gconstpointer b) {
                char* path = g_file_get_path(G_FILE(a));
                const int order = g_strcmp0(path, static_cast<const char*>(b));
                g_free(path);
                return order;
            }))
            continue;
        if (!g_file_set_contents(file.c_str(), reinterpret_cast<const char*>(bytes->data()), gssize(bytes->size()),
                                 nullptr))
            continue;
        files = g_slist_append(files, g_file_new_for_path(file.c_str()));
    }
    if (!files) return nullptr;
    GdkContentProvider* provider = gdk_content_provider_new_typed(GDK_TYPE_FILE_LIST, files);
    g_slist_free_full(files, g_object_unref);
    return provider;
}

}  // namespace

std::optional<WindowPoint> GtkScreenPresenter::windowOnScreenAt(const Window& from, GraphicsPoint inFrom) const {
    ScreenWindow* shown = windowOf(from);
    const std::optional<GraphicsRect> fromCanvas = shown ? shown->canvasOnScreen() : std::nullopt;
    if (!fromCanvas) return std::nullopt;
    const GraphicsPoint onScreen{fromCanvas->x + inFrom.x, fromCanvas->y + fromCanvas->height - inFrom.y};
    for (const auto& [model, other] : windows_) {
        std::shared_ptr<Window> window = other->model();
        if (other.get() == shown || !window || !window->isVisible() || !window->contentView()) continue;
        const std::optional<GraphicsRect> canvas = other->canvasOnScreen();
        if (!canvas || onScreen.x < canvas->x || onScreen.x >= canvas->x + canvas->width || onScreen.y < canvas->y ||
            onScreen.y >= canvas->y + canvas->height)
            continue;
        return WindowPoint{window.get(), {onScreen.x - canvas->x, canvas->y + canvas->height - onScreen.y}};
    }
    return std::nullopt;
}

bool GtkScreenPresenter::dragToOtherPrograms(View& view, const Pasteboard& pasteboard) {
    ScreenWindow* shown = windowOfView(view);
    GtkNative* native = shown ? gtk_widget_get_native(shown->canvas()) : nullptr;
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    GdkSeat* seat = surface ? gdk_display_get_default_seat(gdk_surface_get_display(surface)) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return false;
    GdkContentProvider* data = ScreenClipboard::contentForOtherPrograms(pasteboard);
    if (!data) return false;
    // File managers and many other programs take files rather than data.
    GdkContentProvider* providers[2] = {data, filesOfDrag(pasteboard)};
    GdkContentProvider* content = providers[1] ? gdk_content_provider_new_union(providers, 2) : data;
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
