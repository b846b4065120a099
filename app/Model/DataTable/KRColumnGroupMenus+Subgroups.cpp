// Subgroups of one structure combined into one group, and the number
// columns of a group normalised or scaled into a new subgroup.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRJoinedTexts.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using Strings = AmbrelColumn::Strings;
using Bytes = AmbrelColumn::Bytes;
using Offsets = AmbrelColumn::Offsets;
using Numbers = AmbrelColumn::Numbers;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isDataType(const std::string& type) { return type == "Ascii" || type == "String" || type == "Date"; }
bool isIgnored(const std::string& type) { return type == "Text Block" || type == "Divider"; }

// One subgroup of the group: its start and its data columns in order.
struct Subgroup {
    AmbrelColumn* start = nullptr;
    std::vector<AmbrelColumn*> columns;
};

// The subgroups when the group passes the same-structure test, else none:
// the first may start any group kind and sets the structure; each further
// one is a plain group whose data columns repeat a prefix of it.
std::optional<std::vector<Subgroup>> sameStructureSubgroups(DataDocumentTable& table, AmbrelColumn& group) {
    const DataDocumentTable::IndexSet range = table.columnsInsideCollapser(&group);
    if (range.size() < 2) return std::nullopt;
    std::vector<AmbrelColumn*> entries;
    for (int64_t p : range) entries.push_back(table.entryAt(p));
    const size_t end = entries.size() - 1;
    if (entries[end]->collapserType() != 2) return std::nullopt;
    std::vector<Subgroup> out;
    size_t i = 1;
    while (i < end) {
        AmbrelColumn* start = entries[i];
        const bool first = out.empty();
        if (start->collapserType() != 1 || (!first && start->type() != "Open Collapser")) return std::nullopt;
        Subgroup sub{start, {}};
        size_t k = i + 1;
        for (; k < end && entries[k]->collapserType() != 2; ++k) {
            AmbrelColumn* c = entries[k];
            const std::string type = c->type();
            if (isIgnored(type)) continue;
            if (!isDataType(type)) return std::nullopt;
            if (!first) {
                const size_t at = sub.columns.size();
                const std::vector<AmbrelColumn*>& structure = out.front().columns;
                if (at >= structure.size() || structure[at]->type() != type ||
                    structure[at]->name().value_or(std::string()) != c->name().value_or(std::string()))
                    return std::nullopt;
            }
            sub.columns.push_back(c);
        }
        if (k >= end) return std::nullopt;  // the subgroup has no end of its own
        out.push_back(std::move(sub));
        i = k + 1;
    }
    if (out.size() < 2) return std::nullopt;
    return out;
}

int64_t heightOf(const Subgroup& sub) {
    int64_t height = 0;
    for (AmbrelColumn* c : sub.columns) height = std::max(height, c->howManyEntries());
    return height;
}

// One combined column: the texts of every subgroup's k-th column, each
// subgroup's rows starting at the sum of the heights before it. It is
// planned first (which streams, how many rows and bytes) and then written
// once into arrays of its final size. The numbers the members have already
// read are copied, so that nothing is parsed again; the packed UTF-8 streams
// (each text and a NUL, one 32-bit start per row and the end) are not: the
// combined column holds them as they are and joins them into one when its
// texts are first asked for (KRJoinedTexts), so that the append touches
// no more fresh memory than the values need.
struct Piece {
    int64_t padRows = 0;  // empty rows before the member's own
    AmbrelColumn* column = nullptr;
    Bytes bytes;
    Offsets offsets;
    int64_t rows = 0;
    // A text member held as its distinct texts and an index per row is
    // taken in that form (no stream).
    Strings unique;
    Offsets index;
    bool compact = false;
};

// A text member in the compact form only: its texts, index and the bytes its
// stream would take (each text and a NUL), else none.
std::optional<Piece> compactPiece(AmbrelColumn& column, int64_t padRows) {
    auto* text = dynamic_cast<KRDataColumnString*>(&column);
    if (!text || !text->uniqueStringValuesExist() || text->utf8OffsetVersionExists()) return std::nullopt;
    Piece piece{padRows, &column, nullptr, nullptr, text->howManyEntries(), text->uniqueStringValues(),
                text->numberOfStringInUniqueList(), true};
    const std::vector<int32_t>& counts = text->listOfStringsCount();
    if (krcol::lengthOf(piece.index) < piece.rows || counts.size() != piece.unique.size()) return std::nullopt;
    return piece;
}

int64_t streamBytes(const Piece& piece, KRDataColumnString& text) {
    const std::vector<int32_t>& counts = text.listOfStringsCount();
    int64_t bytes = piece.rows;
    for (size_t k = 0; k < counts.size(); ++k) bytes += int64_t(counts[k]) * int64_t(piece.unique[k].size());
    return bytes;
}

