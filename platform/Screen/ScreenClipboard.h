#pragma once
// The program's general pasteboard offered to other programs through the
// display's clipboard: whenever its contents changed, the types other
// programs read are offered in their own names (PDF, PNG, TIFF, SVG and
// text; a TIFF picture is offered as PNG too). Contents of no such type
// leave the clipboard as it was. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class ScreenClipboard {
public:
    // Offers the pasteboard's contents when they changed since the last offer.
    void follow();
    // The clipboard's MIME type of a pasteboard type; none for the program's own types.
    static std::optional<std::string> mimeTypeOf(const std::string& pasteboardType);

private:
    int64_t offered_ = -1;
};

}  // namespace platform
