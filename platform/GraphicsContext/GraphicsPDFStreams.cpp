#include "platform/GraphicsContext/GraphicsPDFStreams.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <zlib.h>

#include "platform/Compression/DeflateInParts.h"
#include "platform/GraphicsContext/GraphicsPDFContentCuts.h"
#include "platform/GraphicsContext/GraphicsPDFFonts.h"
#include "platform/GraphicsContext/GraphicsPDFImages.h"
#include "platform/GraphicsContext/GraphicsPDFPaths.h"
#include "platform/GraphicsContext/GraphicsPDFText.h"

namespace platform::pdfstreams {

namespace {

// A level that deflates about three times as fast as zlib's default, for
// files some 5 to 8 % larger; and for streams of more than a megabyte (a
// page of tens of thousands of labels) the fastest, about twice as fast
// again with zlib for some 10 % more (a page's text cut into pieces goes
// to libdeflate, whose fastest is faster still and smaller than zlib's).
constexpr int kLevel = 4, kLargeLevel = 1;
constexpr size_t kLargeFrom = size_t(1) << 20;

using View = std::string_view;

View viewOf(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    return View(reinterpret_cast<const char*>(bytes.data()) + from, to - from);
}

std::optional<uint64_t> numberAt(View text, size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r')) ++at;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + at) return std::nullopt;
    at = static_cast<size_t>(end - text.data());
    return value;
}

struct Entry {
    uint64_t number = 0;
    size_t offset = 0, end = 0;
};

// One stream object to deflate: its dictionary and its data.
struct Plain {
    size_t dictionaryEnd = 0;  // just after the dictionary's ">>"
    size_t dataStart = 0, dataEnd = 0;
    std::optional<uint64_t> lengthObject;  // "/Length K 0 R"
    size_t lengthAt = 0, lengthEnd = 0;   // a direct "/Length n" in the dictionary
    std::vector<uint8_t> deflated;
    std::vector<std::vector<uint8_t>> pieces;  // a page's contents cut after `deflated`, each a stream of its own
};

constexpr View kStreamStart = ">>\nstream\n";

// Where the cross-reference table and the trailer lie, and how many entries the table has.
struct Table {
    uint64_t count = 0;  // the entries, free ones included
    size_t at = 0, trailerAt = 0, trailerEnd = 0;
};

// The cross-reference table: the objects in use, in file order, each to
// where the next begins. False when the file ends otherwise than cairo
// ends it.
bool readTable(const std::vector<uint8_t>& pdf, std::vector<Entry>& entries, Table& t) {
    const View all = viewOf(pdf, 0, pdf.size());
    const size_t start = all.rfind("startxref");
    if (start == View::npos) return false;
    size_t at = start + 9;
    const auto table = numberAt(all, at);
    if (!table || *table >= start || all.substr(size_t(*table), 5) != "xref\n") return false;
    t.at = size_t(*table);
    t.trailerEnd = start;
    at = t.at + 5;
    const auto first = numberAt(all, at), count = numberAt(all, at);
    if (!first || !count || *first != 0 || at >= all.size() || all[at] != '\n') return false;
    ++at;
    if (*count > (start - at) / 20) return false;
    t.count = *count;
    for (uint64_t k = 0; k < *count; ++k, at += 20) {
        const View line = all.substr(at, 20);
        if (line[17] == 'f') continue;
        if (line[17] != 'n' || line.substr(10, 7) != " 00000 ") return false;
        size_t p = 0;
        const auto offset = numberAt(line.substr(0, 10), p);
        if (!offset || *offset >= t.at) return false;
        entries.push_back({k, size_t(*offset), 0});
    }
    t.trailerAt = at;
    if (all.substr(t.trailerAt, 8) != "trailer\n" || entries.empty()) return false;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
    for (size_t k = 0; k < entries.size(); ++k) {
        entries[k].end = k + 1 < entries.size() ? entries[k + 1].offset : t.at;
        if (entries[k].end <= entries[k].offset) return false;
        const std::string head = std::to_string(entries[k].number) + " 0 obj\n";
        if (all.substr(entries[k].offset, head.size()) != head) return false;
    }
    return true;
}

// The integer an object holds alone ("K 0 obj\n   n\nendobj\n").
std::optional<uint64_t> integerObject(const std::vector<uint8_t>& pdf, const Entry& e) {
    const View body = viewOf(pdf, e.offset, e.end);
    size_t at = body.find('\n');
    if (at == View::npos) return std::nullopt;
    const auto value = numberAt(body, at);
    size_t rest = at;
    while (rest < body.size() && (body[rest] == ' ' || body[rest] == '\n')) ++rest;
    if (!value || body.substr(rest, 6) != "endobj") return std::nullopt;
    return value;
}

// The object's stream when it has no filter; none for other objects. False
// for a stream whose length does not lead to its "endstream".
bool plainStreamOf(const std::vector<uint8_t>& pdf, const Entry& e, const std::map<uint64_t, const Entry*>& byNumber,
                   std::optional<Plain>& plain) {
    const View body = viewOf(pdf, e.offset, e.end);
    const size_t open = body.find(kStreamStart);
    if (open == View::npos) return true;
    const View dictionary = body.substr(0, open + 2);
    if (dictionary.find("/Filter") != View::npos || dictionary.find("/DecodeParms") != View::npos) return true;
    const size_t key = dictionary.find("/Length ");
    if (key == View::npos) return false;
    Plain p;
    size_t at = key + 8;
    const auto first = numberAt(dictionary, at);
    if (!first) return false;
    uint64_t length = *first;
    size_t after = at;
    if (const auto generation = numberAt(dictionary, after); generation && dictionary.substr(after, 2) == " R") {
        const auto it = byNumber.find(*first);
        if (*generation != 0 || it == byNumber.end()) return false;
        const auto held = integerObject(pdf, *it->second);
        if (!held) return false;
        p.lengthObject = *first;
        length = *held;
    } else {
        p.lengthAt = e.offset + key + 8;
        p.lengthEnd = e.offset + at;
    }
    p.dictionaryEnd = e.offset + open + 2;
    p.dataStart = e.offset + open + kStreamStart.size();
    if (length > e.end - p.dataStart) return false;
    p.dataEnd = p.dataStart + size_t(length);
    const View tail = viewOf(pdf, p.dataEnd, e.end);
    if (tail.substr(0, 10) != "\nendstream" && tail.substr(0, 9) != "endstream") return false;
    plain = std::move(p);
    return true;
}

void append(std::vector<uint8_t>& out, View text) { out.insert(out.end(), text.begin(), text.end()); }
void appendBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& pdf, size_t from, size_t to) {
    out.insert(out.end(), pdf.begin() + static_cast<ptrdiff_t>(from), pdf.begin() + static_cast<ptrdiff_t>(to));
}

// The colour of a stand-in for a large image (GraphicsPDFImages): an image
// object of one opaque pixel, none for every other object.
std::optional<uint32_t> standInColour(const std::vector<uint8_t>& pdf, const Entry& e,
                                      const std::map<uint64_t, const Entry*>& byNumber) {
    const View body = viewOf(pdf, e.offset, e.end);
    const size_t open = body.find(kStreamStart);
    if (open == View::npos) return std::nullopt;
    const View dictionary = body.substr(0, open + 2);
    if (dictionary.find("/Subtype /Image") == View::npos || dictionary.find("/Width 1\n") == View::npos ||
        dictionary.find("/Height 1\n") == View::npos || dictionary.find("/SMask") != View::npos ||
        dictionary.find("/DecodeParms") != View::npos)
        return std::nullopt;
    const size_t key = dictionary.find("/Length ");
    if (key == View::npos) return std::nullopt;
    size_t at = key + 8;
    auto length = numberAt(dictionary, at);
    if (!length) return std::nullopt;
    if (const auto generation = numberAt(dictionary, at); generation && dictionary.substr(at, 2) == " R") {
        const auto it = byNumber.find(*length);
        if (*generation != 0 || it == byNumber.end()) return std::nullopt;
        length = integerObject(pdf, *it->second);
        if (!length) return std::nullopt;
    }
    const size_t dataStart = open + kStreamStart.size();
    if (*length > body.size() - dataStart || *length > 256) return std::nullopt;
    const auto* data = reinterpret_cast<const Bytef*>(body.data() + dataStart);
    uint8_t pixel[8];
    uLongf size = sizeof pixel;
    if (dictionary.find("/Filter /FlateDecode") != View::npos) {
        if (uncompress(pixel, &size, data, static_cast<uLong>(*length)) != Z_OK) return std::nullopt;
    } else if (dictionary.find("/Filter") == View::npos && *length <= sizeof pixel) {
        std::memcpy(pixel, data, size_t(*length));
        size = static_cast<uLongf>(*length);
    } else {
        return std::nullopt;
    }
    if (size != 3) return std::nullopt;
    return uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
}

// An image object of `w` (its colour plane when `mask` is none, else its
// alpha as a soft mask), its dictionary and deflated stream.
void appendImageObject(std::vector<uint8_t>& out, uint64_t number, const GraphicsPDFImages::Written& w,
                       std::optional<uint64_t> mask, bool alpha) {
    const std::vector<uint8_t>& data = alpha ? w.alpha : w.colour;
    std::string head = std::to_string(number) + " 0 obj\n<< /Type /XObject\n   /Subtype /Image\n   /Width " +
                       std::to_string(w.width) + "\n   /Height " + std::to_string(w.height) + "\n   /ColorSpace " +
                       (alpha || w.grey ? "/DeviceGray" : "/DeviceRGB") + "\n   /Interpolate " +
                       (w.interpolate ? "true" : "false") + "\n   /BitsPerComponent " +
                       std::to_string(alpha ? w.maskBits : w.colourBits) + "\n";
    if (mask) head += "   /SMask " + std::to_string(*mask) + " 0 R\n";
    head += "   /Length " + std::to_string(data.size()) + "\n   /Filter /FlateDecode\n";
    append(out, head);
    append(out, kStreamStart);
    out.insert(out.end(), data.begin(), data.end());
    append(out, "\nendstream\nendobj\n");
}

constexpr View kSize = "/Size ";

std::atomic<bool> cutsLargePages{true};

// The number of objects the trailer says the file has, if it says it once.
std::optional<uint64_t> sizeInTrailer(View trailer) {
    const size_t key = trailer.find(kSize);
    if (key == View::npos || trailer.find(kSize, key + 1) != View::npos) return std::nullopt;
    size_t at = key + kSize.size();
    return numberAt(trailer, at);
}

// The cross-reference table of `objects` entries (the table's own first,
// the new objects' after them) at the offsets given, and the trailer.
void appendTableAndTrailer(std::vector<uint8_t>& out, const std::vector<uint8_t>& pdf, const Table& table,
                           uint64_t objects, const std::map<uint64_t, size_t>& offsets) {
    const size_t newTable = out.size();
    append(out, "xref\n0 " + std::to_string(objects) + "\n");
    // The free entries and the in-use entries' places; the in-use entries' offsets are written over them.
    const size_t entriesAt = out.size();
    appendBytes(out, pdf, viewOf(pdf, 0, table.trailerAt).find('\n', table.at + 5) + 1, table.trailerAt);
    for (size_t k = table.count; k < objects; ++k) append(out, "0000000000 00000 n \n");
    for (const auto& [number, offset] : offsets) {
        char digits[11];
        std::snprintf(digits, sizeof digits, "%010zu", offset);
        std::memcpy(out.data() + entriesAt + number * 20, digits, 10);
    }
    const View trailer = viewOf(pdf, table.trailerAt, table.trailerEnd);
    if (objects == table.count) {
        append(out, trailer);
    } else {
        const size_t size = trailer.find(kSize) + kSize.size();
        size_t sizeEnd = size;
        numberAt(trailer, sizeEnd);
        append(out, trailer.substr(0, size));
        append(out, std::to_string(objects));
        append(out, trailer.substr(sizeEnd));
    }
    append(out, "startxref\n" + std::to_string(newTable) + "\n%%EOF\n");
}

}  // namespace

