#include "platform/Screen/ScreenClipboard.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Pasteboard/PasteboardTransfer.h"

namespace platform {

std::optional<std::string> ScreenClipboard::mimeTypeOf(const std::string& type) {
    static const std::map<std::string, std::string> mimeTypes = {
        {"NSPDFPboardType", "application/pdf"},      {"com.adobe.pdf", "application/pdf"},
        {"Apple PDF pasteboard type", "application/pdf"}, {"NSTIFFPboardType", "image/tiff"},
        {"public.tiff", "image/tiff"},               {"public.png", "image/png"},
        {"Apple PNG pasteboard type", "image/png"},  {"public.svg-image", "image/svg+xml"},
        {Pasteboard::kStringType, "text/plain;charset=utf-8"}, {"NSStringPboardType", "text/plain;charset=utf-8"},
        {Pasteboard::kRTFType, "text/rtf"},          {"NSRTFPboardType", "text/rtf"},
        {Pasteboard::kHTMLType, "text/html"},        {"Apple HTML pasteboard type", "text/html"},
    };
    auto it = mimeTypes.find(type);
    if (it == mimeTypes.end()) return std::nullopt;
    return it->second;
}

namespace {
GdkContentProvider* providerOf(const std::string& mimeType, const Pasteboard::Bytes& bytes) {
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    GdkContentProvider* provider = gdk_content_provider_new_for_bytes(mimeType.c_str(), data);
    g_bytes_unref(data);
    return provider;
}
}  // namespace

GdkContentProvider* ScreenClipboard::contentForOtherPrograms(const Pasteboard& pasteboard) {
    std::vector<GdkContentProvider*> providers;
    std::map<std::string, bool> offered;
    const auto offer = [&](const std::string& mimeType, const Pasteboard::Bytes& bytes) {
        if (offered[mimeType]) return;
        offered[mimeType] = true;
        providers.push_back(providerOf(mimeType, bytes));
    };
    for (const std::string& type : pasteboard.types()) {
        std::optional<std::string> mimeType = mimeTypeOf(type);
        std::optional<Pasteboard::Bytes> bytes = mimeType ? pasteboard.dataForType(type) : std::nullopt;
        if (!bytes) continue;
        offer(*mimeType, *bytes);
        if (*mimeType == "text/plain;charset=utf-8") offer("text/plain", *bytes);
        if (*mimeType == "text/rtf") offer("application/rtf", *bytes);
        // Other programs read pictures as PNG far more often than as TIFF.
        if (*mimeType == "image/tiff")
            if (std::shared_ptr<BitmapImage> picture = ImageIO::decodeTIFF(bytes->data(), bytes->size()))
                if (std::optional<Pasteboard::Bytes> png = ImageIO::encodePNG(*picture)) offer("image/png", *png);
    }
    if (providers.empty()) return nullptr;
    return gdk_content_provider_new_union(providers.data(), providers.size());
}

void ScreenClipboard::follow() {
    std::shared_ptr<Pasteboard> pasteboard = Pasteboard::generalPasteboard();
    const int64_t count = pasteboard->changeCount();
    if (count == offered_) return;
    offered_ = count;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    GdkContentProvider* content = contentForOtherPrograms(*pasteboard);
    // Another running copy of the program reads the whole pasteboard in its own form.
    if (std::optional<Pasteboard::Bytes> archived = PasteboardTransfer::archive(*pasteboard)) {
        GdkContentProvider* own = providerOf(PasteboardTransfer::kMimeType, *archived);
        if (content) {
            GdkContentProvider* both[] = {own, content};
            content = gdk_content_provider_new_union(both, 2);
        } else {
            content = own;
        }
    }
    if (!content) return;
    gdk_clipboard_set_content(gdk_display_get_clipboard(display), content);
    g_object_unref(content);
}

// ---- what other programs copied ------------------------------------------------------------------

namespace {

// The clipboard that reads are for; a read that ends after it went is dropped.
ScreenClipboard*& liveClipboard() {
    static ScreenClipboard* live = nullptr;
    return live;
}

struct PendingRead {
    ScreenClipboard* clipboard;
    uint64_t read;
    // The pasteboard's type the bytes read go to; none: another copy's whole pasteboard.
    const char* type = nullptr;
};

// The clipboard's names of styled text, the richest first, and the pasteboard's type each is read as.
struct StyledMimeType {
    const char* mimeTypes[2];
    const char* pasteboardType;
};
const StyledMimeType kStyledMimeTypes[] = {
    {{"text/rtf", nullptr}, Pasteboard::kRTFType},
    {{"application/rtf", nullptr}, Pasteboard::kRTFType},
    {{"text/richtext", nullptr}, Pasteboard::kRTFType},
    {{"text/html", nullptr}, Pasteboard::kHTMLType},
};

// The pasteboard's type of a PNG picture, as the views that take pictures name it.
constexpr const char* kPNGType = "Apple PNG pasteboard type";

}  // namespace

ScreenClipboard::~ScreenClipboard() {
    if (watched_) g_signal_handlers_disconnect_by_data(watched_, this);
    if (liveClipboard() == this) liveClipboard() = nullptr;
}

void ScreenClipboard::watch(std::function<void()> taken) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || watched_) return;
    taken_ = std::move(taken);
    watched_ = gdk_display_get_clipboard(display);
    liveClipboard() = this;
    g_signal_connect(watched_, "changed", G_CALLBACK(&ScreenClipboard::changed), this);
}

