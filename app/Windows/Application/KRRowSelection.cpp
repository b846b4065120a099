/*
 * Splits the typed text at commas, trims the parts and hands those that aren't empty to a
 * Gatherer, which chooses a form by their colons and dashes. Numbers are evaluated as expressions
 * that know "end" and "last". Entries add zero-based indices, or a message when they can't be
 * read, to one shared result. finish then puts the indices in order, so "5,1-3,2" gives 0, 1, 2, 4
 * in a table of five or more rows.
 */
#include "app/Windows/Application/KRRowSelection.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator is a part too, so "5" gives one part and "1:" gives two,
    // the second empty.
    parts.push_back(text.substr(start));
    return parts;
}

// A finite value, or none.
std::optional<double> number(const VQExprValue& value) {
    // A NaN would get past tests such as "less than 1" and reach the integer casts, where the
    // result is undefined.
    if (!value.isNumber() || !std::isfinite(value.doubleValue())) return std::nullopt;
    return value.doubleValue();
}

class Gatherer {
public:
    // A negative maximum counts as 0; nothing can be selected then, since the lowest row is 1.
    Gatherer(int64_t maximum) : maximum_(std::max<int64_t>(maximum, 0)) {
        names_["end"] = static_cast<double>(maximum_);
        names_["last"] = static_cast<double>(maximum_);
    }

    void entry(const std::string& text) {
        const std::vector<std::string> colon = split(text, ':');
        // Colons decide before dashes, so the dash in "10:-2:1" stays a minus sign.
        if (colon.size() == 1 && text.find('-') == std::string::npos) return single(text);
        if (colon.size() == 1) return dashRange(text);
        if (colon.size() == 2) return range(text, colon[0], colon[1]);
        if (colon.size() == 3) return stride(text, colon);
        fail(text, ": Could not understand this as a range.  Can use start:end or start:stride:end");
    }

    KRRowSelection finish() {
        // unique removes only neighbouring duplicates, so the sort has to come first. The result
        // is moved out below, so finish is for one call.
        std::sort(result_.rows.begin(), result_.rows.end());
        result_.rows.erase(std::unique(result_.rows.begin(), result_.rows.end()), result_.rows.end());
        return std::move(result_);
    }

private:
    std::optional<double> withNames(const std::string& text) const {
        return number(VQExpression::evaluateNumberFromStringWithArguments(text, names_));
    }
    void fail(const std::string& entry, const char* why) { result_.messages.push_back(entry + why); }

    // Rows first..last (numbers from 1), cut to the rows shown.
    void span(double first, double last) {
        const double low = std::max(first, 1.0);
        const double high = std::min(last, static_cast<double>(maximum_));
        // Rows past the end drop out without a message: with 10 rows, "50" gives low 50 and high
        // 10.
        if (low > high) return;
        for (auto row = static_cast<int64_t>(low); row <= static_cast<int64_t>(high); ++row)
            result_.rows.push_back(row - 1);
    }

    void single(const std::string& text) {
        const std::optional<double> value = withNames(text);
        if (!value) return fail(text, ": Could not understand this as a single number");
        // Fractions are cut before the test, so "2.7" means row 2 and "0.5" is refused.
        if (std::trunc(*value) < 1) return fail(text, ": Has to be a number greater than 0");
        span(std::trunc(*value), std::trunc(*value));
    }

    void dashRange(const std::string& text) {
        const std::vector<std::string> parts = split(text, '-');
        if (parts.size() != 2) return fail(text, ": Could not understand this as a range.  Can just use start-end");
        range(text, parts[0], parts[1]);
    }

    void range(const std::string& text, const std::string& from, const std::string& to) {
        const std::optional<double> a = withNames(from), b = withNames(to);
        if (!a || !b) return fail(text, ": Could not understand this as a range.");
        const double start = std::trunc(*a), end = std::trunc(*b);
        if (start < 1 || end < 1) return fail(text, ": Both numbers have to be greater than 0.");
        // The order typed doesn't matter: "8-3" selects rows 3 to 8.
        span(std::min(start, end), std::max(start, end));
    }

    void stride(const std::string& text, const std::vector<std::string>& parts) {
        const std::optional<double> a = withNames(parts[0]), b = withNames(parts[2]);
        // The step is evaluated without the names "end" and "last", which only the two ends
        // accept.
        const std::optional<double> s = number(VQExpression::evaluateNumberFromString(parts[1]));
        if (!a || !b || !s) return fail(text, ": Could not understand this as a range.");
        const double start = std::round(*a), end = std::round(*b), step = std::round(*s);
        // A step of 0, or one leading away from the end, selects nothing and leaves no message.
        // Equal ends pass with a step of either sign and give that one row.
        if (step == 0 || (end > start && step < 0) || (end < start && step > 0)) return;
        // Only the steps that land within the rows shown are visited: a start
        // below the first row (or far past the end) selects nothing outside.
        const double low = std::max(std::min(start, end), 1.0);
        const double high = std::min(std::max(start, end), static_cast<double>(maximum_));
        if (low > high) return;
        // With 8 rows, "10:-3:1" has low 1 and high 8, so row starts at 10 - ceil(2 / 3) * 3 = 7
        // and the loop takes 7, 4 and 1. "-3:2:8" starts at -3 + ceil(4 / 2) * 2 = 1 and takes 1,
        // 3, 5 and 7.
        const double size = std::fabs(step);
        // The first step at or after `low` counted from the start, in its direction.
        double row = step > 0 ? start + std::ceil((low - start) / size) * size
                              : start - std::ceil((start - high) / size) * size;
        for (; row >= low && row <= high; row += step) result_.rows.push_back(static_cast<int64_t>(row) - 1);
    }

    int64_t maximum_;
    VQArgumentMap names_;
    KRRowSelection result_;
};

}  // namespace

KRRowSelection KRRowSelection::fromText(const std::string& text, int64_t maximumRowShown) {
    Gatherer gatherer(maximumRowShown);
    for (const std::string& part : split(text, ',')) {
        const std::string entry = trimmed(part);
        if (!entry.empty()) gatherer.entry(entry);
    }
    return gatherer.finish();
}
