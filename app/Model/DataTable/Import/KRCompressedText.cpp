#include "app/Model/DataTable/Import/KRCompressedText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/Model/DataTable/Import/KRDelimitedParallelReader.h"
#include "platform/Compression/GzipReader.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace {
constexpr size_t kPiece = size_t(8) << 20;

// Where [p, p + n) holds its `lines`-th line feed, just after it; -1 when it
// holds fewer, whose count then comes off `lines`.
int64_t afterLineFeeds(const char* p, size_t n, int64_t& lines) {
    const char* at = p;
    const char* end = p + n;
    while (lines > 0) {
        const void* found = std::memchr(at, '\n', size_t(end - at));
        if (!found) return -1;
        at = static_cast<const char*>(found) + 1;
        --lines;
    }
    return at - p;
}
}  // namespace

// The text is decompressed into pieces of its own size, so that no piece is
// copied while it grows, and then joined into one buffer, each piece given
// back as soon as it is copied: the memory in use stays about the text's.
KRCompressedText::Outcome KRCompressedText::read(const std::string& path, int64_t limitBytes, VQProgress* progress,
                                                 float upTo, int64_t maximumLines) {
    text_.reset();
    size_ = 0;
    capped_ = false;
    int64_t linesToGo = maximumLines;
    platform::GzipReader reader;
    if (!reader.open(path)) {
        error_ = reader.error();
        return Outcome::Failed;
    }
    std::vector<std::unique_ptr<char[]>> pieces;
    int64_t total = 0;
    size_t lastFill = kPiece;
    for (;;) {
        if (progress) {
            const int64_t length = std::max<int64_t>(reader.compressedLength(), 1);
            progress->updatePercentage(upTo * float(std::min(reader.compressedBytesRead(), length)) / float(length));
            if (progress->userHasAborted()) return Outcome::Stopped;
        }
        pieces.emplace_back(new char[kPiece]);
        lastFill = reader.read(pieces.back().get(), kPiece);
        if (maximumLines >= 0 && lastFill > 0) {
            if (linesToGo == 0) {
                // The last line kept ended the piece before: more follows.
                capped_ = true;
                pieces.pop_back();
                lastFill = kPiece;
                break;
            }
            // Text after the last line kept ends the reading (the piece is then short).
            if (const int64_t end = afterLineFeeds(pieces.back().get(), lastFill, linesToGo); end >= 0) {
                capped_ = size_t(end) < lastFill;
                lastFill = size_t(end);
            }
        }
        total += int64_t(lastFill);
        if (limitBytes >= 0 && total > limitBytes) return Outcome::TooLarge;
        if (const auto& afterRead = KRDelimitedParallelReader::tuning().afterRead) afterRead(total);
        if (lastFill < kPiece) break;
    }
    if (!capped_ && reader.failed()) {
        error_ = reader.error();
        return Outcome::Failed;
    }
    text_.reset(new char[size_t(total) + 1]);
    int64_t at = 0;
    for (size_t p = 0; p < pieces.size(); ++p) {
        const size_t length = p + 1 < pieces.size() ? kPiece : lastFill;
        std::memcpy(text_.get() + at, pieces[p].get(), length);
        at += int64_t(length);
        pieces[p].reset();
    }
    text_[size_t(total)] = 0;
    size_ = total;
    return Outcome::Read;
}
