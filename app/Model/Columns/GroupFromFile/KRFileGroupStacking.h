#pragma once
// Stacked copies of a table member over all time steps: the member's entry
// of every step one after the other, each cut or padded to the step's row
// count. Missing rows become masked zeros (numbers, dates) or empty texts.
#include <cstdint>
#include <string>
#include <vector>

class VQDataStorage;

class KRFileGroupStacking {
public:
    // By the member's type name "Number", "Date" or "Text"; another type writes nothing.
    static void combine(const std::string& typeName, const std::vector<std::string>& sources,
                        const std::vector<int64_t>& rows, VQDataStorage& from, VQDataStorage& into,
                        const std::string& target);
    // Numbers or dates (type text "Number" or "Date"): the values, "_T" and, when a row is masked, "_mask".
    static void combineValues(const std::string& typeText, const std::vector<std::string>& sources,
                              const std::vector<int64_t>& rows, VQDataStorage& from, VQDataStorage& into,
                              const std::string& target);
    // Texts, written packed ("_T" "UTF8").
    static void combineTexts(const std::vector<std::string>& sources, const std::vector<int64_t>& rows,
                             VQDataStorage& from, VQDataStorage& into, const std::string& target);
};
