#pragma once
// A setting whose kind is not built into this program: it keeps the
// property list it was given and writes it back unchanged, so that nothing
// saved by a program that knows the kind is lost.
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"

class KRStoredSettingPlaceholder : public KRInputController {
public:
    explicit KRStoredSettingPlaceholder(std::string kind) : kind_(std::move(kind)) {}
    std::string className() const override { return "KRStoredSettingPlaceholder"; }
    // The kind of setting it stands for.
    const std::string& kind() const { return kind_; }
    // None until a value was read.
    platform::PropertyList propertyList(const platform::PropertyList&) override { return stored_; }
    // A missing value leaves the kept one.
    void setFromPropertyList(const platform::PropertyList& value) override {
        if (!value.isNone()) stored_ = value;
    }

private:
    std::string kind_;
    platform::PropertyList stored_;
};
