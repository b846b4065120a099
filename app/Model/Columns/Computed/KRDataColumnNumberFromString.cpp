#include "app/Model/Columns/Computed/KRDataColumnNumberFromString.h"

#include <charconv>
#include <cmath>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"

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
        text = cleaned;
    }
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void KRDataColumnNumberFromString::bringUpToDate() {
    if (upToDate_) return;
    upToDate_ = true;
    AmbrelColumn* source = textColumn();
    rows_ = source ? source->howManyEntries() : 0;
    numbers_ = krcol::makeNumbersFilled(rows_, NAN);
    mask_ = krcol::makeMask(rows_, 0);
    const bool remove = removeSeparators_ && removeSeparators_->selected();
    for (int64_t i = 0; i < rows_; ++i) {
        auto v = numberFromText(source->stringVersionForRow(i).value_or(std::string()), remove);
        if (!v) continue;
        numbers_->mutableDoublePointer()[i] = *v;
        mask_->mutableCharPointer()[i] = 1;
    }
    updateSerialNumber();
}

int64_t KRDataColumnNumberFromString::howManyEntries() {
    bringUpToDate();
    return rows_;
}

AmbrelColumn::Numbers KRDataColumnNumberFromString::numberVersion() {
    bringUpToDate();
    return numbers_;
}

AmbrelColumn::Bytes KRDataColumnNumberFromString::whichAreIncluded() {
    bringUpToDate();
    return mask_;
}

bool KRDataColumnNumberFromString::validEntryAtIndex(int64_t row) {
    bringUpToDate();
    return row >= 0 && row < rows_ && mask_->constCharPointer()[row];
}

std::optional<double> KRDataColumnNumberFromString::valueAtRow(int64_t row) {
    if (!validEntryAtIndex(row)) return std::nullopt;
    return numbers_->constDoublePointer()[row];
}

std::optional<std::string> KRDataColumnNumberFromString::stringVersionForRow(int64_t row) {
    thread_local const auto format = [] {
        auto f = VQNumberFormatter::createWithSignificantDigits(15);
        f->setUseUnicodeMinus(false);
        return f;
    }();
    auto v = valueAtRow(row);
    return v ? format->convertNumber(*v) : std::string();
}
