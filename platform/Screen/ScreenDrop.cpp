#include "platform/Screen/ScreenDrop.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Screen/ScreenRichDrop.h"

namespace platform {

namespace {

constexpr const char* kPDFMimeType = "application/pdf";
// A PDF larger than this is not read from the other program.
constexpr gsize kMostPDFBytes = gsize(256) << 20;

constexpr gsize kReadChunk = gsize(64) << 10;

// One read of a whole stream: its bytes so far.
struct StreamRead {
    GInputStream* stream;
    int priority;
    GCancellable* cancellable;
    gsize most;
    StreamBytes done;
    GByteArray* bytes = g_byte_array_new();
    StreamRead(GInputStream* from, int at, GCancellable* cancel, gsize bound, StreamBytes then)
        : stream(G_INPUT_STREAM(g_object_ref(from))), priority(at),
          cancellable(cancel ? G_CANCELLABLE(g_object_ref(cancel)) : nullptr), most(bound), done(std::move(then)) {}
    ~StreamRead() {
        if (bytes) g_byte_array_unref(bytes);
        if (cancellable) g_object_unref(cancellable);
        g_object_unref(stream);
    }
};

void readChunk(StreamRead* read);

void chunkRead(GObject* stream, GAsyncResult* result, gpointer data) {
    std::unique_ptr<StreamRead> read(static_cast<StreamRead*>(data));
    GError* error = nullptr;
    GBytes* chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
    g_clear_error(&error);
    gsize size = 0;
    const auto* got = chunk ? static_cast<const guint8*>(g_bytes_get_data(chunk, &size)) : nullptr;
    const bool tooLarge = size > 0 && read->bytes->len + size > read->most;
    if (got && size > 0 && !tooLarge) g_byte_array_append(read->bytes, got, guint(size));
    if (chunk) g_bytes_unref(chunk);
    if (!chunk || tooLarge) return read->done(nullptr);
    if (size > 0) return readChunk(read.release());
    GBytes* whole = g_byte_array_free_to_bytes(std::exchange(read->bytes, nullptr));
    read->done(whole);
}

void readChunk(StreamRead* read) {
    g_input_stream_read_bytes_async(read->stream, kReadChunk, read->priority, read->cancellable, chunkRead, read);
}

// A PDF another program offers, read into bytes (GDK reads pictures and
// text into values of their own; raw data it leaves to the reader), up to a
// bound: a larger one is not taken.
void readPDF(GdkContentDeserializer* deserializer) {
    readWholeStream(gdk_content_deserializer_get_input_stream(deserializer),
                    gdk_content_deserializer_get_priority(deserializer),
                    gdk_content_deserializer_get_cancellable(deserializer), kMostPDFBytes, [deserializer](GBytes* bytes) {
                        if (!bytes) {
                            gdk_content_deserializer_return_error(
                                deserializer, g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED,
                                                                  "The dropped PDF is too large or could not be read."));
                            return;
                        }
                        g_value_take_boxed(gdk_content_deserializer_get_value(deserializer), bytes);
                        gdk_content_deserializer_return_success(deserializer);
                    });
}

void registerPDFReader() {
    static const bool registered = [] {
        gdk_content_register_deserializer(kPDFMimeType, G_TYPE_BYTES, readPDF, nullptr, nullptr);
        return true;
    }();
    (void)registered;
}

std::vector<uint8_t> bytesOf(GBytes* bytes) {
    gsize size = 0;
    const auto* data = static_cast<const uint8_t*>(g_bytes_get_data(bytes, &size));
    return std::vector<uint8_t>(data, data + size);
}

// What the drop's value holds; nothing when it is of no use (a file list
// without one local file, a picture that cannot be written as PNG).
ForeignDrop dropOf(const GValue* value) {
    ForeignDrop drop;
    if (G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST)) {
        auto* list = static_cast<GdkFileList*>(g_value_get_boxed(value));
        GSList* files = list ? gdk_file_list_get_files(list) : nullptr;
        for (GSList* at = files; at; at = at->next)
            if (char* path = g_file_get_path(G_FILE(at->data))) {
                drop.paths.emplace_back(path);
                g_free(path);
            }
        g_slist_free(files);
    } else if (G_VALUE_HOLDS(value, GDK_TYPE_TEXTURE)) {
        if (auto* texture = static_cast<GdkTexture*>(g_value_get_object(value)))
            if (GBytes* png = gdk_texture_save_to_png_bytes(texture)) {
                drop.png = bytesOf(png);
                g_bytes_unref(png);
            }
    } else if (G_VALUE_HOLDS(value, G_TYPE_BYTES)) {
        if (auto* bytes = static_cast<GBytes*>(g_value_get_boxed(value))) drop.pdf = bytesOf(bytes);
    } else if (G_VALUE_HOLDS(value, G_TYPE_STRING)) {
        if (const char* text = g_value_get_string(value)) drop.text = text;
    }
    return drop;
}

bool holdsNothing(const ForeignDrop& drop) { return drop.paths.empty() && !drop.png && !drop.pdf && !drop.text; }

struct Receiver {
    DropHandler handler;
    GtkWidget* canvas;  // lives as long as the widget holding it
    DragOverHandler over;
};

