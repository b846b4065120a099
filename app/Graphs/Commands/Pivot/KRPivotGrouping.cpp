/*
 * Turns one column of a table into a group number for each row and a list of group titles.
 * KRPivotQuantize is the entry point: it checks the mask, creates the map and passes both to the
 * text, date or number grouping, which fill the map with −1 for rows in no group. If a grouping
 * reports an error, the titles are dropped and the map is left out; otherwise the map is stored in
 * the result. Texts are grouped through their unique values: a remap table gives a group per
 * unique text, and rows look theirs up by index. The row loop and the formatting helpers are
 * shared with the other groupings.
 */
#include "app/Graphs/Commands/Pivot/KRPivotGrouping.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>

#include "app/Model/DataTable/MBSortStringColumnSupport.h"
#include "app/Foundation/Utilities/Caches/KRCacheOnDiskIfNeeded.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

// Takes the smallest non-zero difference as the step and requires the others to be whole multiples
// of it, within 0.001. {1, 3, 7} gives 2, while {1, 3, 6} fails because 3 / 2 is not whole.
// Infinity means no common step. The values are expected in ascending order.
double MBUniformStepSize(const double* x, long n) {
    constexpr double kInf = INFINITY;
    if (n < 2) return kInf;
    double step = kInf;
    for (long i = 1; i < n; ++i) {
        const double d = x[i] - x[i - 1];
        if (d < step && d != 0) step = d;
    }
    // Still infinite when all the values are equal, since zero differences are skipped above.
    if (!std::isfinite(step)) return kInf;
    for (long i = 1; i < n; ++i) {
        const double d = x[i] - x[i - 1];
        if (d == 0) continue;
        const double r = d / step;
        // std::round rounds halves away from zero; a NaN quotient passes.
        if (std::fabs(std::round(r) - r) > 0.001) return kInf;
    }
    return step;
}

double MBUniformStepSize(const DoubleArray& x, long n) {
    n = std::min(n, x.Length());
    return MBUniformStepSize(x.Pointer(), n);
}

KRPivotColumnData KRPivotColumnData::of(const KRColumnLink& column, int64_t rowsWanted) {
    KRPivotColumnData data;
    data.name = column.name();
    data.rows = column.howManyEntries();
    // A text column returns early with numbers and included unset. If it offers no view of unique
    // texts, uniqueTexts stays empty and groupTexts ends with the "Nothing" title.
    if (column.isStringColumn()) {
        data.kind = Kind::Text;
        if (std::optional<KRColumnUniqueTexts> texts = column.uniqueTextsView()) {
            data.uniqueTexts = std::move(texts->texts);
            data.textIndex = texts->indices;
        }
        return data;
    }
    data.kind = column.isDateColumn() ? Kind::Date : Kind::Number;
    data.numbers = column.numbersView(rowsWanted);
    data.included = column.includedView(rowsWanted);
    return data;
}

int64_t KRPivotGrouping::groupCount() const {
    const std::vector<std::string>* list = titles();
    return list ? static_cast<int64_t>(list->size()) : 0;
}

// labelStrings takes precedence over display. The pointer refers into this object, so it is valid
// only while the grouping lives and its lists are unchanged.
const std::vector<std::string>* KRPivotGrouping::titles() const {
    if (labelStrings) return &*labelStrings;
    if (display) return &*display;
    return nullptr;
}

std::shared_ptr<VQIntArrayContainer> KRPivotGrouping::map() const {
    if (!mapEntries) return nullptr;
    return std::dynamic_pointer_cast<VQIntArrayContainer>(mapEntries->object());
}

