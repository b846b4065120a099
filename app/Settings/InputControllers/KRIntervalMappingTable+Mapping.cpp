// The cache of the lines that take part, and the mapping of a column's numbers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "core/Support/QXParallelChunks.h"
#include "app/Settings/InputControllers/KRMappingTexts.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The real line cut at every end of every line. A line's test compares the
// value with its two ends only, so at each end, and everywhere between two
// neighbouring ends, every line answers the same: each piece is decided
// once by the lines in list order (the last line that holds it wins), and
// a row then needs only a binary search for its piece.
class Pieces {
public:
    template <class Decide>
    Pieces(std::vector<double> ends, Decide decide) : ends_(std::move(ends)) {
        std::erase_if(ends_, [](double e) { return std::isnan(e); });
        std::sort(ends_.begin(), ends_.end());
        ends_.erase(std::unique(ends_.begin(), ends_.end()), ends_.end());
        const size_t n = ends_.size();
        constexpr double inf = std::numeric_limits<double>::infinity();
        for (size_t j = 0; j < n; ++j) atEnd_.push_back(decide(ends_[j]));
        // Below the first end, between neighbours, above the last; any value
        // of a piece decides it (an empty piece is never looked up).
        for (size_t j = 0; j <= n; ++j) {
            const double inside = j == 0 ? (n ? std::nextafter(ends_[0], -inf) : 0) : std::nextafter(ends_[j - 1], inf);
            below_.push_back(decide(inside));
        }
        nan_ = decide(std::numeric_limits<double>::quiet_NaN());
    }
    int32_t find(double v) const {
        if (std::isnan(v)) return nan_;
        const size_t j = lowerBound(v);
        return j < ends_.size() && ends_[j] == v ? atEnd_[j] : below_[j];
    }

private:
    // std::lower_bound without its unpredictable branch: values spread over
    // the pieces send every comparison either way, and a mispredicted jump per
    // step cost more than the whole search.
    size_t lowerBound(double v) const {
        const double* a = ends_.data();
        size_t n = ends_.size();
        if (n == 0) return 0;
        size_t base = 0;
        while (n > 1) {
            const size_t half = n / 2;
            base = a[base + half] < v ? base + half : base;
            n -= half;
        }
        return base + size_t(a[base] < v);
    }

    std::vector<double> ends_;
    std::vector<int32_t> atEnd_, below_;
    int32_t nan_ = -1;
};

}  // namespace

void KRIntervalMappingTable::bringCacheUpToDate() {
    if (cacheUpToDate_ && cache_) return;
    Cache c;
    std::vector<std::string> texts;
    for (const auto& line : allLines()) {
        const VQBoundingRange range = line->valueRange();
        // A line whose interval is not valid takes no part, nor does its text.
        if (!range.couldBeFound) continue;
        c.starts.push_back(range.minR);
        c.ends.push_back(range.maxR);
        c.types.push_back(static_cast<int8_t>(line->typeTag()));
        texts.push_back(line->valueString());
    }
    const std::string missing = missingValue_->stringValue();
    std::vector<std::string> all = texts;
    all.push_back(missing);
    c.uniqueStrings = KRMappingTexts::sortedUnique(std::move(all));
    for (const auto& text : texts) c.indexInString.push_back(KRMappingTexts::positionIn(c.uniqueStrings, text));
    c.missingIndex = KRMappingTexts::positionIn(c.uniqueStrings, missing);
    cache_ = std::move(c);
    cacheUpToDate_ = true;
    ++serialNumber_;
}

int64_t KRIntervalMappingTable::serialNumber() {
    bringCacheUpToDate();
    return serialNumber_;
}

const std::vector<std::string>& KRIntervalMappingTable::cachedStrings() {
    bringCacheUpToDate();
    return cache_->uniqueStrings;
}

std::optional<KRIntervalMapping> KRIntervalMappingTable::applyToColumn(KRColumnLink& column) {
    bringCacheUpToDate();
    if (!cache_) {
        VQMessageCenter::seriousErrorMessage("Should not happen (map)");
        return std::nullopt;
    }
    const Cache& c = *cache_;
    const int64_t rows = std::max<int64_t>(column.howManyEntries(), 0);
    std::vector<double> ends = c.starts;
    ends.insert(ends.end(), c.ends.begin(), c.ends.end());
    // An included row (one with a value, NaN too) starts at the missing
    // text; where intervals overlap, the last line decides.
    const Pieces pieces(std::move(ends), [&c](double v) {
        int32_t at = c.missingIndex;
        for (size_t k = 0; k < c.starts.size(); ++k)
            if (KRIntervalMappingTableSingleLine::valueLiesIn(v, c.starts[k], c.ends[k], c.types[k]))
                at = c.indexInString[k];
        return at;
    });
    KRIntervalMapping result;
    result.indices = VQIntArrayContainer::createArrayOfLength(rows);
    int32_t* out = result.indices->mutableIntPointer();
    const size_t texts = c.uniqueStrings.size();
    // The column's numbers and inclusion flags read in place when it has
    // them, split over the processors; row by row otherwise.
    const KRColumnNumbers numbers = column.numbersView(rows);
    const KRColumnFlags included = column.includedView(rows);
    const bool inPlace = numbers && included && numbers.size() >= rows && included.size() >= rows;
    const int chunks = inPlace ? QXChunkCountFor(rows, int64_t(1) << 16) : 1;
    std::vector<std::vector<char>> usedIn(size_t(chunks), std::vector<char>(texts, 0));
    QXRunChunks(rows, chunks, [&](int64_t begin, int64_t end, int chunk) {
        std::vector<char>& used = usedIn[size_t(chunk)];
        for (int64_t i = begin; i < end; ++i) {
            int32_t at = -1;
            if (inPlace) {
                if (included[i]) at = pieces.find(numbers[i]);
            } else if (const std::optional<double> value = column.valueAtRow(i)) {
                at = pieces.find(*value);
            }
            out[i] = at;
            if (at >= 0) used[size_t(at)] = 1;
        }
    });
    // Only the texts some row uses are listed; the indices count within that list.
    std::vector<int32_t> renumber(texts, -1);
    for (size_t k = 0; k < texts; ++k) {
        bool used = false;
        for (const std::vector<char>& u : usedIn) used = used || u[k];
        if (!used) continue;
        renumber[k] = int32_t(result.uniqueStrings.size());
        result.uniqueStrings.push_back(c.uniqueStrings[k]);
    }
    QXRunChunks(rows, chunks, [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end; ++i)
            if (out[i] >= 0) out[i] = renumber[size_t(out[i])];
    });
    return result;
}

std::vector<std::string> KRIntervalMappingTable::lineProblems() const {
    std::vector<std::string> problems;
    const Lines lines = allLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const VQBoundingRange range = lines[i]->valueRange();
        if (range.couldBeFound) continue;
        problems.push_back("Line " + std::to_string(i + 1) + ": \"" + lines[i]->rangeController().currentString() +
                           "\" is no interval");
    }
    return problems;
}
