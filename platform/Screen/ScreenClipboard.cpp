#include "platform/Screen/ScreenClipboard.h"

#include <gtk/gtk.h>

#include <map>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"

namespace platform {

std::optional<std::string> ScreenClipboard::mimeTypeOf(const std::string& type) {
    static const std::map<std::string, std::string> mimeTypes = {
        {"NSPDFPboardType", "application/pdf"},      {"com.adobe.pdf", "application/pdf"},
        {"Apple PDF pasteboard type", "application/pdf"}, {"NSTIFFPboardType", "image/tiff"},
        {"public.tiff", "image/tiff"},               {"public.png", "image/png"},
        {"Apple PNG pasteboard type", "image/png"},  {"public.svg-image", "image/svg+xml"},
        {Pasteboard::kStringType, "text/plain;charset=utf-8"}, {"NSStringPboardType", "text/plain;charset=utf-8"},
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

void ScreenClipboard::follow() {
    std::shared_ptr<Pasteboard> pasteboard = Pasteboard::generalPasteboard();
    const int64_t count = pasteboard->changeCount();
    if (count == offered_) return;
    offered_ = count;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    std::vector<GdkContentProvider*> providers;
    std::map<std::string, bool> offered;
    const auto offer = [&](const std::string& mimeType, const Pasteboard::Bytes& bytes) {
        if (offered[mimeType]) return;
        offered[mimeType] = true;
        providers.push_back(providerOf(mimeType, bytes));
    };
    for (const std::string& type : pasteboard->types()) {
        std::optional<std::string> mimeType = mimeTypeOf(type);
        std::optional<Pasteboard::Bytes> bytes = mimeType ? pasteboard->dataForType(type) : std::nullopt;
        if (!bytes) continue;
        offer(*mimeType, *bytes);
        if (*mimeType == "text/plain;charset=utf-8") offer("text/plain", *bytes);
        // Other programs read pictures as PNG far more often than as TIFF.
        if (*mimeType == "image/tiff")
            if (std::shared_ptr<BitmapImage> picture = ImageIO::decodeTIFF(bytes->data(), bytes->size()))
                if (std::optional<Pasteboard::Bytes> png = ImageIO::encodePNG(*picture)) offer("image/png", *png);
    }
    if (providers.empty()) return;
    GdkContentProvider* content = gdk_content_provider_new_union(providers.data(), providers.size());
    gdk_clipboard_set_content(gdk_display_get_clipboard(display), content);
    g_object_unref(content);
}

}  // namespace platform
