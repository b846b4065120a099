// The font and text attributes a cell's text is drawn with.
#include "app/Foundation/XLS/KRXLSFormat.h"

platform::GraphicsFont::Ptr KRXLSFont::fontWithNameSize(const std::optional<std::string>& name, double size) {
    const std::string wanted = name.value_or("Calibri");
    if (auto font = platform::GraphicsFont::named(wanted, size)) return font;
    if (wanted == "Calibri")
        for (const char* fallback : {"Carlito", "Arial"})
            if (auto font = platform::GraphicsFont::named(fallback, size)) return font;
    if (auto font = platform::GraphicsFont::userFont(size)) return font;
    // A size the fonts refuse (not positive) is drawn at the default size.
    return platform::GraphicsFont::userFont(11);
}

const KRXLSTextAttributes& KRXLSFont::fontAttribute() const {
    if (attributes_) return *attributes_;
    auto a = std::make_unique<KRXLSTextAttributes>();
    platform::GraphicsFont::Ptr font = fontWithNameSize(name(), font_.size);
    // Traits are only added: a face named bold stays bold.
    if (font_.italic) font = font->convertTraits(font->isBold(), true);
    if (font_.bold) font = font->convertTraits(true, font->isItalic());
    a->font = std::move(font);
    a->strikethrough = font_.strikeOut;
    a->underline = font_.underline;
    a->color = color();
    attributes_ = std::move(a);
    return *attributes_;
}

const KRXLSTextAttributes& KRXLSFont::defaultAttribute() {
    static const KRXLSTextAttributes attributes{fontWithNameSize(std::nullopt, 11), false, false, VQColor::rgb(0, 0, 0)};
    return attributes;
}