// A stream of texts and its offsets, packed from a list.
std::pair<Bytes, Offsets> packed(const Strings& texts) {
    size_t size = 0;
    for (const std::string& t : texts) size += t.size() + 1;
    Bytes b = krcol::makeBytes(int64_t(size));
    Offsets o = krcol::makeOffsets(int64_t(texts.size()) + 1);
    char* out = b->mutableCharPointer();
    int32_t* at = o->mutableIntPointer();
    at[0] = 0;
    size_t used = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].empty()) std::memcpy(out + used, texts[i].data(), texts[i].size());
        used += texts[i].size();
        out[used++] = 0;
        at[i + 1] = int32_t(used);
    }
    return {b, o};
}

struct Record {
    std::string name, type;
    platform::PropertyList settings;
    std::vector<Piece> pieces;
    int64_t rows = 0, bytes = 0;
    bool tooLarge = false;

    bool fits(int64_t more) const { return bytes + more <= int64_t(std::numeric_limits<int32_t>::max()); }
    // The member joins after empty rows up to `total`, the rows before it.
    void append(AmbrelColumn& column, int64_t total) {
        const int64_t padRows = std::max<int64_t>(0, total - rows);
        if (std::optional<Piece> compact = compactPiece(column, padRows)) {
            const int64_t size = streamBytes(*compact, static_cast<KRDataColumnString&>(column));
            if (!fits(padRows + size)) {
                tooLarge = true;
                return;
            }
            rows += padRows + compact->rows;
            bytes += padRows + size;
            pieces.push_back(std::move(*compact));
            return;
        }
        Piece piece{padRows, &column, column.utf8Bytes(), column.utf8Offsets(), 0, {}, nullptr, false};
        int64_t n = krcol::lengthOf(piece.offsets) - 1;
        const int32_t* from = krcol::ints(piece.offsets);
        // A stream that does not hold what it says is taken text by text.
        if (n < 0 || !from || from[0] != 0 || from[n] < 0 || from[n] > krcol::lengthOf(piece.bytes)) {
            std::tie(piece.bytes, piece.offsets) = packed(column.stringList());
            n = krcol::lengthOf(piece.offsets) - 1;
            from = krcol::ints(piece.offsets);
        }
        piece.rows = n;
        if (!fits(piece.padRows + from[n])) {
            tooLarge = true;
            return;
        }
        rows += piece.padRows + n;
        bytes += piece.padRows + from[n];
        pieces.push_back(std::move(piece));
    }
    bool allCompact() const {
        return std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.compact; });
    }
    // Members taken in the compact form give their streams when not all were.
    void streamsForAll() {
        if (allCompact()) return;
        for (Piece& piece : pieces)
            if (piece.compact) {
                piece.bytes = piece.column->utf8Bytes();
                piece.offsets = piece.column->utf8Offsets();
                piece.compact = false;
            }
    }
};

// Work over a long run in pieces on every processor; short runs stay here.
template <class Work>
void inChunks(int64_t count, Work&& work) {
    QXRunChunks(count, QXChunkCountFor(count, int64_t(1) << 18),
                [&](int64_t begin, int64_t end, int) { work(begin, end); });
}

// The combined texts as the members' streams, joined when first read.
std::shared_ptr<const KRJoinedTexts> joinedTextsOf(const Record& record) {
    std::vector<KRJoinedTexts::Piece> pieces;
    pieces.reserve(record.pieces.size());
    for (const Piece& piece : record.pieces) pieces.push_back({piece.padRows, piece.bytes, piece.offsets, piece.rows});
    return KRJoinedTexts::of(std::move(pieces));
}

