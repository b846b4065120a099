// Another running copy's whole pasteboard as the display's clipboard hands
// it over: any bytes are read into a pasteboard.
// Checked besides crashes and hangs: bytes that are refused leave the
// pasteboard as it was; accepted ones give payloads within the limit, and
// written again they read back the same types, payloads and writer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Pasteboard/PasteboardTransfer.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "pasteboardtransfer_fuzz: %s\n", why);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::Pasteboard;
    using platform::PasteboardTransfer;
    Pasteboard board("fuzz");
    board.declareTypes({"before"});
    board.setStringForType("as it was", "before");
    if (!PasteboardTransfer::unarchiveInto(board, Pasteboard::Bytes(data, data + size))) {
        if (board.types() != std::vector<std::string>{"before"} || board.stringForType("before") != "as it was" ||
            board.writtenByAnotherProcess())
            fail("refused bytes changed the pasteboard");
        return 0;
    }
    for (const std::string& type : board.types()) {
        const auto payload = board.dataForType(type);
        if (!payload || payload->size() > Pasteboard::kMaxPayloadBytes) fail("an accepted payload is missing or too large");
    }
    const auto again = PasteboardTransfer::archive(board);
    if (!again) fail("accepted contents cannot be written again");
    Pasteboard copy("copy");
    if (!PasteboardTransfer::unarchiveInto(copy, *again)) fail("written again, the contents are refused");
    if (copy.types() != board.types() || copy.writer() != board.writer()) fail("written again, the contents differ");
    for (const std::string& type : board.types())
        if (copy.dataForType(type) != board.dataForType(type)) fail("written again, a payload differs");
    return 0;
}
