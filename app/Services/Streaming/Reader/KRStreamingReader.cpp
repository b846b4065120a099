/*
 * Turns bytes that arrive in pieces of any size into queue entries. append gathers them in
 * content_, and each readStep works from start_ on, as a command line or, while blockOpen_ is set,
 * as lines of a data block. An append or overwrite line opens a block, whose lines gather until
 * "*end*" and then go out as one entry; after "stream on" they go out in parts as they come. Lines
 * and blocks over their limits are dropped and answered by a "refused" entry.
 */
#include "app/Services/Streaming/Reader/KRStreamingReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Formatters/PlatformText.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// pruned spells out the same five code points in its search string. One added here has to be added
// there, or a line holding only that one skips the editing.
constexpr char32_t kLineStart = 0x0001, kLineEnd = 0x0005, kKill = 0x000B, kLeft = 0xF702, kRight = 0xF703;

bool beginsWith(const std::string& line, std::string_view prefix) {
    return line.size() >= prefix.size() && std::memcmp(line.data(), prefix.data(), prefix.size()) == 0;
}

// Replays the line as typing into an editor: ordinary characters go in at the cursor, and the keys
// only move it. "bc", line start, "a" gives "abc". The kill character is dropped and leaves the
// text as it is.
std::u32string pruned(const std::u32string& line) {
    if (line.find_first_of(U"\u0001\u0005\u000B\uF702\uF703") == std::u32string::npos) return line;
    std::u32string out;
    size_t cursor = 0;
    for (char32_t c : line) {
        switch (c) {
            case kLineStart: cursor = 0; break;
            case kLineEnd: cursor = out.size(); break;
            case kKill: break;
            case kLeft: cursor = cursor > 0 ? cursor - 1 : 0; break;
            // The cursor stays between 0 and out.size(), which keeps the insertion below within
            // the text.
            case kRight: cursor = std::min(cursor + 1, out.size()); break;
            default: out.insert(out.begin() + std::ptrdiff_t(cursor), c); ++cursor;
        }
    }
    return out;
}

