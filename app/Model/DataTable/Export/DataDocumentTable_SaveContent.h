#pragma once
// Writes one converted block of a text export to the export's file, in
// pieces of at most 500,000 bytes so that progress moves and a stop takes
// effect between pieces. Each piece accounts for its share of the block's
// rows; the last piece completes them.
#include <atomic>
#include <cstdint>
#include <string_view>

class KRExportProgress;
namespace platform {
class AtomicFile;
}

class DataDocumentTable_SaveContent {
public:
    static constexpr int64_t kPieceBytes = 500000;

    DataDocumentTable_SaveContent(platform::AtomicFile& file, KRExportProgress& progress,
                                  const std::atomic<bool>& cancelled)
        : file_(file), progress_(progress), cancelled_(cancelled) {}

    // false when a write failed (the file says why) or the export was stopped.
    bool writeBlock(std::string_view text, int64_t lines);

private:
    platform::AtomicFile& file_;
    KRExportProgress& progress_;
    const std::atomic<bool>& cancelled_;
};
