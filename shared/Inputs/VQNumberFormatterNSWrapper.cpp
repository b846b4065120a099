/*
 * Passes each number to the shared platform formatter and returns the text it gives.
 */
#include "shared/Inputs/VQNumberFormatterNSWrapper.h"

std::shared_ptr<VQNumberFormatterNSWrapper> VQNumberFormatterNSWrapper::initWithFormatter(
    std::shared_ptr<const platform::PlatformNumberFormatter> formatter) {
    return std::make_shared<VQNumberFormatterNSWrapper>(std::move(formatter));
}

std::shared_ptr<VQNumberFormatterNSWrapper> VQNumberFormatterNSWrapper::createWithFormatter(
    std::shared_ptr<const platform::PlatformNumberFormatter> formatter) {
    return initWithFormatter(std::move(formatter));
}

std::optional<std::string> VQNumberFormatterNSWrapper::convertNumberOrNone(double value) const {
    if (!formatter_) return std::nullopt;
    return formatter_->stringFromNumber(value);
}

std::string VQNumberFormatterNSWrapper::convertNumber(double value) const {
    // A missing text and an empty one look the same here; a caller that must tell them apart needs
    // convertNumberOrNone.
    return convertNumberOrNone(value).value_or(std::string());
}
