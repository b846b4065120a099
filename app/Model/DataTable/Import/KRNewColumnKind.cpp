/*
 * Turns a guess about a column's cells into the description of a new column. Only a date guess
 * needs more work: the cells are sampled and tried against the date column's formats, and the
 * winning format becomes a settings dictionary. If either step yields nothing, the guess falls
 * back to text, so a caller that sees the type "Date" can rely on the settings being present. No
 * state is kept between calls.
 */
#include "app/Model/DataTable/Import/KRNewColumnKind.h"

#include "app/Model/Columns/KRDataColumnDate.h"

namespace {

using PL = platform::PropertyList;

// The format that reads the most of the cells, those that read all first;
// never the expression form nor times of day alone.
std::optional<KRDataColumnDate::FormatEntry> formatReading(const std::vector<std::string>& cells) {
    KRDataColumnDate::Strings sample;
    for (std::string_view c : KRColumnKindGuess::sampleOf(std::vector<std::string_view>(cells.begin(), cells.end())))
        sample.emplace_back(c);
    if (sample.empty()) return std::nullopt;
    std::optional<KRDataColumnDate::FormatEntry> best;
    const auto better = [](const KRDataColumnDate::FormatEntry& a, const KRDataColumnDate::FormatEntry& b) {
        if ((a.info.failed == 0) != (b.info.failed == 0)) return a.info.failed == 0;
        return a.info.worked > b.info.worked;
    };
    for (auto& e : KRDataColumnDate::formatsThatWorkFor(sample, true)) {
        // More than half of the sample must be read: of 10 cells, 5 are too few and 6 are enough.
        if (e.type == "MB" || e.type == "Fixed Day" || e.info.worked * 2 <= int64_t(sample.size())) continue;
        // The comparison is strict, so on a tie the format listed earlier stays.
        if (!best || better(e, *best)) best = std::move(e);
    }
    return best;
}

// A date column's settings for a detected format; none for times of day alone.
std::optional<PL> dateSettings(const KRDataColumnDate::FormatEntry& format) {
    PL settings = PL::dictionary();
    if (format.type == "Full") {
        settings.set("Date Type", PL::integer(1));
        if (format.date) settings.set("Full Format Date", PL::integer(format.date));
        if (format.time) settings.set("Full Format Time", PL::integer(format.time));
    } else if (format.type == "ICU") {
        settings.set("Date Type", PL::integer(2));
        if (!format.icuString.empty()) settings.set("Full Format ICU", PL::string(format.icuString));
    } else if (format.type == "Fixed Year") {
        settings.set("Date Type", PL::integer(3));
        if (format.date) settings.set("Fixed Year Date", PL::integer(format.date));
        if (format.time) settings.set("Fixed Year Time", PL::integer(format.time));
    } else {
        return std::nullopt;
    }
    return settings;
}

}  // namespace

KRNewColumnKind::Decided KRNewColumnKind::forCells(const std::vector<std::string>& cells) {
    return forGuess(KRColumnKindGuess::fromCells(cells), cells);
}

KRNewColumnKind::Decided KRNewColumnKind::forGuess(const KRColumnKindGuess::Guess& guess,
                                                   const std::vector<std::string>& cells) {
    Decided d;
    d.guess = guess;
    using Kind = KRColumnKindGuess::Kind;
    if (guess.kind == Kind::Date) {
        const auto format = formatReading(cells);
        if (auto settings = format ? dateSettings(*format) : std::nullopt) {
            d.description.type = "Date";
            d.description.settings = std::move(settings);
            return d;
        }
        // Only the looked value is carried over from the date guess; the rest becomes that of a
        // plain text guess.
        d.guess = KRColumnKindGuess::Guess{Kind::Text, KRColumnKindGuess::DateForm::None, guess.looked, 0};
    }
    // Tests d.guess and not the parameter, so a date that fell back to text becomes a String as
    // well. For a number the type stays as it was constructed.
    if (d.guess.kind == Kind::Text) d.description.type = "String";
    return d;
}
