#pragma once
// A cell format of a workbook: its number format, font, alignment, fill and
// borders, and the texts of numbers and dates it formats.
#include <memory>
#include <optional>
#include <string>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsGeometry.h"
#include "platform/Spreadsheet/Spreadsheet.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class GraphicsContext;
}
class KRXLSDocument;
class KRXLSFont;

// How a cell's text is drawn: its font (with the cell's italic and bold),
// the lines through or under it, and its colour when the font names one.
struct KRXLSTextAttributes {
    platform::GraphicsFont::Ptr font;
    bool strikethrough = false;
    bool underline = false;
    std::optional<VQColor> color;
};

class KRXLSFormat {
public:
    KRXLSFormat(const platform::Spreadsheet::Format& format, const KRXLSDocument& document)
        : format_(format), document_(document) {}

    const platform::Spreadsheet::Format& formatHandle() const { return format_; }
    const KRXLSDocument& document() const { return document_; }
    KRXLSFont* font() const;
    int numberFormat() const { return format_.numFormat; }
    int alignH() const { return format_.alignH; }
    int alignV() const { return format_.alignV; }
    int fillPattern() const { return format_.fillPattern; }
    int leftBorder() const { return format_.left.style; }
    int rightBorder() const { return format_.right.style; }
    int topBorder() const { return format_.top.style; }
    int bottomBorder() const { return format_.bottom.style; }
    VQColor foregroundColor(bool defaultIsWhite) const;
    VQColor backgroundColor(bool defaultIsWhite) const;

    // Drawing in the coordinates of the sheet preview (y downwards). The
    // fill: only solid fills are drawn, others are logged as missing.
    void fillBackground(platform::GraphicsContext& context, const platform::GraphicsRect& rect) const;
    // The four sides, each on the pixel line after its edge: left, right,
    // bottom, top.
    void drawBorder(platform::GraphicsContext& context, const platform::GraphicsRect& rect) const;
    void leftBorderAtXMinYMaxY(platform::GraphicsContext& context, double x, double minY, double maxY) const;
    void rightBorderAtXMinYMaxY(platform::GraphicsContext& context, double x, double minY, double maxY) const;
    void bottomBorderAtYMinXMaxX(platform::GraphicsContext& context, double y, double minX, double maxX) const;
    void topBorderAtYMinXMaxX(platform::GraphicsContext& context, double y, double minX, double maxX) const;

    // The display text of a number: the program's 15-digit text for
    // built-in formats and "General", the custom format's own text otherwise.
    std::string formatDoubleNumber(double value) const;
    // The display text of a date given in seconds since 1970.
    std::string formatDate(double secondsSince1970) const;

private:
    const platform::Spreadsheet::Format& format_;
    const KRXLSDocument& document_;
};

class KRXLSFont {
public:
    KRXLSFont(const platform::Spreadsheet::Font& font, const KRXLSDocument& document)
        : font_(font), document_(document) {}
    const platform::Spreadsheet::Font& fontHandle() const { return font_; }
    const KRXLSDocument& document() const { return document_; }
    // The font's name ("Calibri" when the workbook names none) and size.
    std::string name() const;
    int size() const { return font_.size; }
    VQColor color() const;

    // The installed font of that name and size; none names "Calibri". A
    // missing Calibri is taken as Carlito (its metric twin), then Arial;
    // failing all, the user font. Never none.
    static platform::GraphicsFont::Ptr fontWithNameSize(const std::optional<std::string>& name, double size);
    // Made on the first call and kept.
    const KRXLSTextAttributes& fontAttribute() const;
    // What a cell without a format or font is drawn with: Calibri at 11 points, black.
    static const KRXLSTextAttributes& defaultAttribute();

private:
    const platform::Spreadsheet::Font& font_;
    const KRXLSDocument& document_;
    mutable std::unique_ptr<KRXLSTextAttributes> attributes_;
};