namespace krpivot {

// The work function may run for several ranges at once. Callers therefore write only the map
// entries of their own range and lock whatever they share. With no rows it is not called at all.
void forRows(int64_t n, const std::function<void(int64_t, int64_t)>& work) {
    if (n <= 0) return;
    QXRunChunks(n, QXChunkCountFor(n, int64_t(1) << 18), [&](int64_t begin, int64_t end, int) { work(begin, end); });
}

std::string formatG(double value) {
    char buffer[64];
    // Six significant digits with a locale-independent decimal point: 1234567 becomes
    // "1.23457e+06".
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

std::shared_ptr<VQDoubleArrayContainer> valuesContainer(const std::vector<double>& values) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(static_cast<int64_t>(values.size()));
    std::copy(values.begin(), values.end(), c->mutableDoublePointer());
    return c;
}

namespace {

// The pieces of a comma-separated list, spaces and tabs trimmed, repeats dropped.
std::vector<std::string> specifiedPieces(const std::string& field) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t comma = field.find(',', start);
        std::string piece = field.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t first = piece.find_first_not_of(" \t");
        piece = first == std::string::npos ? std::string() : piece.substr(first, piece.find_last_not_of(" \t") - first + 1);
        // Dropping repeats keeps one title per group. Empty pieces count as well, so "a, b,,a"
        // gives "a", "b" and an empty text, and an empty field gives one empty piece.
        if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) pieces.push_back(std::move(piece));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

// Tag 1: the texts that occur in a row that is not masked out, in natural order.
std::vector<std::string> naturalTitles(const KRPivotColumnData& column, const char* masked, int64_t rows,
                                       std::vector<int32_t>& remap) {
    const std::vector<std::string>& unique = column.uniqueTexts;
    std::vector<int32_t> kept;
    if (masked) {
        // With a mask, the rows have to be scanned to find the texts still in use, so texts that
        // occur only in masked-out rows get no title. Without one, all unique texts are kept and
        // no scan is needed.
        std::vector<char> seen(unique.size(), 0);
        for (int64_t r = 0; r < rows; ++r) {
            const int32_t k = column.textIndex[r];
            if (masked[r] && k >= 0 && static_cast<size_t>(k) < unique.size()) seen[size_t(k)] = 1;
        }
        for (size_t i = 0; i < unique.size(); ++i)
            if (seen[i]) kept.push_back(int32_t(i));
    } else {
        kept.resize(unique.size());
        std::iota(kept.begin(), kept.end(), 0);
    }
    std::sort(kept.begin(), kept.end(), [&unique](int32_t a, int32_t b) {
        return MBSortStringColumnSupport::compareNatural(unique[size_t(a)], unique[size_t(b)]) < 0;
    });
    std::vector<std::string> titles;
    titles.reserve(kept.size());
    for (size_t j = 0; j < kept.size(); ++j) {
        // Links a text's index in the unique list to its place in the sorted titles: {"pear",
        // "apple"} gives titles {"apple", "pear"} and remap {1, 0}.
        remap[size_t(kept[j])] = int32_t(j);
        titles.push_back(unique[size_t(kept[j])]);
    }
    return titles;
}

// Tag 2: titles from a title column, keys from a key column, first row of a key wins.
bool keyTitleTitles(const KRPivotColumnData& column, const KRPivotGroupingOptions& options,
                    std::vector<int32_t>& remap, std::vector<std::string>& titles) {
    const KRColumnLink* key = options.stringKeyColumn;
    if (!key) return false;
    const KRColumnLink* title = options.stringTitleColumn ? options.stringTitleColumn : key;
    const int64_t m = std::min(key->howManyEntries(), title->howManyEntries());
    if (m <= 0) return false;
    std::map<std::string, int32_t> groupOfKey, groupOfTitle;
    for (int64_t r = 0; r < m; ++r) {
        const std::optional<std::string> k = key->stringVersionForRow(r);
        const std::optional<std::string> t = title->stringVersionForRow(r);
        // Rows without a key or a title are passed over before the key is registered, so a later
        // complete row can still supply that key's title.
        if (!k || k->empty() || !t || t->empty() || groupOfKey.count(*k)) continue;
        // Keys with the same title share a group: if both "NY" and "LA" are titled "USA", they get
        // the same number and the title is listed once.
        const auto [it, fresh] = groupOfTitle.emplace(*t, int32_t(titles.size()));
        if (fresh) titles.push_back(*t);
        groupOfKey.emplace(*k, it->second);
    }
    for (size_t i = 0; i < column.uniqueTexts.size(); ++i) {
        const auto it = groupOfKey.find(column.uniqueTexts[i]);
        if (it != groupOfKey.end()) remap[i] = it->second;
    }
    return true;
}

}  // namespace

