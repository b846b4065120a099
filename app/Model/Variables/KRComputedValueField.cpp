/*
 * Keeps a text field in step with a computed text through one flag, which make sets and show
 * clears.
 */
#include "app/Model/Variables/KRComputedValueField.h"

#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"

bool KRComputedValueField::make() {
    if (field_) return false;
    field_ = std::make_shared<platform::TextField>();
    outOfDate_ = true;
    return true;
}

void KRComputedValueField::show(const std::function<std::string()>& text) {
    if (!field_ || !outOfDate_) return;
    // Cleared before the text is computed, so a mark that arrives during the computation is kept
    // for the next show.
    outOfDate_ = false;
    const std::string shown = text();
    if (field_->stringValue() != shown) field_->setStringValue(shown);
}

std::string KRComputedValueField::numberText(const std::optional<double>& value, bool isDate) {
    if (!value) return std::string();
    if (isDate) return VQNumberFormatter::convertFromDate(*value);
    return VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(9, true)->convertNumber(*value);
}