// The numbers and mask of a combined column from its members' own; a
// member without them leaves NaN and 0 (`missing` tells).
std::pair<Numbers, Bytes> joinedNumbers(const Record& record,
                                        const std::function<std::optional<std::pair<Numbers, Bytes>>(AmbrelColumn&)>& of,
                                        bool* missing) {
    Numbers numbers = krcol::makeNumbers(record.rows);
    Bytes mask = krcol::makeBytes(record.rows);
    double* v = numbers->mutableDoublePointer();
    char* m = mask->mutableCharPointer();
    int64_t row = 0;
    for (const Piece& piece : record.pieces) {
        auto own = of(*piece.column);
        // Arrays shorter than the member's rows are not trusted either.
        if (own && (krcol::lengthOf(own->first) < piece.rows || krcol::lengthOf(own->second) < piece.rows))
            own.reset();
        if (!own) *missing = true;
        const double* from = own ? krcol::doubles(own->first) : nullptr;
        const char* valid = own ? krcol::chars(own->second) : nullptr;
        inChunks(piece.padRows + piece.rows, [&, row](int64_t begin, int64_t end) {
            const int64_t first = std::clamp(piece.padRows, begin, end);
            std::fill(v + row + begin, v + row + first, kNaN);
            std::memset(m + row + begin, 0, size_t(first - begin));
            if (first == end) return;
            const int64_t pad = piece.padRows;
            if (from) {
                std::memcpy(v + row + first, from + (first - pad), size_t(end - first) * sizeof(double));
                std::memcpy(m + row + first, valid + (first - pad), size_t(end - first));
            } else {
                std::fill(v + row + first, v + row + end, kNaN);
                std::memset(m + row + first, 0, size_t(end - first));
            }
        });
        row += piece.padRows + piece.rows;
    }
    return {numbers, mask};
}

// What reading a date column's texts depends on: its settings, without the
// ones of every column (width, lock, note, serial number) and its name.
platform::PropertyList parsingSettings(AmbrelColumn& column) {
    platform::PropertyList p = column.propertyListDescription(nullptr);
    for (const char* key : {"Serial Number of Column", "Open", "Locked", "Width", "Comment Note", "Name"}) p.remove(key);
    return p;
}

// A text column whose members are all held as distinct texts and indexes
// is made in that form too, row by row through their indexes.
DataDocumentTable::ColumnPtr compactTextColumnOf(const Record& record, KRDocumentLink* document) {
    std::vector<KRDataColumnString::CompactRun> runs;
    for (const Piece& piece : record.pieces)
        runs.push_back({piece.padRows, &piece.unique, krcol::ints(piece.index), piece.rows});
    return KRDataColumnString::createCompactFromRunsForDocument(runs, document);
}

DataDocumentTable::ColumnPtr columnOf(const Record& record, KRDocumentLink* document) {
    if (record.type == "String" && record.allCompact() && !record.pieces.empty())
        if (DataDocumentTable::ColumnPtr column = compactTextColumnOf(record, document)) {
            column->setFromPropertyList(record.settings);
            return column;
        }
    const std::shared_ptr<const KRJoinedTexts> texts = joinedTextsOf(record);
    if (!texts) return nullptr;
    if (record.type == "Date") {
        // Members that read their dates as the combined column does hand over their times.
        const platform::PropertyList wanted = parsingSettings(*record.pieces.front().column);
        bool missing = false;
        auto [numbers, mask] = joinedNumbers(record, [&](AmbrelColumn& c) -> std::optional<std::pair<Numbers, Bytes>> {
            auto* date = dynamic_cast<KRDataColumnDate*>(&c);
            if (!date || parsingSettings(c) != wanted) return std::nullopt;
            return std::pair{date->numberVersion(), date->whichAreIncluded()};
        }, &missing);
        // Without every member's times the dates are parsed from the texts.
        return KRDataColumnDate::createWithJoinedTextsForDocument(texts, missing ? nullptr : numbers,
                                                                  missing ? nullptr : mask, document, &record.settings);
    }
    DataDocumentTable::ColumnPtr column;
    if (record.type == "String") {
        column = KRDataColumnString::createWithJoinedTextsForDocument(texts, document);
    } else {
        // Cells of members without numbers of their own (formulas) are read here.
        bool missing = false;
        auto [numbers, plain] = joinedNumbers(record, [](AmbrelColumn& c) -> std::optional<std::pair<Numbers, Bytes>> {
            auto* number = dynamic_cast<KRDataColumnSpecified*>(&c);
            auto read = number ? number->numbersReadFromTexts() : std::nullopt;
            if (!read) return std::nullopt;
            return std::pair{read->numbers, read->valid};
        }, &missing);
        auto number = KRDataColumnSpecified::createEmptyFor(document);
        number->replaceDataWithJoinedTextsAndNumbers(texts, numbers, plain);
        column = number;
    }
    if (column) column->setFromPropertyList(record.settings);
    return column;
}

// The "Name" column: each subgroup's name on its rows, kept as the list of
// distinct names and one index per row (an empty name is an empty cell).
DataDocumentTable::ColumnPtr nameColumnOf(const std::vector<std::pair<std::string, int64_t>>& names, int64_t total,
                                          KRDocumentLink* document) {
    Strings unique;
    Offsets index = krcol::makeOffsets(total);
    int32_t* ix = index->mutableIntPointer();
    int64_t row = 0;
    for (const auto& [name, height] : names) {
        int32_t k = -1;
        if (!name.empty()) {
            auto found = std::find(unique.begin(), unique.end(), name);
            k = int32_t(found - unique.begin());
            if (found == unique.end()) unique.push_back(name);
        }
        inChunks(height, [ix, row, k](int64_t begin, int64_t end) { std::fill(ix + row + begin, ix + row + end, k); });
        row += height;
    }
    // The index is handed over as it is, not copied.
    return KRDataColumnString::createFromListReferencesForDocument(unique, index, document);
}

}  // namespace

