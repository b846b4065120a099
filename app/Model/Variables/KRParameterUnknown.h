#pragma once
// A saved parameter of a kind this build does not know. It keeps the
// dictionary it was read from and writes it back unchanged (with the name,
// lock and note it has now), so that nothing of it is lost; it gives no value
// and is never valid.
#include <optional>
#include <string>

#include "app/Model/Variables/KRVariable.h"

class KRParameterUnknown : public KRParameterController {
public:
    explicit KRParameterUnknown(platform::PropertyList original) : original_(std::move(original)) {}
    std::string className() const override { return "KRParameterUnknown"; }
    std::string type() const override;
    std::string returnType() const override { return "Number"; }
    bool localValidity() const override { return false; }
    std::optional<std::string> whyIsThisInvalid() const override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    const platform::PropertyList& originalPropertyList() const { return original_; }

private:
    platform::PropertyList original_;
};
