#pragma once
// One entry of a streaming engine's queue: a parsed command line of the
// streamed command language, or a part of a data block. The fields that a
// command does not use stay empty.
#include <deque>
#include <optional>
#include <string>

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
    // Queued by a connector request ("open" of the connector's copy of a file).
    bool fromConnector = false;
};

using KRStreamingQueue = std::deque<KRStreamingEntry>;
