/*
 * Decides from the first records of an import whether the very first is a row of titles.
 * KRRecordsAheadAreEnough tells when enough records are at hand, from their count and the sizes
 * KRRecordAheadBytes gives. KRFirstRecordIsTitles then guesses each column's kind from the later
 * records and tests the first one's values against it. Year titles are looked for before that,
 * because each of them reads as a number and would pass for data.
 */
#include "app/Model/DataTable/Import/KRTitleRow.h"

#include <string_view>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/Import/KRNewColumnKind.h"

std::string KRTrimmedValue(const std::string& text) {
    const char* spaces = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

namespace {

// A wide table titles its number columns with years: "1960,1961,1962" over
// rates and counts. Three or more number columns whose first values are
// consecutive years are titles, though each reads as a number.
bool titlesOfYears(const std::vector<std::string>& first, const std::vector<KRColumnKindGuess::Guess>& kinds) {
    int run = 0, previous = 0;
    for (size_t i = 0; i < first.size() && i < kinds.size(); ++i) {
        // Columns that are not numbers are passed over without ending the run, so
        // "Country,1960,1961,1962" still counts to 3.
        if (kinds[i].kind != KRColumnKindGuess::Kind::Number || kinds[i].looked == 0) continue;
        const std::string value = KRTrimmedValue(first[i]);
        int year = 0;
        const bool isYear = value.size() == 4 && KRColumnKindGuess::isPlainNumber(value) &&
                            value.find_first_not_of("0123456789") == std::string::npos &&
                            (year = std::stoi(value)) >= 1000 && year <= 2999;
        // 1960, 1962, 1963 give runs of 1, 1 and 2: a gap starts a new run, and a value that is no
        // year sets it back to 0.
        run = isYear && run > 0 && year == previous + 1 ? run + 1 : isYear ? 1 : 0;
        previous = year;
        if (run >= 3) return true;
    }
    return false;
}

}  // namespace

size_t KRRecordAheadBytes(const std::vector<std::string>& values) {
    size_t bytes = 0;
    for (const auto& v : values) bytes += v.size() + sizeof(std::string);
    return bytes;
}

bool KRRecordsAheadAreEnough(size_t records, size_t bytes) {
    // Past 1 MiB, 20 records are enough, which limits how much text very wide records pile up.
    return records >= 200 || (bytes > (size_t(1) << 20) && records >= 20);
}

bool KRIsCommentOrBlankRecord(const std::vector<std::string>& values) {
    for (const auto& v : values) {
        const std::string t = KRTrimmedValue(v);
        if (!t.empty()) return t.front() == '#' && &v == &values.front();
    }
    return true;
}

bool KRFirstRecordIsTitles(size_t count, const std::function<const std::vector<std::string>&(size_t)>& record,
                           const std::function<AmbrelColumn*(size_t)>& target) {
    if (count == 0) return false;
    // `first` is kept while later records are asked for, and the cells are views into them, so
    // record(r) must return references that stay valid throughout.
    const auto& first = record(0);
    std::vector<KRColumnKindGuess::Guess> after(first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        std::vector<std::string_view> cells;
        for (size_t r = 1; r < count; ++r)
            if (i < record(r).size()) cells.push_back(record(r)[i]);
        // A column with no cells below the first record is taken as text.
        after[i] = cells.empty() ? KRColumnKindGuess::Guess{KRColumnKindGuess::Kind::Text} : KRColumnKindGuess::fromCells(cells);
    }
    if (titlesOfYears(first, after)) return true;
    bool data = false, words = false;
    for (size_t i = 0; i < first.size(); ++i) {
        AmbrelColumn* column = target(i);
        const std::string value = KRTrimmedValue(first[i]);
        if (KRColumnKindGuess::isMissingMarker(value)) continue;
        const bool readsAsData = KRColumnKindGuess::isPlainNumber(value) ||
                                 KRColumnKindGuess::dateFormOf(value) != KRColumnKindGuess::DateForm::None;
        if (column && column->isStringColumn()) {
            if (count < 2) continue;  // a line alone is the target's value
            column = nullptr;
        }
        // A date target may take another format after the import: a date in a common form is data too.
        if (const auto understood = column ? column->understandsImportedText(value) : std::nullopt) {
            if (!*understood && !readsAsData) return true;
            data = true;
            continue;
        }
        if (after[i].kind == KRColumnKindGuess::Kind::Text) {
            (readsAsData ? data : words) = true;
            continue;
        }
        // "Age" over 31 and 42 is found to be a title here, whatever the columns after it hold.
        if (!KRColumnKindGuess::readsAs(after[i], value)) return true;
        data = true;
    }
    // Over text columns "Name,City" is a title row and "Name,12" is not, since one value that
    // reads as data outweighs the words.
    return words && !data;
}
