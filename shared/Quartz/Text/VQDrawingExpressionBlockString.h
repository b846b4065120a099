#pragma once
// A run of text in one font style. Its frame runs from the font's
// descender line to its ascender line, whatever the glyphs.
#include <string>

#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"

class VQDrawingExpressionBlockString : public VQDrawingExpressionBlock {
public:
    using Ptr = std::shared_ptr<VQDrawingExpressionBlockString>;
    static Ptr createWithString(std::string text) { return std::make_shared<VQDrawingExpressionBlockString>(std::move(text)); }
    explicit VQDrawingExpressionBlockString(std::string text) : string_(std::move(text)) {}
    std::string className() const override { return "VQDrawingExpressionBlockString"; }

    const std::string& string() const { return string_; }
    const VQDrawingStyleFont::Ptr& style() const { return style_; }

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    void stripColorChanges(const std::optional<VQColor>& color) override;
    // Height of the text's glyphs (0 without text).
    double actualHeight() const override;
    void drawToContext(VQDrawingContext& context, bool outlineOnly) const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    std::string description() const override { return "Str = \"" + string_ + "\""; }

private:
    std::string string_;  // UTF-8
    VQDrawingStyleFont::Ptr style_;
};
