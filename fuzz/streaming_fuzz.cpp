// The reading side of the streamed command language: arbitrary bytes cut
// into lines, edited, parsed into queue entries and read as data blocks, fed
// in uneven pieces, with the connector's requests (a new block state, the
// end of a client) coming between the pieces. Small limits, so that long
// lines and blocks are met often.
//
// Checked besides crashes: the reader never holds much more than one line
// and one block; every entry is of a known command; block data and command
// lines are UTF-8 and data end with a line feed; an entry's raw line has
// been trimmed (no blank at either end).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "app/Services/Streaming/Reader/KRStreamingReader.h"
#include "platform/Formatters/PlatformText.h"

namespace {

constexpr size_t kMaxLine = 512;
constexpr size_t kMaxBlock = 4096;

// A broken promise: said with its line, then the run ends.
void fail(int line) {
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
#define check(condition) ((condition) ? void(0) : fail(__LINE__))

void checkEntries(KRStreamingQueue& queue) {
    static const std::set<std::string> commands = {"new", "debug", "echo", "output", "set", "add", "focus",
                                                   "delete", "open", "stream on", "append", "overwrite",
                                                   "clear undo", "show", "undefined", "refused"};
    for (const KRStreamingEntry& e : queue) {
        check(commands.count(e.command) == 1);
        if (e.raw) {
            check(platform::isValidUTF8(*e.raw));
            check(!e.raw->empty() && e.raw->size() <= kMaxLine);
            // Trimmed: no blank at either end.
            check(e.raw->front() != ' ' && e.raw->front() != '\t' && e.raw->back() != ' ' && e.raw->back() != '\t');
        }
        if (e.data) {
            check(e.data->size() <= kMaxBlock + kMaxLine);
            check(e.data->empty() || e.data->back() == '\n');
        }
        if (e.command == "append" || e.command == "overwrite") check(e.data.has_value() && !e.columns.empty());
    }
    queue.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte: bits 0-3 the size of the pieces (1 to 16 times 7 bytes),
    // bit 4 streaming mode from the start, bits 5-7 where the client goes.
    const uint8_t control = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    KRStreamingReader reader(KRStreamingReader::Limits{kMaxLine, kMaxBlock});
    if (control & 0x10) reader.setDataIsStreamed();
    KRStreamingQueue queue;
    const size_t piece = size_t((control & 0x0F) + 1) * 7;
    const size_t clientGoesAt = bytes.size() * size_t(control >> 5) / 8;
    bool clientWent = false;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        reader.append(bytes.substr(at, piece));
        while (reader.readStep(queue).consumed) {
        }
        check(reader.bufferedBytes() <= kMaxLine + piece + 1);
        check(reader.blockBytes() <= kMaxBlock + kMaxLine);
        if (!clientWent && at >= clientGoesAt && (control >> 5) != 0) {
            clientWent = true;
            reader.closeStreamedBlock(queue);
            reader.replaceBlockState("", (control & 0x20) ? "x" : "", queue);
        }
        checkEntries(queue);
    }
    reader.closeStreamedBlock(queue);
    checkEntries(queue);
    const std::string whole(bytes);
    const std::string pruned = KRStreamingReader::pruneControls(whole);
    if (platform::isValidUTF8(whole)) check(platform::isValidUTF8(pruned));
    return 0;
}
