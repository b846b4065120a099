/*
 * Describes how text is drawn, by a font and a colour, and derives line metrics, text attributes,
 * a description entry and SVG attributes from them. A style made from a name looks its font up on
 * the first call of font(); the result and the two attribute sets are cached under cacheLock_.
 * That mutex is not recursive, so a method has to call font() or attributes() before it takes the
 * lock itself. Changes of size, colour or traits give a new style, or the same one where nothing
 * needs to change.
 */
#include "shared/Quartz/VQDrawingStyleFont.h"

#include <algorithm>
#include <cmath>

#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

double clampSize(double size) {
    // Caught first because NaN passes through std::clamp. Sizes 1 and 2000 become 3 and 1500.
    if (std::isnan(size)) return 12;
    return std::clamp(size, 3.0, 1500.0);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

// fontTried_ starts true, so font() does no lookup by name, even when the given font is null. Name
// and size are read from the font, and this size is not clamped.
VQDrawingStyleFont::VQDrawingStyleFont(platform::GraphicsFont::Ptr font, const std::optional<VQColor>& color)
    : color_(color), font_(std::move(font)), fontTried_(true) {
    if (!font_ || !color) VQMessageCenter::addMessage(std::nullopt);
    if (font_) {
        fontName_ = font_->fontName();
        fontSize_ = font_->pointSize();
    }
    isBlack_ = color && VQColorIsBlack(*color);
}

VQDrawingStyleFont::VQDrawingStyleFont(const std::string& name, double size, const std::optional<VQColor>& color)
    : fontSize_(clampSize(size)), fontName_(name), color_(color) {
    isBlack_ = color && VQColorIsBlack(*color);
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::Ptr font, const std::optional<VQColor>& color) {
    return std::make_shared<VQDrawingStyleFont>(std::move(font), color);
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::styleWithFont(const std::string& name, double size,
                                                          const std::optional<VQColor>& color) {
    return std::make_shared<VQDrawingStyleFont>(name, size, color);
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::copy() const {
    std::lock_guard<std::mutex> lock(cacheLock_);
    // With a font in hand the copy shares it; otherwise it takes the name and does its own lookup.
    // The fallback names are set afterwards because the constructors do not take them, and the
    // attribute caches start empty.
    Ptr s = font_ ? std::make_shared<VQDrawingStyleFont>(font_, color_)
                  : std::make_shared<VQDrawingStyleFont>(fontName_, fontSize_, color_);
    s->fallbackFontNames_ = fallbackFontNames_;
    return s;
}

platform::GraphicsFont::Ptr VQDrawingStyleFont::font() const {
    std::lock_guard<std::mutex> lock(cacheLock_);
    // The flag, not a null test, marks the lookup as done, so a name that is not found is not
    // searched again on each call.
    if (!fontTried_) {
        font_ = platform::GraphicsFont::named(fontName_, fontSize_);
        fontTried_ = true;
    }
    return font_;
}

const std::optional<VQColor>& VQDrawingStyleFont::color() const {
    if (!color_) VQMessageCenter::addMessage(std::nullopt);
    return color_;
}

void VQDrawingStyleFont::setColor(const std::optional<VQColor>& color) {
    if (color == color_) return;
    color_ = color;
    isBlack_ = color && VQColorIsBlack(*color);
    // Both attribute sets hold the colour, so they are dropped. References obtained earlier from
    // attributes() must not be used after this.
    std::lock_guard<std::mutex> lock(cacheLock_);
    attributes_.reset();
    attributesForPrinting_.reset();
}

double VQDrawingStyleFont::capHeight() const { auto f = font(); return f ? f->capHeight() : 0; }
double VQDrawingStyleFont::ascender() const { auto f = font(); return f ? f->ascender() : 0; }
double VQDrawingStyleFont::descender() const { auto f = font(); return f ? f->descender() : 0; }
double VQDrawingStyleFont::xHeight() const { auto f = font(); return f ? f->xHeight() : 0; }
double VQDrawingStyleFont::leading() const { auto f = font(); return f ? f->leading() : 0; }

// The descender is negative below the baseline and so is subtracted: size 10, ascender 9,
// descender -3 and leading 1 give max(12, 13) = 13. Without a font the metrics are 0 and 1.2 times
// the size remains.
double VQDrawingStyleFont::lineHeight() const {
    return std::max(1.2 * fontSize_, ascender() - descender() + leading());
}

// Size 10, ascender 9 and cap height 7 give max(3.4, 4.1) = 4.1. Without a font a fifth of the
// size remains.
double VQDrawingStyleFont::spaceAbove() const {
    return std::max(ascender() - 0.8 * capHeight(), 0.2 * fontSize_ + 0.3 * capHeight());
}

// Cap height 7 and descender -3 give max(4.4, 2.1) = 4.4; without a font it is 0.
double VQDrawingStyleFont::spaceBelow() const { return std::max(0.2 * capHeight() - descender(), 0.3 * capHeight()); }

const VQTextAttributes& VQDrawingStyleFont::attributes() const {
    // font() takes cacheLock_ itself, so it must run before the lock below, or the thread would
    // block on its own mutex.
    platform::GraphicsFont::Ptr held = font();
    std::lock_guard<std::mutex> lock(cacheLock_);
    if (attributes_) return *attributes_;
    auto a = std::make_shared<VQTextAttributes>();
    a->font = held;
    // The first fallback name that yields a font wins; the user font comes last.
    for (size_t i = 0; !a->font && i < fallbackFontNames_.size(); ++i)
        a->font = platform::GraphicsFont::named(fallbackFontNames_[i], fontSize_);
    if (!a->font) a->font = platform::GraphicsFont::userFont(fontSize_);
    a->noLigatures = startsWith(fontName_, "LMRoman") || startsWith(fontName_, "LMSans") ||
                     startsWith(fontName_, "LMMono") || startsWith(fontName_, "CMR17");
    a->color = color_;
    attributes_ = a;
    return *attributes_;
}

// Differs from attributes() only for a black style printed to PostScript, where a second cached
// set carries true black with the style's own alpha. The plain set is fetched before locking
// because attributes() locks too.
const VQTextAttributes& VQDrawingStyleFont::attributesForContext(const VQDrawingContext& context) const {
    const VQTextAttributes& plain = attributes();
    if (!context.printingToPS() || !isBlack_) return plain;
    std::lock_guard<std::mutex> lock(cacheLock_);
    if (!attributesForPrinting_) {
        auto a = std::make_shared<VQTextAttributes>(plain);
        a->color = VQDrawingContext::trueBlack().withAlpha(color_->alpha());
        attributesForPrinting_ = a;
    }
    return *attributesForPrinting_;
}

// Built anew at each call, size 12 giving 9. The fallback names are not tried; a font that is not
// found goes straight to the user font.
VQTextAttributes VQDrawingStyleFont::subscriptAttributes() const {
    VQTextAttributes a;
    const double size = 0.75 * fontSize_;
    a.font = platform::GraphicsFont::named(fontName_, size);
    if (!a.font) a.font = platform::GraphicsFont::userFont(size);
    a.color = color_;
    return a;
}

bool VQDrawingStyleFont::containsTransparency() const {
    if (!color_) {
        VQMessageCenter::addMessage("Color not specified");
        return false;
    }
    return color_->alpha() != 1;
}

// Scales the font in hand or, when none has been looked up yet, the name and size. Null when there
// is neither a font nor a name, so callers must test the result.
VQDrawingStyleFont::Ptr VQDrawingStyleFont::magnify(double f) const {
    if (f == 1) return self();
    platform::GraphicsFont::Ptr held;
    {
        std::lock_guard<std::mutex> lock(cacheLock_);
        held = font_;
    }
    Ptr s;
    if (held) {
        // The size 3 is overwritten at once, going round the clamp: a font of size 4 halved
        // becomes 2 here but 3 by name. fontSize_ must be set before the new style's first font()
        // call, which uses it for the lookup.
        s = std::make_shared<VQDrawingStyleFont>(held->fontName(), 3, color_);
        s->fontSize_ = held->pointSize() * f;  // not kept within the limits
    } else if (!fontName_.empty()) {
        s = styleWithFont(fontName_, fontSize_ * f, color_);
    } else {
        return nullptr;
    }
    s->fallbackFontNames_ = fallbackFontNames_;
    return s;
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::withFontSize(double size) const {
    platform::GraphicsFont::Ptr held;
    {
        std::lock_guard<std::mutex> lock(cacheLock_);
        held = font_;
    }
    Ptr s;
    // A font that cannot be resized leads to the lookup by name, where the size is clamped.
    if (held && held->withSize(size))
        s = styleWithFont(held->withSize(size), color_);
    else
        s = styleWithFont(fontName_, size, color_);
    s->fallbackFontNames_ = fallbackFontNames_;
    return s;
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::changeColor(const std::optional<VQColor>& color) const {
    Ptr s = copy();
    s->setColor(color);
    return s;
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::withTraits(int traits, bool add) const {
    platform::GraphicsFont::Ptr f = font();
    if (!f) return self();
    bool bold = f->isBold(), italic = f->isItalic();
    // Traits outside the mask keep their state: adding italic to a bold font asks for bold and
    // italic. If nothing changes or no converted font is found, the style itself is answered.
    if (traits & kBoldTrait) bold = add;
    if (traits & kItalicTrait) italic = add;
    platform::GraphicsFont::Ptr converted = (bold == f->isBold() && italic == f->isItalic()) ? nullptr
                                                                                 : f->convertTraits(bold, italic);
    if (!converted) return self();
    return styleWithFont(converted, color_);
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::convertFontToHaveTrait(int traits) const { return withTraits(traits, true); }
VQDrawingStyleFont::Ptr VQDrawingStyleFont::convertFontToNotHaveTrait(int traits) const {
    return withTraits(traits, false);
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::nonTransparentVersion() const {
    // This is also false without a colour, so color_ has a value when it is dereferenced below.
    if (!containsTransparency()) return self();
    return changeColor(VQColorNonTransparent(*color_));
}

std::optional<platform::PropertyList> VQDrawingStyleFont::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("Size", platform::PropertyList::real(static_cast<float>(fontSize_)));
    // An entry written without a name is refused by createFromQXG, which requires both size and
    // font.
    if (!fontName_.empty()) d.set("Font", platform::PropertyList::string(fontName_));
    if (color_) d.set("Color", VQColorQXGDescription(*color_));
    return d;
}

VQDrawingStyleFont::Ptr VQDrawingStyleFont::createFromQXG(const platform::PropertyList* entry) {
    if (!entry || !entry->isDictionary()) return nullptr;
    const platform::PropertyList* size = entry->get("Size");
    const platform::PropertyList* name = entry->get("Font");
    if (!size || !size->isNumber() || !name || !name->isString()) return nullptr;
    double s = size->asReal();
    // Replaced before the constructor's clamp, which would turn -5 into 3 and infinity into 1500
    // instead of 12.
    if (!std::isfinite(s) || s <= 0) s = 12;
    return styleWithFont(name->asString(), s, VQColorCreateFromQXG(entry->get("Color")));
}

std::string VQDrawingStyleFont::svgString() const {
    std::string family = fontName_;
    // The SVG attribute asks for a family, so the font's family name replaces the stored name
    // whenever the font is found.
    if (platform::GraphicsFont::Ptr f = font()) family = f->familyName();
    std::string s = "font-family=\"" + xmlEscapeString(family) + "\" font-size=\"" + VQDrawingNumber(fontSize_) + "\"";
    if (color_) {
        s += " fill=" + VQColorSVGString(*color_);
        if (color_->alpha() != 1) s += " fill-opacity=\"" + VQDrawingNumber(color_->alpha()) + "\"";
    }
    return s;
}

std::string VQDrawingStyleFont::description() const {
    return "Font " + fontName_ + " " + VQDrawingNumber(fontSize_);
}
