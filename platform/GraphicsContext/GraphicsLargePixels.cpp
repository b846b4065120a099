#include "platform/GraphicsContext/GraphicsLargePixels.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

namespace {

struct Block {
    unsigned char* at = nullptr;
    size_t bytes = 0;  // a multiple of the huge page
};

// Whether the system gives huge pages to memory that asks for them.
bool hugePagesOffered() {
    static const bool offered = [] {
        std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string line;
        std::getline(in, line);
        return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
    }();
    return offered;
}

// Fresh memory, zero, on a huge page boundary and asked to be on huge pages.
Block mapHuge(size_t bytes) {
    const size_t huge = LargePixelBlocks::kHugePage, mapped = bytes + huge;
    void* m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return {};
    auto* base = static_cast<unsigned char*>(m);
    auto* at = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(base) + huge - 1) / huge * huge);
    if (at > base) munmap(base, size_t(at - base));
    if (const size_t tail = size_t(base + mapped - (at + bytes))) munmap(at + bytes, tail);
    madvise(at, bytes, MADV_HUGEPAGE);
    return {at, bytes};
}

// The block kept from the last large bitmap let go (a very large one is not kept).
std::mutex keptLock;
Block kept;
constexpr size_t kLargestKept = size_t(64) << 20;

// The kept block when it fits (its pixels are the last bitmap's), else fresh memory.
Block takeBlock(size_t bytes, bool& drawnBefore) {
    {
        std::lock_guard<std::mutex> guard(keptLock);
        drawnBefore = kept.at && kept.bytes >= bytes && kept.bytes <= 2 * bytes;
        if (drawnBefore) return std::exchange(kept, Block{});
    }
    return mapHuge(bytes);
}

void giveBack(void* block) {
    auto* b = static_cast<Block*>(block);
    Block freed = *b;
    delete b;
    if (freed.bytes <= kLargestKept) {
        std::lock_guard<std::mutex> guard(keptLock);
        std::swap(freed, kept);
    }
    if (freed.at) munmap(freed.at, freed.bytes);
}

}  // namespace

unsigned char* LargePixelBlocks::mapBlock(size_t& bytes) {
    if (bytes == 0 || bytes > (size_t(1) << 40)) return nullptr;
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    const Block block = mapHuge(rounded);
    if (block.at) bytes = rounded;
    return block.at;
}

void LargePixelBlocks::release(unsigned char* block, size_t bytes) {
    if (block) munmap(block, bytes);
}

cairo_surface_t* LargePixelBlocks::createSurface(int pixelsWide, int pixelsHigh) {
    if (pixelsWide < 1 || pixelsHigh < 1 || !hugePagesOffered()) return nullptr;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixelsWide);
    if (stride <= 0) return nullptr;
    const size_t used = size_t(stride) * size_t(pixelsHigh);
    if (used < kHugePage) return nullptr;
    const size_t bytes = (used + kHugePage - 1) / kHugePage * kHugePage;
    bool drawnBefore = false;
    Block block = takeBlock(bytes, drawnBefore);
    if (!block.at) return nullptr;
    if (drawnBefore) std::memset(block.at, 0, used);
    cairo_surface_t* s = cairo_image_surface_create_for_data(block.at, CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh, stride);
    static cairo_user_data_key_t ownedBlock;
    auto* owned = new Block(block);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &ownedBlock, owned, giveBack) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        giveBack(owned);
        return nullptr;
    }
    return s;
}

}  // namespace platform
