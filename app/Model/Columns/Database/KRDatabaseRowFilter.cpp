/*
 * Translates the filter lines of a table group into numbered request arguments. For each line the
 * column's database type decides between text, date and number, the typed expressions are
 * evaluated, and operator, column and operands are written under a common prefix. Tables named by
 * joined columns are gathered on the way and described after the lines, with their primary keys. A
 * line counts only once it has been written completely.
 */
#include "app/Model/Columns/Database/KRDatabaseRowFilter.h"

#include <cmath>
#include <ctime>

#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// Text operators by "Text Option"; number and date operators by "Number
// Option" (dates append "D").
const char* const kTextOperators[] = {"=S", "!=S", "Like", "NotLike"};
const char* const kNumberOperators[] = {"=", "!=", "<", ">", "<=", ">=", "in", "notin"};

// An expression that gives no number, or an infinite or undefined one, yields none, so its line is
// dropped.
std::optional<double> evaluatedNumber(const std::string& text) {
    const VQExprValue value = VQExpression::evaluateNumberFromString(text);
    if (!value.isNumber() || !std::isfinite(value.doubleValue())) return std::nullopt;
    return value.doubleValue();
}

// Two values: for numbers the text split at "," into two expressions, for
// dates one list expression of two finite values.
std::optional<std::pair<double, double>> evaluatedRange(const std::string& text, bool dates) {
    if (dates) {
        auto numbers = KRNumbersOfValue(VQExpression::evaluateArrayOfNumbersFromString(text));
        if (!numbers || numbers->size() != 2 || !std::isfinite((*numbers)[0]) || !std::isfinite((*numbers)[1]))
            return std::nullopt;
        return std::pair{(*numbers)[0], (*numbers)[1]};
    }
    const size_t comma = text.find(',');
    // Exactly one comma is accepted: "1,5" gives 1 and 5, while "1,2,3" gives none. A comma inside
    // an expression counts as well.
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return std::nullopt;
    auto low = evaluatedNumber(text.substr(0, comma));
    auto high = evaluatedNumber(text.substr(comma + 1));
    if (!low || !high) return std::nullopt;
    return std::pair{*low, *high};
}

}  // namespace

std::string KRDatabaseRowFilter::numberText(double value) {
    return VQNumberFormatter::createWithSignificantDigits(15)->convertNumber(value);
}

std::string KRDatabaseRowFilter::dateText(double seconds) {
    // Rounding down keeps the milliseconds positive before 1970 too: -0.25 becomes -1 and 750,
    // written as 1969-12-31 23:59:59.750.
    double whole = std::floor(seconds);
    int milliseconds = static_cast<int>(std::lround((seconds - whole) * 1000));
    // Rounding can reach a full second: 1.9996 gives 1 and 1000, which is carried over to 2 and 0,
    // as the field holds three digits.
    if (milliseconds == 1000) {
        whole += 1;
        milliseconds = 0;
    }
    const std::time_t t = static_cast<std::time_t>(whole);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milliseconds);
    return text;
}

bool KRDatabaseRowFilter::appendLine(const KRDatabaseFilterLine& line, const KRDatabaseTableList& tables,
                                     const std::string& table, int number, KRDatabaseLinkArguments& arguments,
                                     std::set<std::string>& joinTables) {
    if (line.column.empty() || line.column == " ") return false;
    const auto type = tables.columnType(table, line.column);
    if (!type) return false;
    const std::string kind = KRDataBaseManager::typeFromColumnType(type);
    const std::string m = "m" + std::to_string(number);
    // Collected apart from the caller's list, so that a line failing halfway leaves nothing behind
    // in it.
    KRDatabaseLinkArguments args;
    if (kind == "Text") {
        // The stored options count from 1 and the operator table from 0; the range check keeps a
        // bad stored value from reading outside the table.
        if (line.textMatch.empty() || line.textOption < 1 || line.textOption > 4) return false;
        args = {{m, kTextOperators[line.textOption - 1]}, {m + "c", line.column}, {m + "a", line.textMatch}};
    } else {
        // Every kind other than "Text" and "Date" is handled as a number.
        const bool dates = kind == "Date";
        if (line.numberOption < 1 || line.numberOption > 8) return false;
        args = {{m, std::string(kNumberOperators[line.numberOption - 1]) + (dates ? "D" : "")}, {m + "c", line.column}};
        auto write = [&](double v) { return dates ? dateText(v) : numberText(v); };
        if (line.numberOption <= 6) {
            auto value = evaluatedNumber(line.numberValue);
            if (!value) return false;
            args.emplace_back(m + "a", write(*value));
        } else {
            // Options 7 and 8 take two operands, written as a1 and a2 in the order they were
            // typed.
            auto range = evaluatedRange(line.numberRange, dates);
            if (!range) return false;
            args.emplace_back(m + "a1", write(range->first));
            args.emplace_back(m + "a2", write(range->second));
        }
    }
    arguments.insert(arguments.end(), args.begin(), args.end());
    // Reached only by a line that was written, so a dropped line causes no join.
    if (const size_t dot = line.column.find('.'); dot != std::string::npos)
        joinTables.insert(line.column.substr(0, dot));
    return true;
}

KRDatabaseMaskInformation KRDatabaseRowFilter::maskInformation(const std::vector<KRDatabaseFilterLine>& lines,
                                                               const KRDatabaseTableList& tables,
                                                               const std::string& table) {
    KRDatabaseMaskInformation mask;
    std::set<std::string> joinTables;
    int count = 0;
    // The number advances only for written lines, which keeps the prefixes m0, m1 and so on
    // without gaps, matching "mcount".
    for (const auto& line : lines)
        if (appendLine(line, tables, table, count, mask.arguments, joinTables)) ++count;
    // Present even without any line, then as "0".
    mask.arguments.emplace_back("mcount", std::to_string(count));
    if (!joinTables.empty()) {
        int joined = 0;
        // The set holds a table once however many lines use it, and gives the tables in sorted
        // order.
        for (const auto& other : joinTables) {
            const auto key = tables.primaryKeyForTable(other);
            // A table without a known primary key is left out and takes no number, so "Jc" equals
            // the pairs written and can be "0".
            if (!key) continue;
            const std::string k = std::to_string(joined++);
            mask.arguments.emplace_back("mJ" + k, other);
            mask.arguments.emplace_back("mJp" + k, *key);
        }
        mask.arguments.emplace_back("Jc", std::to_string(joined));
    }
    return mask;
}