// A point of the target's widget in the canvas's coordinates.
void inCanvas(GtkDropTarget* target, const Receiver& receiver, double x, double y, double& cx, double& cy) {
    cx = x, cy = y;
    GtkWidget* widget = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(target));
    if (widget != receiver.canvas) gtk_widget_translate_coordinates(widget, receiver.canvas, x, y, &cx, &cy);
}

ForeignOffer offerOf(GdkContentFormats* formats) {
    ForeignOffer offer;
    if (!formats) return offer;
    offer.files = gdk_content_formats_contain_gtype(formats, GDK_TYPE_FILE_LIST) ||
                  gdk_content_formats_contain_mime_type(formats, "text/uri-list");
    offer.pdf = gdk_content_formats_contain_mime_type(formats, kPDFMimeType);
    offer.text = gdk_content_formats_contain_gtype(formats, G_TYPE_STRING) ||
                 gdk_content_formats_contain_mime_type(formats, "text/plain;charset=utf-8") ||
                 gdk_content_formats_contain_mime_type(formats, "text/plain");
    gsize n = 0;
    const char* const* types = gdk_content_formats_get_mime_types(formats, &n);
    for (gsize i = 0; i < n; ++i)
        if (g_str_has_prefix(types[i], "image/")) offer.picture = true;
    offer.picture = offer.picture || gdk_content_formats_contain_gtype(formats, GDK_TYPE_TEXTURE);
    return offer;
}

GdkDragAction onMotion(GtkDropTarget* target, double x, double y, gpointer data) {
    const auto* receiver = static_cast<const Receiver*>(data);
    if (receiver->over) {
        GdkDrop* offered = gtk_drop_target_get_current_drop(target);
        double cx = x, cy = y;
        inCanvas(target, *receiver, x, y, cx, cy);
        receiver->over(offerOf(offered ? gdk_drop_get_formats(offered) : nullptr), cx, cy);
    }
    return GDK_ACTION_COPY;
}

// Styled text is the other target's to read (ScreenRichDrop.h).
gboolean onAccept(GtkDropTarget* target, GdkDrop* drop, gpointer) {
    GdkContentFormats* offered = gdk_drop_get_formats(drop);
    if (offersRichText(offered)) return FALSE;
    GdkContentFormats* taken = gtk_drop_target_get_formats(target);
    return taken && offered && gdk_content_formats_match(taken, offered);
}

void onLeave(GtkDropTarget*, gpointer data) {
    const auto* receiver = static_cast<const Receiver*>(data);
    if (receiver->over) receiver->over(std::nullopt, 0, 0);
}

gboolean onDrop(GtkDropTarget* target, const GValue* value, double x, double y, gpointer data) {
    // Bytes are read from a PDF alone.
    GdkDrop* offered = gtk_drop_target_get_current_drop(target);
    if (G_VALUE_HOLDS(value, G_TYPE_BYTES) &&
        !(offered && gdk_content_formats_contain_mime_type(gdk_drop_get_formats(offered), kPDFMimeType)))
        return FALSE;
    ForeignDrop drop = dropOf(value);
    if (holdsNothing(drop)) return FALSE;
    const auto* receiver = static_cast<const Receiver*>(data);
    double cx = x, cy = y;
    inCanvas(target, *receiver, x, y, cx, cy);
    // The drop is taken at once; the views get it once the toolkit's
    // signal is over, so that an alert they raise does not hold the source.
    RunLoop::main().perform([handler = receiver->handler, drop = std::move(drop), cx, cy] { handler(drop, cx, cy); });
    return TRUE;
}

}  // namespace

void readWholeStream(GInputStream* stream, int priority, GCancellable* cancellable, size_t most, StreamBytes done) {
    readChunk(new StreamRead(stream, priority, cancellable, gsize(most), std::move(done)));
}

void acceptDrops(GtkWidget* widget, GtkWidget* canvas, DropHandler handler, DragOverHandler over) {
    registerPDFReader();
    // Styled text: this target would take its plain text alone.
    acceptRichTextDrops(widget, canvas, handler, over);
    GtkDropTarget* target = gtk_drop_target_new(G_TYPE_INVALID, GDK_ACTION_COPY);
    // Files first (a file manager offers their names as text too), then
    // pictures and PDF before the text a picture's source may offer beside them.
    GType types[] = {GDK_TYPE_FILE_LIST, GDK_TYPE_TEXTURE, G_TYPE_BYTES, G_TYPE_STRING};
    gtk_drop_target_set_gtypes(target, types, G_N_ELEMENTS(types));
    auto* receiver = new Receiver{std::move(handler), canvas, std::move(over)};
    g_signal_connect_data(target, "drop", G_CALLBACK(onDrop), receiver,
                          +[](gpointer data, GClosure*) { delete static_cast<Receiver*>(data); }, GConnectFlags(0));
    g_signal_connect(target, "accept", G_CALLBACK(onAccept), nullptr);
    g_signal_connect(target, "motion", G_CALLBACK(onMotion), receiver);
    g_signal_connect(target, "enter", G_CALLBACK(onMotion), receiver);
    g_signal_connect(target, "leave", G_CALLBACK(onLeave), receiver);
    gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(target));
}

}  // namespace platform