bool KRColumnGroupMenus::contentIsGroupsWithSameStructure() {
    return sameStructureSubgroups(table_, group_).has_value();
}

bool KRColumnGroupMenus::appendSubgroups() {
    if (readOnly()) return false;
    std::optional<std::vector<Subgroup>> subgroups = sameStructureSubgroups(table_, group_);
    if (!subgroups) return false;
    KRDocumentLink* document = table_.document();
    std::vector<Record> records;
    for (AmbrelColumn* c : subgroups->front().columns) {
        Record& record = records.emplace_back();
        record.name = c->name().value_or(std::string());
        record.type = c->type();
        record.settings = c->propertyListDescription(nullptr);
    }
    std::vector<std::pair<std::string, int64_t>> names;
    int64_t total = 0;
    for (const Subgroup& sub : *subgroups) {
        for (size_t k = 0; k < sub.columns.size(); ++k) records[k].append(*sub.columns[k], total);
        const int64_t height = heightOf(sub);
        total += height;
        names.emplace_back(sub.start->name().value_or(std::string()), height);
    }
    for (Record& record : records) record.streamsForAll();
    for (const Record& record : records)
        if (record.tooLarge) {
            VQMessageCenter::addMessage("The combined column \"" + record.name + "\" would hold more than 2 GB of text");
            return false;
        }

    std::vector<DataDocumentTable::ColumnPtr> made;
    auto start = KRDataColumnCollapserOpen::createEmptyFor(document);
    const std::string name = group_.name().value_or(std::string());
    start->setName(name.empty() ? "Combined" : name + " combined");
    made.push_back(start);
    auto nameColumn = nameColumnOf(names, total, document);
    nameColumn->setName("Name");
    made.push_back(nameColumn);
    for (const Record& record : records)
        if (auto column = columnOf(record, document)) made.push_back(column);
    made.push_back(KRDataColumnCollapserClose::createEmptyFor(document));

    AmbrelColumn* end = table_.endOfGroup(&group_);
    if (!end) return false;
    table_.endEditing();
    group_.startingAnUndoStream();
    table_.insertColumObjectsAtIndex(made, table_.indexOfColumn(end) + 1);
    table_.setActionName("Append subgroups");
    group_.endingAnUndoStream();
    return true;
}

bool KRColumnGroupMenus::insertScaledGroup(const std::string& title, AmbrelColumn* divisor) {
    if (readOnly()) return false;
    KRDocumentLink* document = table_.document();
    std::vector<DataDocumentTable::ColumnPtr> made;
    auto start = KRDataColumnCollapserOpen::createEmptyFor(document);
    start->setName(title);
    made.push_back(start);
    const std::string by = divisor ? DataDocumentTable::makeSafeForExpression(divisor->name().value_or("")) : "";
    for (AmbrelColumn* c : scalableColumns()) {
        if (c == divisor) continue;
        const std::string name = c->name().value_or(std::string());
        auto column = KRDataColumnExpression::createEmptyFor(document);
        column->setName(name);
        const std::string safe = DataDocumentTable::makeSafeForExpression(name);
        column->setExpressionStringDuringCreation(
            divisor ? safe + "/" + by
                    : "(" + safe + "-" + DataDocumentTable::makeSafeForExpression(name + ".min") + ")/" +
                          DataDocumentTable::makeSafeForExpression(name + ".range"));
        made.push_back(column);
    }
    made.push_back(KRDataColumnCollapserClose::createEmptyFor(document));
    AmbrelColumn* end = table_.endOfGroup(&group_);
    if (!end) {
        VQMessageCenter::addMessage(VQMessageCenter::Text());
        return false;
    }
    table_.endEditing();
    group_.startingAnUndoStream();
    table_.insertColumObjectsAtIndex(made, table_.indexOfColumn(end));
    table_.setActionName(title);
    group_.endingAnUndoStream();
    return true;
}

bool KRColumnGroupMenus::normalizeColumns() { return insertScaledGroup("Normalize", nullptr); }

bool KRColumnGroupMenus::scaleWithColumn(AmbrelColumn* divisor) {
    if (!divisor) return false;
    return insertScaledGroup("Scaled with " + divisor->name().value_or(std::string()), divisor);
}
