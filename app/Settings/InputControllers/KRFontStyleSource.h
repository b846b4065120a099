#pragma once
// What a font setting asks of a font-style variable of the document: its
// name, its font and its colour. The font-style variables answer it; a font
// setting finds them among the document's variables, in list order.
#include <optional>
#include <string>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRFontStyleSource {
public:
    virtual ~KRFontStyleSource() = default;
    virtual std::string fontStyleName() const = 0;
    virtual platform::GraphicsFont::Ptr fontStyleFont() = 0;
    virtual std::optional<VQColor> fontStyleColor() = 0;
};
