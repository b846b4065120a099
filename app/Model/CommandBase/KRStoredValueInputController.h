#pragma once
// A setting that keeps its stored value exactly as read and writes it back
// unchanged. The style sheet and the canvas hold their colour, font, fill
// and line-style settings in these until those inputs take their place, so
// that no stored value is lost on a round trip; a value of another kind
// than the default's is kept all the same.
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/PropertyList/PropertyList.h"

class KRStoredValueInputController : public KRInputController {
public:
    explicit KRStoredValueInputController(platform::PropertyList value = {}) : value_(std::move(value)) {}
    std::string className() const override { return "KRStoredValueInputController"; }

    const platform::PropertyList& value() const { return value_; }
    // A number held in the value (a number, or a dictionary's "Tag"/"Type"), else the fallback.
    double numberValue(double fallback) const;
    platform::PropertyList propertyList(const platform::PropertyList& context) override { return value_; }
    // None keeps the current value.
    void setFromPropertyList(const platform::PropertyList& value) override {
        if (!value.isNone()) value_ = value;
    }

private:
    platform::PropertyList value_;
};
