#pragma once
// A member of the formatter family that hands the work to the platform's
// locale-aware number formatter; its own separators and sign settings play
// no part.
#include <memory>

#include "platform/Formatters/PlatformNumberFormatter.h"
#include "shared/Inputs/VQNumberFormatterBase.h"

class VQNumberFormatterNSWrapper : public VQNumberFormatterBase {
public:
    explicit VQNumberFormatterNSWrapper(std::shared_ptr<const platform::PlatformNumberFormatter> formatter)
        : formatter_(std::move(formatter)) {}
    static std::shared_ptr<VQNumberFormatterNSWrapper> initWithFormatter(
        std::shared_ptr<const platform::PlatformNumberFormatter> formatter);
    static std::shared_ptr<VQNumberFormatterNSWrapper> createWithFormatter(
        std::shared_ptr<const platform::PlatformNumberFormatter> formatter);

    const std::shared_ptr<const platform::PlatformNumberFormatter>& formatter() const { return formatter_; }

    // The platform formatter's text, or none when it has none (or there is no formatter).
    std::optional<std::string> convertNumberOrNone(double value) const;
    // The same, with none as the empty text.
    std::string convertNumber(double value) const override;

private:
    std::shared_ptr<const platform::PlatformNumberFormatter> formatter_;
};
