#pragma once
// One entry of a streaming engine's queue: a parsed command line of the
// streamed command language, or a part of a data block. The fields that a
// command does not use stay empty.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct KRStreamingEntry {
    // "new", "debug", "echo", "output", "set", "add", "focus", "delete",
    // "open", "stream on", "append", "overwrite", "clear undo", "show",
    // "undefined"; and "refused" for input that was dropped for its size
    // (`what` then holds the result text).
    std::string command;
    // The command line as typed (after editing and trimming); for data the
    // line that opened the block. None for entries of a connector request
    // and for blocks the connector opened.
    std::optional<std::string> raw;
    std::string what;      // echo, output, new, focus, delete, show, refused
    std::string argument;  // set, add
    std::string file;      // open
    std::string columns;   // append, overwrite: the comma-separated column list
    // append, overwrite: the block's lines, each ended by a line feed; the
    // connector's open entry carries empty data.
    std::optional<std::string> data;
    // A block of megabytes comes in a buffer of its own instead (data is then
    // none), which a reader of the lines may take over. blockText reads either.
    struct Buffer {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
    };
    std::shared_ptr<Buffer> buffer;
    // Queued by a connector request ("open" of the connector's copy of a file).
    bool fromConnector = false;
    // open from a connector request: told the result text (main thread).
    std::function<void(const std::string&)> reportResult;
    // The connection whose input or request this came from (0: the engine's
    // own input); what it outputs goes to that connection alone.
    uint64_t owner = 0;
};

using KRStreamingQueue = std::deque<KRStreamingEntry>;

// The lines of a block entry, whichever way they came (none when taken over).
inline std::optional<std::string_view> KRStreamingBlockText(const KRStreamingEntry& e) {
    if (e.buffer) {
        if (!e.buffer->bytes) return std::nullopt;
        return std::string_view(e.buffer->bytes.get(), e.buffer->size);
    }
    if (e.data) return std::string_view(*e.data);
    return std::nullopt;
}
