#pragma once
// A font at a point size, found by name among the fonts fontconfig knows:
// by PostScript name ("LiberationSans-Bold"), full name ("Liberation Sans
// Bold") or family name ("Liberation Sans", its regular face). The common
// names of the original platform's standard fonts are taken as the
// metric-compatible faces installed with the program: Helvetica and Arial
// as Liberation Sans, Times as Liberation Serif, Courier as Liberation Mono,
// Symbol as STIX. The user font (the default text font) is Liberation Sans.
//
// Fonts are values: shared, immutable and usable from any thread.
#include <memory>
#include <string>

namespace platform {

struct GraphicsFontFace;

class GraphicsFont {
public:
    using Ptr = std::shared_ptr<const GraphicsFont>;

    // None when no installed face answers the name, or the size is not a
    // positive finite number.
    static Ptr named(const std::string& name, double size);
    // Liberation Sans (the first sans-serif face fontconfig offers when it is missing).
    static Ptr userFont(double size);

    // The face's PostScript name, family and style.
    const std::string& fontName() const;
    const std::string& familyName() const;
    const std::string& styleName() const;
    double pointSize() const { return size_; }
    bool isBold() const;
    bool isItalic() const;

    // Metrics in points at the font's size (descender negative).
    double ascender() const;
    double descender() const;
    double leading() const;
    double capHeight() const;
    double xHeight() const;
    double italicAngle() const;  // degrees, negative for a face leaning right
    double underlineThickness() const;

    Ptr withSize(double size) const;
    // The face of the same family with the traits (bold, italic) added or
    // removed; this font itself when the family has no such face.
    Ptr convertTraits(bool bold, bool italic) const;

    // What the graphics context needs to lay text out with pango.
    const GraphicsFontFace& face() const { return *face_; }

    GraphicsFont(std::shared_ptr<const GraphicsFontFace> face, double size) : face_(std::move(face)), size_(size) {}

private:
    std::shared_ptr<const GraphicsFontFace> face_;
    double size_;
};

}  // namespace platform
