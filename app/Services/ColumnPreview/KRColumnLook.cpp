/*
 * Maps the kinds of the selected columns to a template's name and the positions of the columns it
 * takes. The names choose builds and those templateFileNames lists are spelled out separately, so
 * they must be changed together.
 */
#include "app/Services/ColumnPreview/KRColumnLook.h"

#include <algorithm>
#include <filesystem>

namespace {

std::string inFolder(const std::string& name) { return std::string(KRColumnLook::kFolder) + "/" + name + ".ambrl"; }

}  // namespace

KRColumnLook::Choice KRColumnLook::choose(const std::vector<Kind>& kinds) {
    Choice choice;
    if (kinds.empty()) return choice;
    if (kinds.front() == Kind::RowNumber) {
        for (size_t i = 1; i < kinds.size(); ++i)
            if (kinds[i] == Kind::Number) choice.columns.push_back(i);
        const size_t n = choice.columns.size();
        if (n < 1 || n > kMostLines) {
            choice.columns.clear();
            return choice;
        }
        choice.templateName = inFolder("Line " + std::to_string(n));
        return choice;
    }
    const size_t n = kinds.size();
    if (n > 4) return choice;
    const bool text = kinds.front() == Kind::Text;
    static const char* const kText[] = {"Text", "Bars 1", "Bars 2", "Bars 3"};
    static const char* const kOther[] = {"Histogram", "Scatter", "Scatter 3", "Scatter 4"};
    // The column count less one picks the name: a text followed by two numbers has n = 3 and gets
    // "Bars 2".
    choice.templateName = inFolder((text ? kText : kOther)[n - 1]);
    for (size_t i = 0; i < n; ++i) choice.columns.push_back(i);
    return choice;
}

std::vector<std::string> KRColumnLook::templateFileNames() {
    std::vector<std::string> names;
    for (size_t n = 1; n <= kMostLines; ++n) names.push_back("Line " + std::to_string(n) + ".ambrl");
    for (const char* name : {"Text", "Histogram", "Bars 1", "Bars 2", "Bars 3", "Scatter", "Scatter 3", "Scatter 4"})
        names.push_back(std::string(name) + ".ambrl");
    return names;
}
