#pragma once
// A page's contents cut into several streams (inside the module only).
//
// A page of tens of thousands of labels holds a megabyte of text or more.
// Deflated as one stream it is deflated in parts joined by zlib's flushes;
// libdeflate deflates it in less than half the time but only as whole
// streams. A page's contents may be an array of streams that a reader joins
// again, cut anywhere between two operators: so such a page's text is cut
// where its writer stood between operators, and each piece is deflated at
// once as a stream of its own.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pdfcuts {

// Where a page's dictionary names a stream as its contents: the bytes of
// the reference "K 0 R", the value of its "/Contents", from the start of
// the page's object.
struct ContentsReference {
    uint64_t page = 0;
    size_t at = 0, end = 0;
};

// The streams among `streams` that exactly one page of `objects` (the
// objects that are not streams, by number) names as its only contents.
std::map<uint64_t, ContentsReference> pageContents(const std::map<uint64_t, std::string_view>& objects,
                                                   const std::set<uint64_t>& streams);

// The bytes cut at some of `cuts` (places between operators, in increasing
// order) into about as many pieces as there are processors to deflate them
// at once, each of at least a quarter of a megabyte, each piece deflated
// whole at `level`; nullopt when deflating fails.
std::optional<std::vector<std::vector<uint8_t>>> deflateInPieces(const uint8_t* bytes, size_t length,
                                                                 const std::vector<size_t>& cuts, int level);

// The array that names the first stream and the pieces after it.
std::string contentsArray(uint64_t first, uint64_t firstPiece, size_t pieces);

}  // namespace platform::pdfcuts
