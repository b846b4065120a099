#include "platform/Screen/ScreenDrop.h"

#include <gtk/gtk.h>

#include <utility>

#include "platform/RunLoop/RunLoop.h"

namespace platform {

namespace {

constexpr const char* kPDFMimeType = "application/pdf";
// A PDF larger than this is not read from the other program.
constexpr gsize kMostPDFBytes = gsize(256) << 20;

constexpr gsize kReadChunk = gsize(64) << 10;

// One read of a PDF another program offers: its bytes so far.
struct PDFRead {
    GdkContentDeserializer* deserializer;
    GByteArray* bytes = g_byte_array_new();
    ~PDFRead() {
        if (bytes) g_byte_array_unref(bytes);
    }
};

void readPDFChunk(PDFRead* read);

void pdfChunkRead(GObject* stream, GAsyncResult* result, gpointer data) {
    auto* read = static_cast<PDFRead*>(data);
    GError* error = nullptr;
    GBytes* chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
    if (!chunk) {
        gdk_content_deserializer_return_error(read->deserializer, error);
        delete read;
        return;
    }
    gsize size = 0;
    const auto* got = static_cast<const guint8*>(g_bytes_get_data(chunk, &size));
    const bool tooLarge = size > 0 && read->bytes->len + size > kMostPDFBytes;
    if (size > 0 && !tooLarge) g_byte_array_append(read->bytes, got, guint(size));
    g_bytes_unref(chunk);
    if (tooLarge) {
        gdk_content_deserializer_return_error(
            read->deserializer, g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "The dropped PDF is too large."));
        delete read;
    } else if (size == 0) {
        g_value_take_boxed(gdk_content_deserializer_get_value(read->deserializer),
                           g_byte_array_free_to_bytes(std::exchange(read->bytes, nullptr)));
        gdk_content_deserializer_return_success(read->deserializer);
        delete read;
    } else {
        readPDFChunk(read);
    }
}

void readPDFChunk(PDFRead* read) {
    g_input_stream_read_bytes_async(gdk_content_deserializer_get_input_stream(read->deserializer), kReadChunk,
                                    gdk_content_deserializer_get_priority(read->deserializer),
                                    gdk_content_deserializer_get_cancellable(read->deserializer), pdfChunkRead, read);
}

// A PDF another program offers, read into bytes (GDK reads pictures and
// text into values of their own; raw data it leaves to the reader), up to a
// bound: a larger one is not taken.
void readPDF(GdkContentDeserializer* deserializer) { readPDFChunk(new PDFRead{deserializer}); }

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
};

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
    GtkWidget* widget = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(target));
    if (widget != receiver->canvas) gtk_widget_translate_coordinates(widget, receiver->canvas, x, y, &cx, &cy);
    // The drop is taken at once; the views get it once the toolkit's
    // signal is over, so that an alert they raise does not hold the source.
    RunLoop::main().perform([handler = receiver->handler, drop = std::move(drop), cx, cy] { handler(drop, cx, cy); });
    return TRUE;
}

}  // namespace

void acceptDrops(GtkWidget* widget, GtkWidget* canvas, DropHandler handler) {
    registerPDFReader();
    GtkDropTarget* target = gtk_drop_target_new(G_TYPE_INVALID, GDK_ACTION_COPY);
    // Files first (a file manager offers their names as text too), then
    // pictures and PDF before the text a picture's source may offer beside them.
    GType types[] = {GDK_TYPE_FILE_LIST, GDK_TYPE_TEXTURE, G_TYPE_BYTES, G_TYPE_STRING};
    gtk_drop_target_set_gtypes(target, types, G_N_ELEMENTS(types));
    g_signal_connect_data(target, "drop", G_CALLBACK(onDrop), new Receiver{std::move(handler), canvas},
                          +[](gpointer data, GClosure*) { delete static_cast<Receiver*>(data); }, GConnectFlags(0));
    gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(target));
}

}  // namespace platform
