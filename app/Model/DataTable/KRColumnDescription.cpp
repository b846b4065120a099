/*
 * Answers what a column description holds and converts it between forms. content() picks the one
 * form that counts when several are set, and both rowTexts() and packedCells() branch on it;
 * packedCells() goes through rowTexts() when the cells are a list of texts or distinct texts with
 * references. The second half reads and writes the property-list form, recursing for the members
 * of a group. The const methods leave the description unchanged and complete missing texts on
 * copies.
 */
#include "app/Model/DataTable/KRColumnDescription.h"

#include <cstring>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

using PL = platform::PropertyList;

// Presence decides, not size: an empty list in `strings` or a zero-length `binary` container still
// counts as content. A description with both numbers and texts is read as numbers and its texts
// are ignored.
KRColumnDescription::Content KRColumnDescription::content() const {
    if (binary) return Content::Binary;
    if (strings) return Content::Strings;
    // Packed cells: texts, or numbers with their decimals that stand for them.
    if (utf8.bytes || utf8.decimals) return Content::UTF8;
    return Content::None;
}

int64_t KRColumnDescription::maskLength() const { return krcol::lengthOf(mask); }

// A mask with any bytes comes back at its own length, so `rows` matters only for a missing or
// empty one: a mask of 3 bytes stays 3 bytes long even when 5 rows are asked for.
KRColumnDescription::Bytes KRColumnDescription::maskOrAllOf(int64_t rows) const {
    if (krcol::lengthOf(mask) > 0) return mask;
    return krcol::makeMask(rows, 1);
}

std::optional<KRColumnDescription::Strings> KRColumnDescription::rowTexts() const {
    switch (content()) {
        case Content::None:
            return std::nullopt;
        case Content::Strings:
            return *strings;
        case Content::Binary: {
            // The mask is used only when it has exactly one byte per number. With 5 numbers and a
            // mask of 4 bytes the conversion gets a null mask instead.
            const VQCharacterArrayContainer* m = krcol::lengthOf(mask) == binary->length() ? mask.get() : nullptr;
            return AmbrelColumn::computeStringsFromUTF8(AmbrelColumn::utf8BytesFromDoubleArrayMask(binary.get(), m).get());
        }
        case Content::UTF8:
            break;
    }
    // Content is UTF8 without bytes only when the cells carry decimals. The texts are made in a
    // copy, so the description keeps just its decimals.
    if (!utf8.bytes) {
        KRImportedCells cells = utf8;
        if (!KRImportedCellsWithTexts(cells)) return std::nullopt;
        return AmbrelColumn::computeStringsFromUTF8Starts(cells.bytes.get(), cells.offsets.get());
    }
    // Here the stream holds distinct texts, and the row count is the length of `references`: texts
    // "a" and "b" with references 0, 1, 0 give the rows "a", "b", "a".
    if (references) {
        Strings distinct = AmbrelColumn::computeStringsFromUTF8(utf8.bytes.get());
        return AmbrelColumn::computeStringListFromListReferencesHowMany(distinct, references.get(), references->length());
    }
    // The columns' own reading mends offsets that do not fit.
    if (utf8.offsets && AmbrelColumn::offsetsFitStream(utf8.bytes.get(), utf8.offsets.get()))
        return AmbrelColumn::computeStringsFromUTF8Starts(utf8.bytes.get(), utf8.offsets.get());
    // Reached without offsets or with offsets that do not fit the stream; the texts are then split
    // from the bytes alone.
    return AmbrelColumn::computeStringsFromUTF8(utf8.bytes.get());
}

