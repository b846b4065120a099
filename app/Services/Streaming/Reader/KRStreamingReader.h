#pragma once
// The reading side of a streaming engine: the bytes received and not yet
// consumed, the line editing of what a terminal sends, the grammar that
// turns a line into a queue entry, and the data blocks ended by a line
// "*end*" (in streaming mode queued in parts as they arrive, consecutive
// appends still waiting in the queue merged into one).
//
// The reader knows no threads: the engine calls it under its queue lock
// with the queue it fills. Memory is bounded: a line longer than
// maxLineBytes and a block (outside streaming mode) larger than
// maxBlockBytes are dropped as they arrive, and a "refused" entry says so.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "app/Services/Streaming/Reader/KRStreamingEntry.h"

class KRStreamingReader {
public:
    struct Limits {
        size_t maxLineBytes = size_t(16) << 20;
        size_t maxBlockBytes = size_t(2) << 30;
    };
    // What one step did.
    struct Step {
        bool consumed = false;  // a command line or a whole block was consumed
        bool handOver = false;  // the queue grew: the main thread should run it
    };

    KRStreamingReader() = default;
    explicit KRStreamingReader(Limits limits) : limits_(limits) {}

    // Bytes received (newDataAvailable). The bytes of a line already too
    // long are dropped here, so the buffer never holds much more than one line.
    void append(std::string_view bytes);
    // readAndExecute: at most one command line, or one step of a block.
    Step readStep(KRStreamingQueue& queue);
    // Parses one line (addToCommandStack): true when the queue grew.
    bool parseLine(const std::string& line, KRStreamingQueue& queue);
    // The line editing of a terminal's cursor keys (pruneControls).
    static std::string pruneControls(const std::string& line);
    // A line as the grammar sees it: edited, then trimmed of control
    // characters and of blanks at both ends. None when it is not UTF-8.
    static std::optional<std::string> editedLine(std::string_view bytes);

    // ---- state ----
    bool dataIsStreamed() const { return dataIsStreamed_; }
    void setDataIsStreamed() { dataIsStreamed_ = true; }
    bool currentlyReceivingData() const { return currentlyReceivingData_; }
    bool blockOpen() const { return blockOpen_; }
    const std::string& columnsToOverwrite() const { return columnsToOverwrite_; }
    const std::string& columnsToAppend() const { return columnsToAppend_; }
    size_t bufferedBytes() const { return content_.size() - start_; }
    size_t blockBytes() const { return block_.size() + largeSize_; }

    // ---- what the connector asks ----
    // A request replaces the block state: the given lists (empty: none),
    // an open block dropped, the receiving mark cleared; with a list an
    // entry with empty data and no raw line is queued and a block opens.
    // True when the queue grew.
    bool replaceBlockState(const std::string& overwrite, const std::string& append, KRStreamingQueue& queue);
    // The client went: in streaming mode the bytes still buffered join the
    // open block, which is queued as its last part and closed (true: the
    // queue changed); otherwise an open block stays open.
    bool closeStreamedBlock(KRStreamingQueue& queue);

private:
    Step readCommandLine(KRStreamingQueue& queue);
    Step readBlock(KRStreamingQueue& queue);
    void openBlock(bool overwrite, std::string columns, std::optional<std::string> raw);
    // Appends whole lines to the open block.
    void addToBlock(const char* lines, size_t n);
    void dropBlockBytes();
    void closeBlock();
    // Queues the block's collected lines as an entry (merging streamed appends).
    bool queueBlockPart(KRStreamingQueue& queue, bool last);
    void refuse(KRStreamingQueue& queue, std::string text);
    void consume(size_t n);

    Limits limits_;
    std::string content_;
    size_t start_ = 0;
    bool skippingLongLine_ = false;
    size_t droppedLines_ = 0;
    size_t openLineLength_ = 0;  // bytes after the last line feed received
    bool dataIsStreamed_ = false;
    bool currentlyReceivingData_ = false;
    bool blockOpen_ = false;
    bool discardingBlock_ = false;
    std::string block_;
    // A block past a megabyte goes on in a buffer of its own (block_ empty).
    std::unique_ptr<char[]> large_;
    size_t largeSize_ = 0, largeCapacity_ = 0;
    std::string columnsToOverwrite_, columnsToAppend_;
    std::optional<std::string> rawOverwriteCommand_, rawAppendCommand_;
};
