#pragma once
// The program's general pasteboard and the display's clipboard, both ways.
// Whenever the pasteboard's contents changed, the types other programs read
// are offered in their own names (PDF, PNG, TIFF, SVG, RTF, HTML and text; a TIFF
// picture is offered as PNG too); contents of no such type leave the
// clipboard as it was. The whole pasteboard is offered besides in the
// program's own form, which another running copy of the program reads.
// Whenever another program takes the clipboard, what it holds is read into
// the pasteboard: another copy's own form whole (marked as that process's
// contents), else text as plain text, styled text as RTF and HTML (each
// besides the plain text, when it comes so), a PNG picture as the
// pasteboard's PNG type; anything else empties the pasteboard, so that a paste never brings
// back what the program copied before. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Pasteboard/Pasteboard.h"

typedef struct _GdkClipboard GdkClipboard;
typedef struct _GdkContentProvider GdkContentProvider;

namespace platform {

class ScreenClipboard {
public:
    ScreenClipboard() = default;
    ScreenClipboard(const ScreenClipboard&) = delete;
    ScreenClipboard& operator=(const ScreenClipboard&) = delete;
    ~ScreenClipboard();

    // Offers the pasteboard's contents when they changed since the last offer.
    void follow();
    // From now on, what other programs put on the display's clipboard is
    // read; `taken` is called each time the pasteboard changed for it.
    void watch(std::function<void()> taken);
    // The clipboard's MIME type of a pasteboard type; none for the program's own types.
    static std::optional<std::string> mimeTypeOf(const std::string& pasteboardType);
    // The pasteboard's contents in the types other programs read (copied
    // now); none when it holds none of them. The caller owns the provider.
    static GdkContentProvider* contentForOtherPrograms(const Pasteboard& pasteboard);

private:
    static void changed(GdkClipboard* clipboard, ScreenClipboard* self);
    // What another program's clipboard held, now on the general pasteboard.
    void took(const std::string& type, const std::string& bytes);
    // What the clipboard holds in the first of the MIME types it has, read
    // whole for the change numbered `read`, to the pasteboard's type; no
    // type: another running copy's whole pasteboard.
    void readWhole(GdkClipboard* clipboard, const char* const* mimeTypes, uint64_t read, const char* type);
    void tookArchive(const Pasteboard::Bytes& bytes);

    int64_t offered_ = -1;
    GdkClipboard* watched_ = nullptr;
    std::function<void()> taken_;
    // Counts the foreign contents read, so that a read that ends after newer contents came is dropped.
    uint64_t reads_ = 0;
};

}  // namespace platform
