// The cache of the lines that take part, and the mapping of a column's numbers.
#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "app/InputControllers/KRIntervalMappingTable.h"
#include "app/InputControllers/KRMappingTexts.h"
#include "app/InputControllers/KRTextInputController.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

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
    std::vector<int32_t> index(static_cast<size_t>(rows), -1);
    // The column's numbers and inclusion flags read in place when it has
    // them; row by row otherwise. Each row is tested against every interval
    // in list order: where intervals overlap, the last line decides.
    const KRColumnNumbers numbers = column.numbersView(rows);
    const KRColumnFlags included = column.includedView(rows);
    const bool inPlace = numbers && included && numbers.size() >= rows && included.size() >= rows;
    const size_t lines = c.starts.size();
    for (int64_t i = 0; i < rows; ++i) {
        double v = 0;
        if (inPlace) {
            if (!included[i]) continue;
            v = numbers[i];
        } else {
            const std::optional<double> value = column.valueAtRow(i);
            if (!value) continue;
            v = *value;
        }
        // An included row (one with a value, NaN too) starts at the missing text.
        int32_t at = c.missingIndex;
        for (size_t k = 0; k < lines; ++k)
            if (KRIntervalMappingTableSingleLine::valueLiesIn(v, c.starts[k], c.ends[k], c.types[k]))
                at = c.indexInString[k];
        index[size_t(i)] = at;
    }
    // Only the texts some row uses are listed; the indices count within that list.
    std::vector<int32_t> renumber(c.uniqueStrings.size(), -1);
    for (int32_t at : index)
        if (at >= 0) renumber[size_t(at)] = 0;
    KRIntervalMapping result;
    for (size_t k = 0; k < renumber.size(); ++k)
        if (renumber[k] == 0) {
            renumber[k] = int32_t(result.uniqueStrings.size());
            result.uniqueStrings.push_back(c.uniqueStrings[k]);
        }
    result.indices = VQIntArrayContainer::createArrayOfLength(rows);
    int32_t* out = result.indices->mutableIntPointer();
    for (int64_t i = 0; i < rows; ++i) out[i] = index[size_t(i)] < 0 ? -1 : renumber[size_t(index[size_t(i)])];
    return result;
}
