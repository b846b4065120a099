#pragma once
// The whole of a pasteboard as one payload, for another running copy of the
// program: every type with its payload, in order, and the token of the
// process that wrote them, so that the reader can tell its own contents from
// another process's (whose identity numbers name nothing in the reader).
// Written as a binary property list; read as outside input.
#include <optional>

#include "platform/Pasteboard/Pasteboard.h"

namespace platform {

class PasteboardTransfer {
public:
    // The MIME type the display's clipboard offers it under.
    static constexpr const char* kMimeType = "application/x-ambrel-pasteboard";

    // None when the pasteboard holds no payload, or they do not fit in one.
    static std::optional<Pasteboard::Bytes> archive(const Pasteboard& pasteboard);
    // Replaces the contents by the archive's, marked as written by its
    // writer. False, with the pasteboard unchanged, for damaged bytes or an
    // archive without payloads.
    static bool unarchiveInto(Pasteboard& pasteboard, const Pasteboard::Bytes& bytes);
};

}  // namespace platform
