/*
 * Turns the texts of the source column into doubles: computeRows reads the separator setting once,
 * passes each row's text through the stateless numberFromText, and sets just the rows that parse.
 */
#include "app/Model/Columns/Computed/KRDataColumnNumberFromString.h"

#include <charconv>
#include <cmath>

#include "app/Settings/InputControllers/KRButtonInputController.h"

void KRDataColumnNumberFromString::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    removeSeparators_ = std::make_shared<KRButtonInputController>(false);
}

void KRDataColumnNumberFromString::finishConnections() {
    KRComputedColumnBase::finishConnections();
    connectWithName(removeSeparators_, "Remove Thousands Separators");
}

std::optional<double> KRDataColumnNumberFromString::numberFromText(std::string_view text, bool removeSeparators) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::string cleaned;
    if (removeSeparators && text.find(',') != std::string_view::npos) {
        for (char c : text)
            if (c != ',') cleaned.push_back(c);
        // The view now points into cleaned, which is declared outside this block so that it
        // outlives the parse below.
        text = cleaned;
    }
    // std::from_chars takes a minus sign but no plus sign, so "+5" would otherwise be refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover text or a value out of range gives none: "12 kg" stops at the blank, and "1e999"
    // does not fit a double.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void KRDataColumnNumberFromString::computeRows() {
    AmbrelColumn* source = textColumn();
    const int64_t rows = source ? source->howManyEntries() : 0;
    startRows(rows);
    const bool remove = removeSeparators_ && removeSeparators_->selected();
    for (int64_t i = 0; i < rows; ++i)
        if (auto v = numberFromText(source->stringVersionForRow(i).value_or(std::string()), remove)) setRow(i, *v);
}
