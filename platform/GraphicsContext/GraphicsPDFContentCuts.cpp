/*
 * Finds page contents that may be split, deflates them in pieces and spells out the array that
 * names the pieces. pageContents yields the byte range of a page's reference, which the text from
 * contentsArray can replace. Between the two, deflateInPieces turns the contents into one or more
 * streams. The functions share no state and edit no object themselves.
 */
#include "platform/GraphicsContext/GraphicsPDFContentCuts.h"

#include <algorithm>

#include "platform/Compression/DeflateAtOnce.h"
#include "platform/GraphicsContext/GraphicsPDFTokens.h"
#include "platform/Threads/ParallelParts.h"

namespace platform::pdfcuts {

namespace {

using View = std::string_view;

// A piece below this is not worth a thread.
constexpr size_t kPieceBytes = size_t(256) << 10;

}  // namespace

std::map<uint64_t, ContentsReference> pageContents(const std::map<uint64_t, View>& objects,
                                                   const std::set<uint64_t>& streams) {
    std::map<uint64_t, ContentsReference> named;
    std::set<uint64_t> twice;
    for (const auto& [number, object] : objects) {
        if (object.find("/Contents") == View::npos) continue;
        const std::vector<pdftokens::Token> tokens = pdftokens::tokensOf(object);
        if (pdftokens::nameOf(tokens, "Type") != View("Page")) continue;
        // A single reference, not an array of streams.
        const auto value = pdftokens::valueOf(tokens, "Contents");
        const auto stream = value ? pdftokens::referenceAt(tokens, *value) : std::nullopt;
        if (!stream || !streams.count(*stream)) continue;
        // A reference is three tokens (number, generation, R), and their texts are views into the
        // object, so subtracting its start gives offsets.
        const View first = tokens[*value].text, last = tokens[*value + 2].text;
        const ContentsReference reference{number, size_t(first.data() - object.data()),
                                          size_t(last.data() + last.size() - object.data())};
        if (!named.emplace(*stream, reference).second) twice.insert(*stream);
    }
    // Erased only after the scan: dropped at its second page, a stream would be entered again by a
    // third.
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
        // The nearer neighbour wins, a tie going to the later: for an even share at 400 and cuts
        // at 390 and 405, 405 is taken.
        if (after != cuts.begin() && (after == cuts.end() || even - *(after - 1) < *after - even)) cut = *(after - 1);
        // Two shares may find the same cut; requiring growth keeps the ends increasing and no
        // piece empty.
        if (cut > (ends.empty() ? 0 : ends.back()) && cut < length) ends.push_back(cut);
    }
    ends.push_back(length);
    std::vector<std::optional<std::vector<uint8_t>>> deflated(ends.size());
    // Each part writes only its own slot, so no lock is needed and the pieces keep their order.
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

// `pieces` leaves out the first stream, and the others must be numbered consecutively: 7, 20 and 2
// give "[ 7 0 R 20 0 R 21 0 R ]".
std::string contentsArray(uint64_t first, uint64_t firstPiece, size_t pieces) {
    std::string array = "[ " + std::to_string(first) + " 0 R";
    for (size_t k = 0; k < pieces; ++k) array += " " + std::to_string(firstPiece + k) + " 0 R";
    return array + " ]";
}

}  // namespace platform::pdfcuts
