// Styled text another program drags (RTF or HTML, as an editor or a web
// browser offers it, its plain text beside it): an asynchronous drop target
// that claims such drags before the window's other target reads both forms,
// so that a view that takes the styles gets them and any other the text.
#include "platform/Screen/ScreenRichDrop.h"

#include <gtk/gtk.h>

#include <cstring>
#include <memory>
#include <utility>

#include "platform/RunLoop/RunLoop.h"

namespace platform {

namespace {

const char* kRichMimeTypes[] = {"text/rtf", "application/rtf", "text/html", nullptr};
// A styled text larger than this is not read from the other program.
constexpr size_t kMostRichBytes = size_t(64) << 20;

struct RichReceiver {
    DropHandler handler;
    GtkWidget* canvas;
    DragOverHandler over;
};

// One drop being read: the styled form, then the plain text.
struct RichRead {
    RichRead(GdkDrop* held, RichReceiver to, double atX, double atY)
        : drop(held), receiver(std::move(to)), x(atX), y(atY) {}
    GdkDrop* drop;
    RichReceiver receiver;
    double x, y;  // in the canvas
    std::string mime;
    GInputStream* stream = nullptr;
    ForeignDrop got;
    ~RichRead() {
        if (stream) g_object_unref(stream);
        g_object_unref(drop);
    }
};

}  // namespace

bool offersRichText(GdkContentFormats* formats) {
    if (!formats || gdk_content_formats_contain_gtype(formats, GDK_TYPE_FILE_LIST) ||
        gdk_content_formats_contain_mime_type(formats, "text/uri-list"))
        return false;
    for (const char** type = kRichMimeTypes; *type; ++type)
        if (gdk_content_formats_contain_mime_type(formats, *type)) return true;
    return false;
}

namespace {

// The drop is done: the views get it from the main run loop, once the
// toolkit's signal is over (an alert they raise does not hold the source).
void finishRichRead(std::unique_ptr<RichRead> read, bool taken) {
    gdk_drop_finish(read->drop, taken ? GDK_ACTION_COPY : GdkDragAction(0));
    if (!taken) return;
    RunLoop::main().perform([handler = read->receiver.handler, drop = std::move(read->got), x = read->x,
                             y = read->y] { handler(drop, x, y); });
}

void richPlainTextRead(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<RichRead> read(static_cast<RichRead*>(data));
    GError* error = nullptr;
    const GValue* value = gdk_drop_read_value_finish(GDK_DROP(source), result, &error);
    if (value && G_VALUE_HOLDS(value, G_TYPE_STRING) && g_value_get_string(value))
        read->got.text = g_value_get_string(value);
    g_clear_error(&error);
    finishRichRead(std::move(read), true);
}

// The styled form read whole: then the plain text beside it, for the views that take text alone.
void richStyledRead(RichRead* read, GBytes* bytes) {
    if (!bytes) return finishRichRead(std::unique_ptr<RichRead>(read), false);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string styled(data ? data : "", data ? size : 0);
    g_bytes_unref(bytes);
    if (read->mime == "text/html") read->got.html = std::move(styled);
    else read->got.rtf = std::move(styled);
    gdk_drop_read_value_async(read->drop, G_TYPE_STRING, G_PRIORITY_DEFAULT, nullptr, richPlainTextRead, read);
}

void richStreamOpened(GObject* source, GAsyncResult* result, gpointer data) {
    auto* read = static_cast<RichRead*>(data);
    const char* mime = nullptr;
    GError* error = nullptr;
    read->stream = gdk_drop_read_finish(GDK_DROP(source), result, &mime, &error);
    g_clear_error(&error);
    if (!read->stream || !mime) return finishRichRead(std::unique_ptr<RichRead>(read), false);
    read->mime = std::strcmp(mime, "text/html") == 0 ? "text/html" : "text/rtf";
    readWholeStream(read->stream, G_PRIORITY_DEFAULT, nullptr, kMostRichBytes,
                    [read](GBytes* bytes) { richStyledRead(read, bytes); });
}

gboolean richDropAccepted(GtkDropTargetAsync*, GdkDrop* drop, gpointer) {
    return offersRichText(gdk_drop_get_formats(drop));
}

void richPointInCanvas(GtkDropTargetAsync* target, const RichReceiver& receiver, double x, double y, double& cx,
                       double& cy) {
    cx = x, cy = y;
    GtkWidget* widget = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(target));
    if (widget != receiver.canvas) gtk_widget_translate_coordinates(widget, receiver.canvas, x, y, &cx, &cy);
}

GdkDragAction onRichOver(GtkDropTargetAsync* target, GdkDrop* drop, double x, double y, gpointer data) {
    const auto* receiver = static_cast<const RichReceiver*>(data);
    if (receiver->over) {
        double cx = x, cy = y;
        richPointInCanvas(target, *receiver, x, y, cx, cy);
        ForeignOffer offer;
        offer.styled = true;
        offer.text = gdk_content_formats_contain_gtype(gdk_drop_get_formats(drop), G_TYPE_STRING);
        receiver->over(offer, cx, cy);
    }
    return GDK_ACTION_COPY;
}

void onRichLeft(GtkDropTargetAsync*, GdkDrop*, gpointer data) {
    const auto* receiver = static_cast<const RichReceiver*>(data);
    if (receiver->over) receiver->over(std::nullopt, 0, 0);
}

gboolean onRichDrop(GtkDropTargetAsync* target, GdkDrop* drop, double x, double y, gpointer data) {
    const auto* receiver = static_cast<const RichReceiver*>(data);
    double cx = x, cy = y;
    richPointInCanvas(target, *receiver, x, y, cx, cy);
    auto* read = new RichRead(GDK_DROP(g_object_ref(drop)), *receiver, cx, cy);
    gdk_drop_read_async(drop, kRichMimeTypes, G_PRIORITY_DEFAULT, nullptr, richStreamOpened, read);
    return TRUE;
}

}  // namespace

void acceptRichTextDrops(GtkWidget* widget, GtkWidget* canvas, DropHandler handler, DragOverHandler over) {
    GdkContentFormatsBuilder* builder = gdk_content_formats_builder_new();
    for (const char** type = kRichMimeTypes; *type; ++type) gdk_content_formats_builder_add_mime_type(builder, *type);
    GtkDropTargetAsync* target =
        gtk_drop_target_async_new(gdk_content_formats_builder_free_to_formats(builder), GDK_ACTION_COPY);
    auto* receiver = new RichReceiver{std::move(handler), canvas, std::move(over)};
    g_signal_connect(target, "accept", G_CALLBACK(richDropAccepted), nullptr);
    g_signal_connect(target, "drag-enter", G_CALLBACK(onRichOver), receiver);
    g_signal_connect(target, "drag-motion", G_CALLBACK(onRichOver), receiver);
    g_signal_connect(target, "drag-leave", G_CALLBACK(onRichLeft), receiver);
    g_signal_connect_data(target, "drop", G_CALLBACK(onRichDrop), receiver,
                          +[](gpointer data, GClosure*) { delete static_cast<RichReceiver*>(data); }, GConnectFlags(0));
    gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(target));
}

}  // namespace platform
