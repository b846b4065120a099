/*
 * Feeds a block's text to the file piece by piece, looking at the shared stop flag before each
 * piece and reporting progress after it.
 */
#include "app/Model/DataTable/Export/DataDocumentTable_SaveContent.h"

#include <algorithm>
#include <cmath>

#include "app/Model/DataTable/Export/KRExportProgress.h"
#include "platform/Files/AtomicFile.h"
#include "platform/SystemLog/SystemLog.h"

namespace {
// Bytes written by every text export since the program started.
std::atomic<int64_t> bytesSavedByAll{0};
}  // namespace

bool DataDocumentTable_SaveContent::writeBlock(std::string_view text, int64_t lines) {
    const int64_t total = int64_t(text.size());
    int64_t written = 0, linesReported = 0;
    while (written < total) {
        if (cancelled_) return false;
        const int64_t piece = std::min(kPieceBytes, total - written);
        if (!file_.write(text.data() + written, size_t(piece))) return false;
        written += piece;
        // Rounding the running total, not each share, keeps the sum exact: 300 lines in 1,200,000
        // bytes are reported as 125, 125 and 50.
        const int64_t linesSoFar =
            written == total ? lines : std::llround(double(lines) * double(written) / double(total));
        progress_.updateProgressWithLines(linesSoFar - linesReported, piece);
        linesReported = linesSoFar;
    }
    // An empty block skips the loop, so its lines are reported here.
    if (total == 0) progress_.updateProgressWithLines(lines, 0);
    platform::SystemLog::note("saved " + std::to_string(bytesSavedByAll += total));
    return true;
}
