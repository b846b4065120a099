// Pasted texts that are not delimited rows: a JSON array of records, and a
// nested list in braces as computer-algebra programs write them.
#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "platform/PropertyList/PropertyListJSON.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t skipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

// A JSON value as a cell text: numbers in their shortest exact form, nested
// arrays and records as compact JSON, null as nothing.
std::string cellText(const platform::PropertyList& value) {
    switch (value.kind()) {
        case platform::PropertyList::Kind::String: return value.asString();
        case platform::PropertyList::Kind::Integer:
            return value.isUnsignedInteger() ? std::to_string(value.asUnsigned()) : std::to_string(value.asInteger());
        case platform::PropertyList::Kind::Real: {
            char buffer[64];
            auto end = std::to_chars(buffer, buffer + sizeof buffer, value.asReal()).ptr;
            return std::string(buffer, end);
        }
        case platform::PropertyList::Kind::Boolean: return value.asBool() ? "true" : "false";
        case platform::PropertyList::Kind::None: return std::string();
        default: return platform::PropertyListJSON::toJSON(value, false);
    }
}

}  // namespace

std::optional<platform::PropertyList> DataDocumentTable::parseJSONTable(const std::string& text) {
    size_t at = skipBlanks(text, 0);
    if (at >= text.size() || text[at] != '[') return std::nullopt;
    at = skipBlanks(text, at + 1);
    if (at >= text.size() || text[at] != '{') return std::nullopt;
    std::optional<platform::PropertyList> parsed = platform::PropertyListJSON::fromJSON(text);
    if (!parsed || !parsed->isArray()) return std::nullopt;
    const platform::PropertyList::Array& records = parsed->asArray();
    // Each key's cells, one per record (empty where a record lacks the key),
    // the keys in the order the records first name them: the first
    // record's order, then each new key where it first appears.
    std::vector<std::pair<std::string, std::vector<const platform::PropertyList*>>> byKey;
    std::unordered_map<std::string, size_t> keyAt;
    for (size_t row = 0; row < records.size(); ++row) {
        if (!records[row].isDictionary()) return std::nullopt;
        for (const auto& [key, value] : records[row].entries()) {
            const auto [at, added] = keyAt.try_emplace(key, byKey.size());
            if (added) byKey.emplace_back(key, std::vector<const platform::PropertyList*>(records.size(), nullptr));
            byKey[at->second].second[row] = &value;
        }
    }
    platform::PropertyList list = platform::PropertyList::array();
    for (auto& [key, cells] : byKey) {
        bool numbers = true;
        platform::PropertyList strings = platform::PropertyList::array();
        for (const platform::PropertyList* cell : cells) {
            if (cell && !cell->isNone() && !cell->isNumber()) numbers = false;
            strings.push(platform::PropertyList::string(cell ? cellText(*cell) : std::string()));
        }
        platform::PropertyList column = platform::PropertyList::dictionary();
        column.set("Name", platform::PropertyList::string(key));
        column.set("Type", platform::PropertyList::string(numbers ? "Number" : "String"));
        column.set("Strings", std::move(strings));
        list.push(std::move(column));
    }
    platform::PropertyList result = platform::PropertyList::dictionary();
    result.set("Column List", std::move(list));
    return result;
}

std::optional<std::vector<std::string>> DataDocumentTable::splitAMathematicaStringIfPossible(const std::string& text) {
    // Only a nested list: its first two opening braces near the start.
    const size_t first = text.find('{');
    if (first == std::string::npos || first >= 30) return std::nullopt;
    const size_t second = text.find('{', first + 1);
    if (second == std::string::npos || second >= 30) return std::nullopt;
    std::vector<std::string> lines;
    int depth = 0;
    std::string current;
    for (size_t i = first; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            ++depth;
            if (depth == 2) {
                current.clear();
                continue;
            }
        } else if (c == '}') {
            if (depth == 2) lines.push_back(current);
            if (--depth <= 0) break;
            if (depth == 1) continue;
        }
        if (depth >= 2 && c != '\n' && c != '\r') current.push_back(c);
    }
    if (lines.empty()) return std::nullopt;
    return lines;
}
