#pragma once
// A node read from a drawing description whose kind this program knows by
// name but whose reader is not installed (text and formula text, until the
// text library registers its readers). It keeps
// its entry and writes it back unchanged, so reading and writing a
// description loses nothing; it draws nothing and has no extent.
#include <string>

#include "shared/Quartz/VQDrawingBasic.h"

class VQDrawingPlaceholder : public VQDrawingElement {
public:
    VQDrawingPlaceholder(std::string typeName, platform::PropertyList entry)
        : typeName_(std::move(typeName)), entry_(std::move(entry)) {}
    std::string className() const override { return "VQDrawingPlaceholder"; }
    const std::string& typeName() const { return typeName_; }
    const platform::PropertyList& entry() const { return entry_; }

    std::optional<platform::PropertyList> qxgDescription() const override { return entry_; }
    VQDrawingBasic::Ptr copy() const override { return std::make_shared<VQDrawingPlaceholder>(typeName_, entry_); }
    VQDrawingBasic::Ptr magnify(double) const override { return self(); }
    VQDrawingBasic::Ptr scaleBy(double, _Point2D, _Point2D, const VQRect&) const override { return self(); }
    bool hitTestForPointScale(_Point2D, double) const override { return false; }
    std::string textDescription() const override { return labelled(typeName_ + " (not drawn)"); }

private:
    std::string typeName_;
    platform::PropertyList entry_;
};