void setCutsLargePages(bool on) { cutsLargePages = on; }

void askCairoForPlainContent() {
    static std::once_flag once;
    // Set once and never changed again: readers of the environment on
    // other threads see either the old table or the new one, both whole.
    std::call_once(once, [] { setenv("CAIRO_DEBUG_PDF", "1", 0); });
}

bool deflatePlainStreams(std::vector<uint8_t>& pdf, const GraphicsPDFPaths* paths, const GraphicsPDFText* text,
                         const GraphicsPDFImages* images) {
    std::vector<Entry> entries;
    Table table;
    if (!readTable(pdf, entries, table)) return false;
    std::map<uint64_t, const Entry*> byNumber;
    for (const Entry& e : entries) byNumber[e.number] = &e;
    std::map<uint64_t, Plain> plains;  // by object number
    std::map<uint64_t, uint64_t> newLengths;  // length objects' new values
    for (const Entry& e : entries) {
        std::optional<Plain> plain;
        if (!plainStreamOf(pdf, e, byNumber, plain)) return false;
        if (plain) plains.emplace(e.number, std::move(*plain));
    }
    // The stand-ins of large images, by object number.
    std::map<uint64_t, const GraphicsPDFImages::Written*> standIns;
    if (images && !images->empty())
        for (const Entry& e : entries)
            if (const auto colour = standInColour(pdf, e, byNumber))
                if (const auto* written = images->find(*colour)) standIns[e.number] = written;
    if (plains.empty() && standIns.empty()) return true;
    const bool withText = text && !text->empty(), replacesPaths = paths && !paths->empty();
    GraphicsPDFFonts fonts;
    // Pages whose contents may be cut into pieces, by their content stream.
    std::map<uint64_t, pdfcuts::ContentsReference> cuttable;
    if (withText || replacesPaths) {
        // The fonts' and the pages' dictionaries are among the objects that are not streams.
        std::map<uint64_t, View> objects;
        std::set<uint64_t> streams;
        for (const Entry& e : entries)
            if (plains.count(e.number)) streams.insert(e.number);
            else if (viewOf(pdf, e.offset, e.end).find(kStreamStart) == View::npos)
                objects.emplace(e.number, viewOf(pdf, e.offset, e.end));
        if (withText) fonts = GraphicsPDFFonts::read(objects);
        // New objects are numbered after the last, which the trailer's size must say.
        if (sizeInTrailer(viewOf(pdf, table.trailerAt, table.trailerEnd)) == table.count)
            cuttable = pdfcuts::pageContents(objects, streams);
    }
    for (auto& [number, p] : plains) {
        const uint8_t* data = pdf.data() + p.dataStart;
        size_t length = p.dataEnd - p.dataStart;
        // The strokes first: the text of a run of glyphs is the larger.
        std::vector<uint8_t> withPaths, written;
        std::vector<size_t> cuts, pathCuts;
        if (replacesPaths) {
            bool found = false;
            if (!paths->substitute(data, length, withPaths, found, pathCuts)) return false;
            if (found) data = withPaths.data(), length = withPaths.size();
        }
        bool textFound = false;
        if (withText) {
            if (!text->substitute(data, length, fonts, written, textFound, cuts, pathCuts)) return false;
            if (textFound) data = written.data(), length = written.size();
        }
        if (!textFound) cuts = std::move(pathCuts);
        if (length > kLargeFrom && cutsLargePages && !cuts.empty() && cuttable.count(number)) {
            auto pieces = pdfcuts::deflateInPieces(data, length, cuts, kLargeLevel);
            if (!pieces) return false;
            p.deflated = std::move(pieces->front());
            p.pieces.assign(std::make_move_iterator(pieces->begin() + 1), std::make_move_iterator(pieces->end()));
        } else {
            auto deflated = Compression::deflateInParts(data, length, length > kLargeFrom ? kLargeLevel : kLevel);
            if (!deflated) return false;
            p.deflated = std::move(*deflated);
        }
        if (p.lengthObject) newLengths[*p.lengthObject] = p.deflated.size();
    }

    // Pieces of a page's contents become objects after the last, and the
    // page names them after its first stream.
    uint64_t objects = table.count;
    struct Named {
        uint64_t stream = 0, firstPiece = 0;
        size_t pieces = 0;
    };
    std::map<uint64_t, Named> piecesByPage;
    std::vector<std::pair<uint64_t, const std::vector<uint8_t>*>> pieces;
    size_t total = pdf.size();
    for (const auto& [number, p] : plains) {
        total = total - (p.dataEnd - p.dataStart) + p.deflated.size() + 32;
        if (p.pieces.empty()) continue;
        piecesByPage[cuttable.at(number).page] = Named{number, objects, p.pieces.size()};
        for (const auto& piece : p.pieces) {
            pieces.emplace_back(objects++, &piece);
            total += piece.size() + 96;
        }
    }
    // The soft masks of the images become objects after the pieces.
    std::map<uint64_t, uint64_t> masks;  // by image object
    for (const auto& [number, w] : standIns) {
        total += w->colour.size() + w->alpha.size() + 512;
        if (!w->alpha.empty()) masks[number] = objects++;
    }
    if (!masks.empty() && sizeInTrailer(viewOf(pdf, table.trailerAt, table.trailerEnd)) != table.count) return false;
    std::vector<uint8_t> out;
    out.reserve(total);
    appendBytes(out, pdf, 0, entries.front().offset);
    std::map<uint64_t, size_t> offsets;
    for (const Entry& e : entries) {
        offsets[e.number] = out.size();
        if (const auto length = newLengths.find(e.number); length != newLengths.end()) {
            append(out, std::to_string(e.number) + " 0 obj\n   " + std::to_string(length->second) + "\nendobj\n");
            continue;
        }
        if (const auto image = standIns.find(e.number); image != standIns.end()) {
            const auto mask = masks.find(e.number);
            appendImageObject(out, e.number, *image->second,
                              mask == masks.end() ? std::nullopt : std::optional<uint64_t>(mask->second), false);
            continue;
        }
        const auto plain = plains.find(e.number);
        if (plain == plains.end()) {
            const auto page = piecesByPage.find(e.number);
            if (page == piecesByPage.end()) {
                appendBytes(out, pdf, e.offset, e.end);
                continue;
            }
            const Named& n = page->second;
            const pdfcuts::ContentsReference& r = cuttable.at(n.stream);
            appendBytes(out, pdf, e.offset, e.offset + r.at);
            append(out, pdfcuts::contentsArray(n.stream, n.firstPiece, n.pieces));
            appendBytes(out, pdf, e.offset + r.end, e.end);
            continue;
        }
        const Plain& p = plain->second;
        if (p.lengthObject) {
            appendBytes(out, pdf, e.offset, p.dictionaryEnd - 2);
        } else {
            appendBytes(out, pdf, e.offset, p.lengthAt);
            append(out, std::to_string(p.deflated.size()));
            appendBytes(out, pdf, p.lengthEnd, p.dictionaryEnd - 2);
        }
        if (out.back() != '\n') out.push_back('\n');
        append(out, "   /Filter /FlateDecode\n");
        append(out, kStreamStart);
        out.insert(out.end(), p.deflated.begin(), p.deflated.end());
        appendBytes(out, pdf, p.dataEnd, e.end);
    }
    for (const auto& [number, piece] : pieces) {
        offsets[number] = out.size();
        append(out, std::to_string(number) + " 0 obj\n<< /Length " + std::to_string(piece->size()) +
                        "\n   /Filter /FlateDecode\n");
        append(out, kStreamStart);
        out.insert(out.end(), piece->begin(), piece->end());
        append(out, "\nendstream\nendobj\n");
    }
    for (const auto& [image, number] : masks) {
        offsets[number] = out.size();
        appendImageObject(out, number, *standIns.at(image), std::nullopt, true);
    }
    appendTableAndTrailer(out, pdf, table, objects, offsets);
    pdf = std::move(out);
    return true;
}

}  // namespace platform::pdfstreams