void groupTexts(const KRPivotColumnData& column, const char* masked, int64_t n, const KRPivotGroupingOptions& options,
                int32_t* map, KRPivotGrouping& result) {
    int64_t rows = n;
    // Continues with the rows that have an index; the final loop gives the rest −1.
    if (column.textIndex.size() < n) {
        VQMessageCenter::seriousErrorMessage("Invalid length");
        rows = column.textIndex.size();
    }
    const std::vector<std::string>& unique = column.uniqueTexts;
    // Starts at −1, so unique texts that no option below assigns stay without a group.
    std::vector<int32_t> remap(unique.size(), -1);
    std::vector<std::string> titles;
    bool grouped = false;
    if (options.stringOption == 1 && !unique.empty()) {
        titles = naturalTitles(column, masked, rows, remap);
        grouped = true;
    } else if (options.stringOption == 2) {
        grouped = keyTitleTitles(column, options, remap, titles);
    } else if (options.stringOption == 3 && !unique.empty()) {
        // The titles are the listed pieces, in their order. A piece that matches no text keeps its
        // title as a group without rows, and matching is exact, including case.
        titles = specifiedPieces(options.stringSpecified);
        for (size_t i = 0; i < unique.size(); ++i) {
            const auto it = std::find(titles.begin(), titles.end(), unique[i]);
            if (it != titles.end()) remap[i] = int32_t(it - titles.begin());
        }
        grouped = true;
    }
    if (!grouped) {
        std::fill(map, map + n, -1);
        result.labelStrings = std::vector<std::string>{"Nothing"};
        return;
    }
    const int32_t* index = column.textIndex.data();
    const int64_t known = static_cast<int64_t>(remap.size());
    forRows(n, [&](int64_t begin, int64_t end) {
        for (int64_t r = begin; r < end; ++r) {
            const int32_t k = r < rows ? index[r] : -1;
            // The index is checked against the size of remap before it is used, so a negative or
            // too large one counts as no group.
            map[r] = (masked && !masked[r]) || k < 0 || k >= known ? -1 : remap[size_t(k)];
        }
    });
    result.labelStrings = std::move(titles);
}

}  // namespace krpivot

std::optional<KRPivotGrouping> KRPivotQuantize(const KRPivotColumnData* column, const VQCharacterArrayContainer* mask,
                                               int64_t n, const KRPivotGroupingOptions& options) {
    n = std::max<int64_t>(n, 0);
    const char* masked = nullptr;
    if (mask) {
        // A mask shorter than n would be read past its end by the row loops, so nothing is grouped
        // and the caller gets no value.
        if (mask->length() < n) {
            VQMessageCenter::seriousErrorMessage("Mask is not long enough");
            return std::nullopt;
        }
        masked = mask->constCharPointer();
    }
    auto mapContainer = VQIntArrayContainer::createArrayOfLength(n);
    int32_t* map = mapContainer->mutableIntPointer();
    KRPivotGrouping result;
    if (!column) {
        krpivot::forRows(n, [&](int64_t begin, int64_t end) {
            // Without a column, the rows that are not masked out share group 0, titled with
            // nothingLabel.
            for (int64_t r = begin; r < end; ++r) map[r] = masked && !masked[r] ? -1 : 0;
        });
        result.labelStrings = std::vector<std::string>{options.nothingLabel};
    } else if (column->kind == KRPivotColumnData::Kind::Text) {
        krpivot::groupTexts(*column, masked, n, options, map, result);
    } else if (column->kind == KRPivotColumnData::Kind::Date) {
        krpivot::groupDates(*column, masked, n, options, map, result);
    } else {
        krpivot::groupNumbers(*column, masked, n, options, map, result);
    }
    // A grouping may stop before it has filled the map, so an error result carries neither map nor
    // titles. groupCount is then 0 and map() returns null.
    if (result.error) {
        result.labelStrings.reset();
        result.display.reset();
        return result;
    }
    result.mapEntries = KRCacheOnDiskIfNeeded::createWithObject(mapContainer);
    return result;
}
