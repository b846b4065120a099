/*
 * Finds one named stream in a compound document held in memory and gives back a copy of its bytes.
 * open() checks the header and then loads the tables in the order they depend on each other: the
 * allocation table, the directory through it, the small-sector table, and last the root entry's
 * chain with the small streams. stream() searches the directory and picks the table by the
 * stream's size. It reads the directory unchecked, so it may be called only after open()
 * succeeded, and the caller's bytes must outlive the document, which only views them.
 */
#include "platform/Spreadsheet/CompoundFile.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::Spreadsheet {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;

uint32_t u32(std::string_view b, size_t at) {
    // A number past the end reads as the end of a chain, so a cut-off table stops a walk instead
    // of steering it.
    if (at + 4 > b.size()) return kEndOfChain;
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t u16(std::string_view b, size_t at) {
    if (at + 2 > b.size()) return 0;
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

class Document {
public:
    explicit Document(std::string_view bytes) : b_(bytes) {}

    bool open() {
        static const unsigned char kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        // The header's 512 bytes are assured here, which puts the fixed header offsets read below
        // within the file.
        if (b_.size() < 512 || std::memcmp(b_.data(), kSignature, 8) != 0) return false;
        const uint16_t shift = u16(b_, 0x1E), miniShift = u16(b_, 0x20);
        // Regular sectors have 512 or 4096 bytes; small ones must have 64, the size chain() counts
        // with.
        if ((shift != 9 && shift != 12) || miniShift != 6) return false;
        sectorSize_ = size_t(1) << shift;
        miniCutoff_ = u32(b_, 0x38);
        // The allocation table's sectors: 109 in the header, the rest in a chain of their own.
        // No more of the table is read than the file has sectors to describe.
        const size_t sectors = b_.size() / sectorSize_;
        // One table sector describes 128 sectors of 512 bytes, so a file of 1,000 sectors needs
        // 1000 / 128 + 1 = 8.
        const size_t needed = sectors / (sectorSize_ / 4) + 1;
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < 109; ++i) fatSectors.push_back(u32(b_, 0x4C + 4 * i));
        uint32_t difat = u32(b_, 0x44);
        // The hop limit ends a chain that loops; 109 is added because the header's slots are
        // already in the list, used or not.
        for (size_t hops = 0; difat <= kMaxRegularSector && hops <= sectors && fatSectors.size() < needed + 109; ++hops) {
            const size_t at = offset(difat);
            if (!at) return false;
            // The last number of each sector links to the next one, which leaves 127 of 128
            // entries at 512 bytes.
            const size_t perSector = sectorSize_ / 4 - 1;
            for (size_t i = 0; i < perSector; ++i) fatSectors.push_back(u32(b_, at + 4 * i));
            difat = u32(b_, at + 4 * perSector);
        }
        for (uint32_t s : fatSectors) {
            if (s > kMaxRegularSector) continue;
            const size_t at = offset(s);
            if (!at) return false;
            for (size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(u32(b_, at + 4 * i));
            if (fat_.size() >= sectors + sectorSize_ / 4) break;
        }
        directory_ = chain(fat_, u32(b_, 0x30), SIZE_MAX, false);
        if (!directory_ || directory_->size() < 128) return false;
        // A small-sector table that cannot be read does not fail the document: large streams can
        // still be read, while a small one finds no entry for its start and gives none.
        const std::optional<std::string> miniFat = chain(fat_, u32(b_, 0x3C), SIZE_MAX, false);
        if (miniFat)
            for (size_t i = 0; i + 4 <= miniFat->size(); i += 4) miniFatEntries_.push_back(u32(*miniFat, i));
        // The root entry's chain holds the small streams.
        miniStream_ = chain(fat_, u32(*directory_, 0x74), size_t(u32(*directory_, 0x78)), false);
        return true;
    }

    std::optional<std::string> stream(std::string_view wanted) const {
        for (size_t at = 0; at + 128 <= directory_->size(); at += 128) {
            const std::string_view entry(directory_->data() + at, 128);
            // Type 2 marks a stream; storages and the root entry are passed over even when their
            // name fits.
            if (entry[0x42] != 2 || !named(entry, wanted)) continue;
            const size_t size = u32(entry, 0x78);
            const uint32_t start = u32(entry, 0x74);
            // Streams below the cutoff lie in the small sectors, so their start indexes the small
            // table, not the regular one.
            if (size < miniCutoff_) return chain(miniFatEntries_, start, size, true);
            return chain(fat_, start, size, false);
        }
        return std::nullopt;
    }

private:
    // The byte offset of a regular sector; 0 (the header's) for one outside the file.
    size_t offset(uint32_t sector) const {
        // Sector 0 follows the header, which takes up a whole sector: at 512 bytes, sector 2
        // starts at (2 + 1) * 512 = 1536.
        const size_t at = (size_t(sector) + 1) * sectorSize_;
        return at + sectorSize_ <= b_.size() ? at : 0;
    }

    static bool named(std::string_view entry, std::string_view wanted) {
        const size_t length = u16(entry, 0x40);
        // The length counts bytes of UTF-16 with the closing zero: "Book" is stored as 10, and (10
        // - 2) / 2 gives its 4 characters.
        if (length < 2 || length > 64 || (length - 2) / 2 != wanted.size()) return false;
        for (size_t i = 0; i < wanted.size(); ++i) {
            const uint16_t ch = u16(entry, 2 * i);
            if (ch > 127 || std::tolower(ch) != std::tolower(static_cast<unsigned char>(wanted[i]))) return false;
        }
        return true;
    }

    // The sectors of a chain, joined and cut to `size`. A chain that loops,
    // leaves the table or ends before `size` gives none.
    std::optional<std::string> chain(const std::vector<uint32_t>& table, uint32_t start, size_t size, bool mini) const {
        const size_t unit = mini ? 64 : sectorSize_;
        std::string out;
        uint32_t s = start;
        for (size_t hops = 0; s != kEndOfChain; ++hops) {
            // More hops than the table has entries means that a sector came twice, hence a loop.
            if (s >= table.size() || hops > table.size()) return std::nullopt;
            if (mini) {
                if (!miniStream_ || (size_t(s) + 1) * 64 > miniStream_->size()) return std::nullopt;
                out.append(miniStream_->data() + size_t(s) * 64, 64);
            } else {
                const size_t at = offset(s);
                if (!at) return std::nullopt;
                out.append(b_.data() + at, unit);
            }
            // Stops before following the link once enough is read, so a bad link after the last
            // needed sector does no harm.
            if (out.size() >= size) break;
            s = table[s];
        }
        if (size == SIZE_MAX) return out;
        if (out.size() < size) return std::nullopt;
        // Cuts the unused tail of the last sector: 5000 bytes take ten sectors of 512, and 120 of
        // the 5120 bytes go.
        out.resize(size);
        return out;
    }

    std::string_view b_;
    size_t sectorSize_ = 512;
    size_t miniCutoff_ = 4096;
    std::vector<uint32_t> fat_, miniFatEntries_;
    std::optional<std::string> directory_, miniStream_;
};

}  // namespace

std::optional<std::string> compoundFileStream(std::string_view bytes, std::string_view name) {
    Document document(bytes);
    if (!document.open()) return std::nullopt;
    return document.stream(name);
}

}  // namespace platform::Spreadsheet
