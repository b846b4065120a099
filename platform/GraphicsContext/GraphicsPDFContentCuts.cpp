#include "platform/GraphicsContext/GraphicsPDFContentCuts.h"

#include <algorithm>
#include <charconv>

#include "platform/Compression/DeflateAtOnce.h"
#include "platform/Threads/ParallelParts.h"

namespace platform::pdfcuts {

namespace {

using View = std::string_view;

// A piece below this is not worth a thread.
constexpr size_t kPieceBytes = size_t(256) << 10;

std::optional<uint64_t> numberAt(View text, size_t& at) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + at) return std::nullopt;
    at = static_cast<size_t>(end - text.data());
    return value;
}

// The stream a page's dictionary names as its contents ("/Contents K 0 R",
// once), and where that reference stands.
std::optional<ContentsReference> contentsOf(uint64_t page, View object) {
    constexpr View kKey = "/Contents ";
    const size_t key = object.find(kKey);
    if (key == View::npos || object.find(kKey, key + 1) != View::npos) return std::nullopt;
    ContentsReference r{page, key + kKey.size(), 0};
    size_t at = r.at;
    if (!numberAt(object, at) || object.substr(at, 3) != " 0 ") return std::nullopt;
    at += 3;
    if (object.substr(at, 1) != "R") return std::nullopt;
    r.end = at + 1;
    return r;
}

}  // namespace

std::map<uint64_t, ContentsReference> pageContents(const std::map<uint64_t, View>& objects,
                                                   const std::set<uint64_t>& streams) {
    std::map<uint64_t, ContentsReference> named;
    std::set<uint64_t> twice;
    for (const auto& [number, object] : objects) {
        if (object.find("/Type /Page") == View::npos) continue;
        const auto reference = contentsOf(number, object);
        if (!reference) continue;
        size_t at = reference->at;
        const uint64_t stream = *numberAt(object, at);
        if (!streams.count(stream)) continue;
        if (!named.emplace(stream, *reference).second) twice.insert(stream);
    }
    for (const uint64_t stream : twice) named.erase(stream);
    return named;
}

std::optional<std::vector<std::vector<uint8_t>>> deflateInPieces(const uint8_t* bytes, size_t length,
                                                                 const std::vector<size_t>& cuts, int level) {
    // The cut nearest to each even share of the bytes.
    const int wanted = partsFor(static_cast<int64_t>(length), static_cast<int64_t>(kPieceBytes));
    std::vector<size_t> ends;
    for (int k = 1; k < wanted && !cuts.empty(); ++k) {
        const size_t even = length * size_t(k) / size_t(wanted);
        auto after = std::lower_bound(cuts.begin(), cuts.end(), even);
        size_t cut = after == cuts.end() ? cuts.back() : *after;
        if (after != cuts.begin() && (after == cuts.end() || even - *(after - 1) < *after - even)) cut = *(after - 1);
        if (cut > (ends.empty() ? 0 : ends.back()) && cut < length) ends.push_back(cut);
    }
    ends.push_back(length);
    std::vector<std::optional<std::vector<uint8_t>>> deflated(ends.size());
    runInParts(int(ends.size()), [&](int piece) {
        const size_t from = piece == 0 ? 0 : ends[size_t(piece) - 1];
        deflated[size_t(piece)] = Compression::deflateAtOnce(bytes + from, ends[size_t(piece)] - from, level);
    });
    std::vector<std::vector<uint8_t>> pieces;
    for (auto& piece : deflated) {
        if (!piece) return std::nullopt;
        pieces.push_back(std::move(*piece));
    }
    return pieces;
}

std::string contentsArray(uint64_t first, uint64_t firstPiece, size_t pieces) {
    std::string array = "[ " + std::to_string(first) + " 0 R";
    for (size_t k = 0; k < pieces; ++k) array += " " + std::to_string(firstPiece + k) + " 0 R";
    return array + " ]";
}

}  // namespace platform::pdfcuts
