#pragma once
// How text is drawn: a font (by name and point size, or a font already
// found), a colour, and fallback font names tried when the name finds no
// font. Text nodes take from it the attributes to draw with and the font
// metrics they lay text out by.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Quartz/VQDrawingStyle.h"
#include "shared/Support/Misc/Container/VQColor.h"

// What text is drawn with: the font, the colour (none: the default text
// colour) and whether ligatures are switched off.
struct VQTextAttributes {
    platform::GraphicsFont::Ptr font;
    std::optional<VQColor> color;
    bool noLigatures = false;
};

class VQDrawingStyleFont : public VQDrawingStyle {
public:
    using Ptr = std::shared_ptr<VQDrawingStyleFont>;
    // Trait masks of convertFontToHaveTrait / convertFontToNotHaveTrait.
    static constexpr int kItalicTrait = 1;
    static constexpr int kBoldTrait = 2;

    static Ptr styleWithFont(platform::GraphicsFont::Ptr font, const std::optional<VQColor>& color = std::nullopt);
    // The size is kept within 3..1500.
    static Ptr styleWithFont(const std::string& name, double size, const std::optional<VQColor>& color = std::nullopt);

    VQDrawingStyleFont(platform::GraphicsFont::Ptr font, const std::optional<VQColor>& color);
    VQDrawingStyleFont(const std::string& name, double size, const std::optional<VQColor>& color);
    Ptr copy() const;

    // The font; made from the name and size on the first request (none when the name is unknown).
    platform::GraphicsFont::Ptr font() const;
    double fontSize() const { return fontSize_; }
    const std::string& fontName() const { return fontName_; }
    const std::optional<VQColor>& color() const;
    bool isBlack() const { return isBlack_; }
    void setColor(const std::optional<VQColor>& color);
    void setFallBackFonts(std::vector<std::string> names) { fallbackFontNames_ = std::move(names); }
    const std::vector<std::string>& fallbackFontNames() const { return fallbackFontNames_; }

    // Metrics of the font (0 when it cannot be made); the descender is negative.
    double capHeight() const;
    double ascender() const;
    double descender() const;
    double xHeight() const;
    double leading() const;
    double lineHeight() const;
    double spaceAbove() const;
    double spaceBelow() const;

    const VQTextAttributes& attributes() const;
    const VQTextAttributes& attributesForContext(const VQDrawingContext& context) const;
    VQTextAttributes subscriptAttributes() const;
    bool containsTransparency() const override;
    int64_t memoryUsed() const { return 30; }

    Ptr magnify(double factor) const;
    Ptr withFontSize(double size) const;
    Ptr changeColor(const std::optional<VQColor>& color) const;
    Ptr convertFontToHaveTrait(int traits) const;
    Ptr convertFontToNotHaveTrait(int traits) const;
    Ptr nonTransparentVersion() const;

    std::optional<platform::PropertyList> qxgDescription() const override;
    static Ptr createFromQXG(const platform::PropertyList* entry);
    // The SVG presentation attributes of text in this style: font-family
    // (escaped for XML), font-size and fill.
    std::string svgString() const;
    std::string description() const override;

private:
    Ptr self() const {
        return std::const_pointer_cast<VQDrawingStyleFont>(
            std::static_pointer_cast<const VQDrawingStyleFont>(shared_from_this()));
    }
    Ptr withTraits(int traits, bool add) const;

    double fontSize_ = 12;
    std::string fontName_;
    std::vector<std::string> fallbackFontNames_;
    std::optional<VQColor> color_;
    bool isBlack_ = false;

    mutable std::mutex cacheLock_;
    mutable platform::GraphicsFont::Ptr font_;
    mutable bool fontTried_ = false;
    mutable std::shared_ptr<VQTextAttributes> attributes_;
    mutable std::shared_ptr<VQTextAttributes> attributesForPrinting_;
};