void ScreenClipboard::changed(GdkClipboard* clipboard, ScreenClipboard* self) {
    // The program's own offer comes back as a change too.
    if (gdk_clipboard_is_local(clipboard)) return;
    const uint64_t read = ++self->reads_;
    GdkContentFormats* formats = gdk_clipboard_get_formats(clipboard);
    const bool text = gdk_content_formats_contain_gtype(formats, G_TYPE_STRING) ||
                      gdk_content_formats_contain_mime_type(formats, "text/plain") ||
                      gdk_content_formats_contain_mime_type(formats, "text/plain;charset=utf-8");
    const bool picture = gdk_content_formats_contain_mime_type(formats, "image/png");
    // Whatever the program copied before is no longer what the user copied last.
    self->took("", "");
    // Another running copy's contents come whole, in every form it wrote.
    if (gdk_content_formats_contain_mime_type(formats, PasteboardTransfer::kMimeType)) {
        static const char* archive[] = {PasteboardTransfer::kMimeType, nullptr};
        return self->readWhole(clipboard, archive, read, nullptr);
    }
    // Styled text comes as RTF and as HTML besides its plain text, each read
    // in the first of its names the clipboard holds.
    const char* readAs = nullptr;
    for (const StyledMimeType& styled : kStyledMimeTypes) {
        if (readAs == styled.pasteboardType ||
            !gdk_content_formats_contain_mime_type(formats, styled.mimeTypes[0]))
            continue;
        readAs = styled.pasteboardType;
        self->readWhole(clipboard, styled.mimeTypes, read, styled.pasteboardType);
    }
    if (text)
        gdk_clipboard_read_text_async(
            clipboard, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
                char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
                if (text && pending->clipboard == liveClipboard() && pending->read == pending->clipboard->reads_)
                    pending->clipboard->took(Pasteboard::kStringType, text);
                g_free(text);
            },
            new PendingRead{self, read});
    // A picture is read as the bytes the other program gives: whether they
    // are a picture that can be read is for the one who pastes to say.
    if (picture) {
        static const char* png[] = {"image/png", nullptr};
        self->readWhole(clipboard, png, read, kPNGType);
    }
}

void ScreenClipboard::readWhole(GdkClipboard* clipboard, const char* const* mimeTypes, uint64_t read,
                                const char* type) {
    gdk_clipboard_read_async(
        clipboard, const_cast<const char**>(mimeTypes), G_PRIORITY_DEFAULT, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
            GInputStream* stream = gdk_clipboard_read_finish(GDK_CLIPBOARD(source), result, nullptr, nullptr);
            if (!stream) return;
            GOutputStream* whole = g_memory_output_stream_new_resizable();
            g_output_stream_splice_async(
                whole, stream,
                static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                                      G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
                G_PRIORITY_DEFAULT, nullptr,
                +[](GObject* target, GAsyncResult* spliced, gpointer data) {
                    std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
                    GOutputStream* whole = G_OUTPUT_STREAM(target);
                    // A read cut short gives nothing (its stream may not be closed).
                    if (g_output_stream_splice_finish(whole, spliced, nullptr) < 0 || !g_output_stream_is_closed(whole)) {
                        g_object_unref(whole);
                        return;
                    }
                    GBytes* bytes = g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(whole));
                    g_object_unref(whole);
                    gsize size = 0;
                    const auto* start = static_cast<const uint8_t*>(g_bytes_get_data(bytes, &size));
                    if (pending->clipboard == liveClipboard() && pending->read == pending->clipboard->reads_) {
                        if (pending->type)
                            pending->clipboard->took(pending->type, std::string(reinterpret_cast<const char*>(start), size));
                        else
                            pending->clipboard->tookArchive(Pasteboard::Bytes(start, start + size));
                    }
                    g_bytes_unref(bytes);
                },
                pending.release());
            g_object_unref(stream);
        },
        new PendingRead{this, read, type});
}

void ScreenClipboard::tookArchive(const Pasteboard::Bytes& bytes) {
    std::shared_ptr<Pasteboard> pasteboard = Pasteboard::generalPasteboard();
    if (!PasteboardTransfer::unarchiveInto(*pasteboard, bytes)) return;
    offered_ = pasteboard->changeCount();
    if (taken_) taken_();
}

void ScreenClipboard::took(const std::string& type, const std::string& bytes) {
    std::shared_ptr<Pasteboard> pasteboard = Pasteboard::generalPasteboard();
    if (type.empty()) {
        pasteboard->clearContents();
    } else if (!pasteboard->setDataForType(Pasteboard::Bytes(bytes.begin(), bytes.end()), type)) {
        return;
    }
    // Read from the clipboard, it is not offered back to it.
    offered_ = pasteboard->changeCount();
    if (taken_) taken_();
}

}  // namespace platform