std::optional<KRImportedCells> KRColumnDescription::packedCells() const {
    KRImportedCells cells;
    switch (content()) {
        case Content::None:
            return std::nullopt;
        case Content::UTF8:
            // Cells packed one per row are passed on as they are, with any decimals they carry.
            // With references the stream is not in rows, so the case falls through to be expanded
            // by rowTexts().
            if (!references) return utf8;
            [[fallthrough]];
        case Content::Strings: {
            Strings texts = *rowTexts();
            // Rows a mask of as many rows leaves out stay empty.
            if (content() == Content::Strings && mask && krcol::lengthOf(mask) == int64_t(texts.size())) {
                const char* m = mask->constCharPointer();
                // Only a mask byte of exactly 1 keeps a text. Others are cleared rather than
                // removed so that the row numbers hold: "a", "b", "c" under 1, 0, 1 become "a",
                // "", "c".
                for (size_t r = 0; r < texts.size(); ++r)
                    if (m[r] != 1) texts[r].clear();
            }
            cells.bytes = AmbrelColumn::utf8BytesFromStringList(texts);
            break;
        }
        case Content::Binary: {
            const VQCharacterArrayContainer* m = krcol::lengthOf(mask) == binary->length() ? mask.get() : nullptr;
            cells.bytes = AmbrelColumn::utf8BytesFromDoubleArrayMask(binary.get(), m);
            break;
        }
    }
    // The offsets are computed from the stream just built, which is why they can be marked as
    // checked.
    cells.offsets = AmbrelColumn::computeOffsetsFromUTF8Stream(cells.bytes);
    cells.offsetsChecked = true;
    return cells;
}

// ---- the property-list form ------------------------------------------------------------------

namespace {

// Gives null for a missing key or a value that is no dictionary, so a misfit entry leaves its
// field unset instead of rejecting the whole description.
template <class C>
std::shared_ptr<C> containerOf(const PL* value) {
    if (!value || !value->isDictionary()) return nullptr;
    return C::convertFromRawFormat(*value);
}

}  // namespace

std::optional<KRColumnDescription> KRColumnDescription::fromPropertyList(const PL& list) {
    if (!list.isDictionary()) return std::nullopt;
    KRColumnDescription d;
    if (const PL* v = list.get("Name"); v && v->isString()) d.name = v->asString();
    if (const PL* v = list.get("Type"); v && v->isString()) d.type = v->asString();
    if (const PL* v = list.get("Settings"); v && v->isDictionary()) d.settings = *v;
    d.mask = containerOf<VQCharacterArrayContainer>(list.get("Mask"));
    d.binary = containerOf<VQDoubleArrayContainer>(list.get("Binary"));
    if (const PL* v = list.get("Strings"); v && v->isArray()) {
        d.strings.emplace();
        d.strings->reserve(v->size());
        // An entry that is no string becomes an empty text, because dropping it would shift all
        // later rows up by one.
        for (const PL& s : v->asArray()) d.strings->push_back(s.isString() ? s.asString() : std::string());
    }
    d.utf8.bytes = containerOf<VQCharacterArrayContainer>(list.get("UTF8"));
    d.utf8.offsets = containerOf<VQIntArrayContainer>(list.get("UTF8Offsets"));
    d.references = containerOf<VQIntArrayContainer>(list.get("References"));
    if (const PL* v = list.get("Columns"); v && v->isArray())
        for (const PL& c : v->asArray())
            if (auto member = fromPropertyList(c)) d.columns.push_back(std::move(*member));
    return d;
}

PL KRColumnDescription::toPropertyList() const {
    PL d = PL::dictionary();
    // An unset name writes no key while an empty one is written as an empty string, so the two
    // stay distinct when read back.
    if (name) d.set("Name", PL::string(*name));
    if (!type.empty()) d.set("Type", PL::string(type));
    if (settings) d.set("Settings", *settings);
    if (mask) d.set("Mask", mask->convertToRawFormat());
    if (binary) d.set("Binary", binary->convertToRawFormat());
    if (strings) {
        PL::Array texts;
        texts.reserve(strings->size());
        for (const auto& s : *strings) texts.push_back(PL::string(s));
        d.set("Strings", PL::array(std::move(texts)));
    }
    // The property list has no key for decimals, so cells that hold only those get their texts in
    // this copy before writing. Reading the list back gives texts, not the decimals.
    KRImportedCells cells = utf8;
    KRImportedCellsWithTexts(cells);
    if (cells.bytes) d.set("UTF8", cells.bytes->convertToRawFormat());
    if (cells.offsets) d.set("UTF8Offsets", cells.offsets->convertToRawFormat());
    if (references) d.set("References", references->convertToRawFormat());
    if (!columns.empty()) {
        PL::Array members;
        for (const auto& c : columns) members.push_back(c.toPropertyList());
        d.set("Columns", PL::array(std::move(members)));
    }
    return d;
}