template <class Test>
std::u32string trimmed(const std::u32string& text, Test test) {
    size_t first = 0, last = text.size();
    while (first < last && test(text[first])) ++first;
    while (last > first && test(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Works on code points, so a blank of several bytes is removed whole and no UTF-8 sequence is cut.
std::string trimBlanks(const std::string& text) {
    return platform::utf8FromCodePoints(trimmed(platform::codePointsFromUTF8(text), platform::isBlankCharacter));
}

KRStreamingEntry entry(std::string command, const std::string& line) {
    KRStreamingEntry e;
    e.command = std::move(command);
    e.raw = line;
    return e;
}

}  // namespace

std::string KRStreamingReader::pruneControls(const std::string& line) {
    return platform::utf8FromCodePoints(pruned(platform::codePointsFromUTF8(line)));
}

// No value means the bytes are not valid UTF-8. The editing keys are applied before trimming,
// because trimming control characters first could remove a key at either end before it took
// effect. Blanks go last, so those next to a removed control character go as well.
std::optional<std::string> KRStreamingReader::editedLine(std::string_view bytes) {
    if (!platform::isValidUTF8(bytes)) return std::nullopt;
    std::u32string text = pruned(platform::codePointsFromUTF8(bytes));
    text = trimmed(trimmed(text, platform::isControlCharacter), platform::isBlankCharacter);
    return platform::utf8FromCodePoints(text);
}

// ---- bytes in ----

void KRStreamingReader::append(std::string_view bytes) {
    // The start of this line was already dropped, so everything up to its line feed goes too. What
    // follows the line feed is read normally.
    if (skippingLongLine_) {
        const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
        if (!lf) return;
        skippingLongLine_ = false;
        bytes.remove_prefix(size_t(static_cast<const char*>(lf) - bytes.data()) + 1);
    }
    // Read bytes are erased only once they make up half the buffer, so an erase never moves more
    // bytes than were read since the last one.
    if (start_ > 0 && start_ >= content_.size() / 2) {
        content_.erase(0, start_);
        start_ = 0;
    }
    content_.append(bytes);
    const char* lastLF = static_cast<const char*>(memrchr(bytes.data(), '\n', bytes.size()));
    // Counts the bytes after the last line feed across calls: "ab\ncd" gives 2, and a following
    // "ef" makes it 4.
    openLineLength_ = lastLF ? size_t(bytes.data() + bytes.size() - lastLF - 1) : openLineLength_ + bytes.size();
    if (openLineLength_ > limits_.maxLineBytes) {
        // The unfinished line is the tail of content_, so this cuts off exactly that line and
        // keeps the complete ones before it.
        content_.resize(content_.size() - openLineLength_);
        openLineLength_ = 0;
        skippingLongLine_ = true;
        // There is no queue at hand here, so the line is only counted; the next readStep queues
        // the refusal.
        ++droppedLines_;
    }
}

// Moves the read position only; append erases the bytes later. Once all is read the buffer is
// emptied and the open line has no bytes left, so its length starts again at 0.
void KRStreamingReader::consume(size_t n) {
    start_ += n;
    if (start_ >= content_.size()) {
        content_.clear();
        start_ = 0;
        openLineLength_ = 0;
    }
}

void KRStreamingReader::refuse(KRStreamingQueue& queue, std::string text) {
    KRStreamingEntry e;
    e.command = "refused";
    e.what = std::move(text);
    queue.push_back(std::move(e));
}

KRStreamingReader::Step KRStreamingReader::readStep(KRStreamingQueue& queue) {
    // Refusals go out before any further buffered input is read, one entry for each dropped line.
    if (droppedLines_ > 0) {
        for (; droppedLines_ > 0; --droppedLines_)
            refuse(queue, "error: A line longer than " + std::to_string(limits_.maxLineBytes) +
                              " bytes was dropped.");
        return {true, true};
    }
    return blockOpen_ ? readBlock(queue) : readCommandLine(queue);
}

// ---- command lines ----

KRStreamingReader::Step KRStreamingReader::readCommandLine(KRStreamingQueue& queue) {
    const char* begin = content_.data() + start_;
    const size_t available = content_.size() - start_;
    if (available == 0) return {};
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', available));
    // An unfinished line stays in the buffer until its line feed arrives.
    if (!lf) return {};
    // A run of empty lines is taken in one step, so a long run does not cost a step each.
    if (lf == begin) {
        size_t n = 0;
        while (n < available && begin[n] == '\n') ++n;
        consume(n);
        return {true, false};
    }
    const size_t length = size_t(lf - begin);
    // A long line that came whole in one piece is refused as one that came in many.
    if (length > limits_.maxLineBytes) {
        consume(length + 1);
        ++droppedLines_;
        return {true, false};
    }
    // The line is copied out before consume, which may clear the buffer that begin points into.
    std::optional<std::string> line = editedLine(std::string_view(begin, length));
    consume(length + 1);
    // A line that is not valid UTF-8, or is empty after editing, is used up without an entry.
    if (!line || line->empty()) return {true, false};
    return {true, parseLine(*line, queue)};
}

// Returns whether an entry was queued. Comment lines queue nothing, and neither do lines that open
// a block, whose entry follows with the data.
bool KRStreamingReader::parseLine(const std::string& line, KRStreamingQueue& queue) {
    auto queued = [&](KRStreamingEntry e) {
        queue.push_back(std::move(e));
        return true;
    };
    if (beginsWith(line, "#")) return false;
    if (line == "debug") return queued(entry("debug", line));
    struct Word {
        const char* prefix;
        const char* command;
        std::string KRStreamingEntry::*field;
        bool trim;
    };
    // Each prefix ends in a blank and the line arrives trimmed, so a bare "echo" matches no row
    // and ends up as "undefined". The field is a pointer to the entry member that takes the rest
    // of the line.
    static const Word words[] = {
        {"echo ", "echo", &KRStreamingEntry::what, false},
        {"output ", "output", &KRStreamingEntry::what, false},
        {"open ", "open", &KRStreamingEntry::file, true},
        {"new ", "new", &KRStreamingEntry::what, true},
        {"set ", "set", &KRStreamingEntry::argument, false},
        {"add ", "add", &KRStreamingEntry::argument, false},
        {"focus on ", "focus", &KRStreamingEntry::what, false},
    };
    for (const Word& w : words) {
        if (!beginsWith(line, w.prefix)) continue;
        KRStreamingEntry e = entry(w.command, line);
        std::string rest = line.substr(std::strlen(w.prefix));
        e.*w.field = w.trim ? trimBlanks(rest) : std::move(rest);
        return queued(std::move(e));
    }
    if (line == "stream on") {
        // Holds for all blocks opened from here on; closing a block does not reset it.
        dataIsStreamed_ = true;
        return queued(entry("stream on", line));
    }
    if (beginsWith(line, "overwrite ")) {
        openBlock(true, trimBlanks(line.substr(10)), line);
        return false;
    }
    if (beginsWith(line, "append ")) {
        openBlock(false, trimBlanks(line.substr(7)), line);
        return false;
    }
    if (beginsWith(line, "delete ")) {
        KRStreamingEntry e = entry("delete", line);
        e.what = line.substr(7);
        return queued(std::move(e));
    }
    if (line == "clear undo") return queued(entry("clear undo", line));
    if (beginsWith(line, "show ")) {
        KRStreamingEntry e = entry("show", line);
        e.what = line.substr(5);
        return queued(std::move(e));
    }
    return queued(entry("undefined", line));
}

// ---- data blocks ----

void KRStreamingReader::openBlock(bool overwrite, std::string columns, std::optional<std::string> raw) {
    blockOpen_ = true;
    discardingBlock_ = false;
    dropBlockBytes();
    // Sets only one of the two column lists. closeBlock has emptied both, and queueBlockPart tells
    // the kind of block by which list is filled.
    if (overwrite) {
        columnsToOverwrite_ = std::move(columns);
        rawOverwriteCommand_ = std::move(raw);
    } else {
        columnsToAppend_ = std::move(columns);
        rawAppendCommand_ = std::move(raw);
    }
    currentlyReceivingData_ = dataIsStreamed_;
}

// Throws away lines not yet queued, so a caller that wants them kept has to call queueBlockPart
// first.
void KRStreamingReader::closeBlock() {
    blockOpen_ = false;
    discardingBlock_ = false;
    dropBlockBytes();
    columnsToOverwrite_.clear();
    columnsToAppend_.clear();
    rawOverwriteCommand_.reset();
    rawAppendCommand_.reset();
    currentlyReceivingData_ = false;
}

// Returns true when a new entry was queued, false when the part joined a waiting one or had no
// columns to go to. A streamed overwrite in three parts queues as overwrite, append, append.
bool KRStreamingReader::queueBlockPart(KRStreamingQueue& queue, bool last) {
    KRStreamingEntry e;
    if (!columnsToOverwrite_.empty()) {
        e.command = "overwrite";
        e.columns = columnsToOverwrite_;
        e.raw = rawOverwriteCommand_;
        if (!last) {
            // The first part replaced the rows; the parts after it add to them.
            columnsToAppend_ = columnsToOverwrite_;
            rawAppendCommand_ = rawOverwriteCommand_;
            columnsToOverwrite_.clear();
        }
    } else if (!columnsToAppend_.empty()) {
        // While the last entry is still waiting, a streamed part for the same columns is added to
        // it, so the queue does not fill with small entries. Only the last one is considered;
        // joining an earlier one would move data ahead of the commands between them.
        if (dataIsStreamed_ && !queue.empty()) {
            KRStreamingEntry& waiting = queue.back();
            if (waiting.command == "append" && waiting.columns == columnsToAppend_ && waiting.data && !large_) {
                *waiting.data += block_;
                block_.clear();
                return false;
            }
        }
        e.command = "append";
        e.columns = columnsToAppend_;
        e.raw = rawAppendCommand_;
    } else {
        if (blockBytes() > 0) VQMessageCenter::addMessage("Expected to ovewrite or append");
        dropBlockBytes();
        return false;
    }
    // The entry takes over the buffer without a copy; dropBlockBytes then resets the sizes that
    // went with it.
    if (large_) {
        e.buffer = std::make_shared<KRStreamingEntry::Buffer>(KRStreamingEntry::Buffer{std::move(large_), largeSize_});
        dropBlockBytes();
    } else {
        // An empty block still travels with empty data, so an overwrite without lines reaches the
        // queue too.
        e.data = std::move(block_);
        block_.clear();
    }
    queue.push_back(std::move(e));
    return true;
}

// A block of many megabytes would otherwise be copied each time the string
// doubles, each copy into freshly zeroed pages. Past a megabyte it goes on
// in a buffer with room for 256 MB (only the pages written are ever backed),
// which grows fourfold when needed, and is handed on as it is: a reader of
// number lines keeps it as the column's texts. Where the system will not set
// so much aside, the block grows as a string.
void KRStreamingReader::addToBlock(const char* lines, size_t n) {
    constexpr size_t kLarge = size_t(1) << 20, kFirstRoom = size_t(256) << 20;
    // Streamed parts stay in the string, since only string data can be joined to a waiting entry
    // in queueBlockPart.
    if (!large_ && !dataIsStreamed_ && block_.size() + n >= kLarge) {
        const size_t room = std::max(std::min(kFirstRoom, limits_.maxBlockBytes), block_.size() + n);
        // A failed allocation gives null here instead of throwing; the lines then go to the string
        // below, and the next call tries again.
        if (char* buffer = new (std::nothrow) char[room]) {
            VQAdviseLargeBlock(buffer, room);
            large_.reset(buffer);
            largeCapacity_ = room;
            std::memcpy(buffer, block_.data(), block_.size());
            largeSize_ = block_.size();
            // Swapping with an empty string gives the memory back, where clear() could keep the
            // capacity.
            std::string().swap(block_);
        }
    }
    if (!large_) {
        block_.append(lines, n);
        return;
    }
    if (largeSize_ + n > largeCapacity_) {
        // Four times the old room, held to the block limit but never less than the lines at hand
        // need.
        const size_t room = std::max(std::min(largeCapacity_ * 4, limits_.maxBlockBytes), largeSize_ + n);
        std::unique_ptr<char[]> grown(new char[room]);
        VQAdviseLargeBlock(grown.get(), room);
        std::memcpy(grown.get(), large_.get(), largeSize_);
        // The old buffer is freed only here, after its bytes were copied; if the allocation above
        // throws, the block is unchanged.
        large_ = std::move(grown);
        largeCapacity_ = room;
    }
    std::memcpy(large_.get() + largeSize_, lines, n);
    largeSize_ += n;
}

void KRStreamingReader::dropBlockBytes() {
    std::string().swap(block_);
    large_.reset();
    largeSize_ = largeCapacity_ = 0;
}

// Takes whole lines only. Without a terminator the first flag is false even if lines were taken,
// which tells the caller that more bytes are needed.
KRStreamingReader::Step KRStreamingReader::readBlock(KRStreamingQueue& queue) {
    const char* data = content_.data();
    const size_t end = content_.size();
    // The terminator is a whole line "*end*": first, or after a line feed.
    // One search over the bytes, not one per line: blocks run to millions.
    static constexpr std::string_view kFirst = "*end*\n", kAfter = "\n*end*\n";
    size_t lineStart = start_;
    bool terminated = false;
    size_t terminatorEnd = 0;
    // Needed apart from the search below: when the lines before it were taken in an earlier step,
    // their line feed is gone and "*end*" stands at the very front.
    if (end - start_ >= kFirst.size() && std::memcmp(data + start_, kFirst.data(), kFirst.size()) == 0) {
        terminated = true;
        terminatorEnd = start_ + kFirst.size();
    } else if (const void* at = memmem(data + start_, end - start_, kAfter.data(), kAfter.size())) {
        terminated = true;
        // The line feed before the terminator belongs to the last data line. In "1\n2\n*end*\n"
        // the match is at 3, so the block gets the 4 bytes before lineStart 4, and terminatorEnd
        // is 10.
        lineStart = size_t(static_cast<const char*>(at) - data) + 1;
        terminatorEnd = lineStart + kFirst.size();
    } else if (const void* lf = memrchr(data + start_, '\n', end - start_)) {
        // An unfinished last line stays buffered, as it may be the beginning of "*end*".
        lineStart = size_t(static_cast<const char*>(lf) - data) + 1;
    }
    // The complete lines before the terminator (or all of them) join the block.
    const size_t lines = lineStart - start_;
    bool refused = false;
    // Once a block is discarded its lines are still consumed but not stored, so they are not taken
    // for commands, and the refusal is queued only once.
    if (!discardingBlock_ && lines > 0) {
        if (blockBytes() + lines > limits_.maxBlockBytes) {
            discardingBlock_ = true;
            dropBlockBytes();
            refuse(queue, "error: A data block larger than " + std::to_string(limits_.maxBlockBytes) +
                              " bytes was dropped.");
            refused = true;
        } else {
            addToBlock(data + start_, lines);
        }
    }
    if (terminated) {
        // The lines were copied into the block above, so the buffer may now be cleared.
        consume(terminatorEnd - start_);
        if (discardingBlock_) {
            closeBlock();
            return {true, true};
        }
        // A streamed block has queued its parts as they came; what is left goes last.
        if (!dataIsStreamed_ || blockBytes() > 0 || !columnsToOverwrite_.empty()) queueBlockPart(queue, true);
        closeBlock();
        return {true, true};
    }
    consume(lines);
    // Each call on a streamed block hands on the lines it has, so the block never waits for its
    // end.
    if (dataIsStreamed_ && blockBytes() > 0 && !discardingBlock_) {
        queueBlockPart(queue, false);
        currentlyReceivingData_ = dataIsStreamed_;
        return {false, true};
    }
    return {false, refused};
}

// ---- the connector's requests ----

bool KRStreamingReader::replaceBlockState(const std::string& overwrite, const std::string& append,
                                          KRStreamingQueue& queue) {
    // Drops unqueued lines of an open block and empties both column lists, so it has to come
    // before they are set. With both arguments empty, closing is all that happens.
    closeBlock();
    if (overwrite.empty() && append.empty()) return false;
    columnsToOverwrite_ = overwrite;
    columnsToAppend_ = append;
    blockOpen_ = true;
    currentlyReceivingData_ = dataIsStreamed_;
    KRStreamingEntry e;
    // When both lists are given, overwrite wins, as it does in queueBlockPart.
    e.command = overwrite.empty() ? "append" : "overwrite";
    e.columns = overwrite.empty() ? append : overwrite;
    e.data = std::string();
    queue.push_back(std::move(e));
    return true;
}

bool KRStreamingReader::closeStreamedBlock(KRStreamingQueue& queue) {
    // An open block that is not streamed is left as it is, open and with its lines.
    if (!blockOpen_ || !dataIsStreamed_) return false;
    // Whole lines still buffered are read as usual (a terminator among them ends the block).
    while (blockOpen_) {
        const Step step = readStep(queue);
        // Not consumed means no terminator is among the buffered lines; the whole lines have been
        // queued by then and at most an unfinished one remains.
        if (!step.consumed) break;
    }
    if (blockOpen_) {
        std::string rest = content_.substr(start_);
        consume(rest.size());
        // The unfinished line gets its line feed, since each line of a block entry ends with one.
        if (!rest.empty() && rest.back() != '\n') rest += '\n';
        block_ += rest;
        // A discarded block queues nothing more; closeBlock drops the remainder.
        if (!discardingBlock_ && !block_.empty()) queueBlockPart(queue, true);
        closeBlock();
    }
    return true;
}
