/*
 * Turns the bytes of an EPS file into a document holding those bytes, its bounding box and the
 * place of its PostScript, or null when any of these can't be settled. The PostScript is found
 * first, either the whole input or the section a binary header points to, and its first line must
 * mark it as EPSF. The comment lines are then scanned for boxes, and a value deferred to the end
 * causes a second scan of the whole text. Until the bytes are moved into the document, everything
 * found is a view into them, so nothing may alter them before that.
 */
#include "platform/GraphicsContext/GraphicsEPSDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr std::array<uint8_t, 4> kBinaryMagic{0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t kBinaryHeaderSize = 30;

// The caller checks that four bytes exist from `at`; 1E 00 00 00 gives 30.
uint32_t littleEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// The PostScript of the bytes: all of them, or the section the binary header names.
std::optional<std::string_view> postScriptPart(const std::vector<uint8_t>& bytes) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (bytes.size() < kBinaryMagic.size() || !std::equal(kBinaryMagic.begin(), kBinaryMagic.end(), bytes.begin()))
        return all;
    if (bytes.size() < kBinaryHeaderSize) return std::nullopt;
    // Held in 64 bits, so that the sum of two large 32-bit values below can't wrap round and pass
    // the size check.
    const uint64_t start = littleEndian32(bytes, 4), length = littleEndian32(bytes, 8);
    if (start < kBinaryHeaderSize || start + length > bytes.size()) return std::nullopt;
    return all.substr(start, length);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Four numbers, written in the C locale whatever the user's.
std::optional<GraphicsRect> boxFrom(std::string_view text) {
    std::array<double, 4> v{};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (double& value : v) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        // from_chars skips no blanks itself, hence the loop before it; text after the fourth
        // number is ignored.
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || next == p) return std::nullopt;
        p = next;
    }
    // Written as negations so that a NaN fails too, along with empty and inverted boxes.
    if (!(v[2] > v[0]) || !(v[3] > v[1])) return std::nullopt;
    return GraphicsRect{v[0], v[1], v[2] - v[0], v[3] - v[1]};
}

struct Boxes {
    std::optional<std::string_view> plain, fine;
};

// The values of the bounding-box comments of a range of lines; the first
// of each kind is kept, or the last when `last` (the trailer's).
void collectBoxes(std::string_view text, bool headerOnly, bool last, Boxes& boxes) {
    constexpr std::string_view kPlain = "%%BoundingBox:", kFine = "%%HiResBoundingBox:";
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        size_t stop = text.find_first_of("\r\n", at);
        if (stop == std::string_view::npos) stop = text.size();
        const std::string_view line = text.substr(at, stop - at);
        at = stop + 1;
        // A CR LF pair ends a line at the CR and leaves an empty one before the LF, which must not
        // end the header.
        if (line.empty() && stop < text.size()) continue;
        // The first line is exempt since it starts with "%!", not "%%".
        if (headerOnly && !first && (line.rfind("%%EndComments", 0) == 0 || line.rfind("%%", 0) != 0)) break;
        first = false;
        for (auto [key, slot] : {std::pair{kPlain, &boxes.plain}, std::pair{kFine, &boxes.fine}})
            if (line.rfind(key, 0) == 0 && (last || !*slot)) *slot = trimmed(line.substr(key.size()));
    }
}

}  // namespace

std::shared_ptr<const GraphicsEPSDocument> GraphicsEPSDocument::fromData(std::vector<uint8_t> bytes) {
    const std::optional<std::string_view> ps = postScriptPart(bytes);
    if (!ps) return nullptr;
    const size_t lineEnd = std::min(ps->find_first_of("\r\n"), ps->size());
    const std::string_view firstLine = ps->substr(0, lineEnd);
    if (firstLine.rfind("%!PS-Adobe-", 0) != 0 || firstLine.find(" EPSF-") == std::string_view::npos) return nullptr;

    Boxes header;
    collectBoxes(*ps, true, false, header);
    Boxes trailer;
    if ((header.plain && *header.plain == "(atend)") || (header.fine && *header.fine == "(atend)"))
        collectBoxes(*ps, false, true, trailer);
    // With "(atend)" in the header and "10 20 110 220" at the end, the result is x 10, y 20, width
    // 100, height 200. If no later value exists, the scan yields "(atend)" again, which boxFrom
    // rejects.
    auto resolve = [](std::optional<std::string_view> head, std::optional<std::string_view> tail) {
        if (head && *head == "(atend)") head = tail;
        return head ? boxFrom(*head) : std::nullopt;
    };
    std::optional<GraphicsRect> box = resolve(header.fine, trailer.fine);
    if (!box) box = resolve(header.plain, trailer.plain);
    if (!box) return nullptr;
    // The offset is taken before the move, while `bytes` still owns the buffer.
    const size_t start = size_t(ps->data() - reinterpret_cast<const char*>(bytes.data())), length = ps->size();
    return std::shared_ptr<const GraphicsEPSDocument>(new GraphicsEPSDocument(std::move(bytes), *box, start, length));
}

}  // namespace platform
