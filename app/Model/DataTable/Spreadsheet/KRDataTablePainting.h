#pragma once
// Painting shared by the spreadsheet's views: the alternating row stripes
// and plain lines.
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"

namespace spreadsheet_paint {

// The system font at the small control size (context menus).
inline constexpr double kSmallControlFontSize = 11;

// For each rectangle being redrawn, each row band that meets it in its stripe colour.
void paintRowStripes(platform::GraphicsContext& context, const std::vector<platform::GraphicsRect>& parts,
                     double rowHeight);
// Text in a flipped view: upright, its baseline starting at the point.
void showTextFlipped(platform::GraphicsContext& context, const std::string& text, const platform::GraphicsFont& font,
                     platform::GraphicsPoint baseline);
// Texts of a flipped view waiting to be drawn, one run per font and colour
// (in the order the sets were first met): a run's glyphs are shaped once
// per character and stamped, rather than each text laid out on its own.
class TextRuns {
public:
    // Upright, its baseline starting at the point.
    void add(const platform::GraphicsFont::Ptr& font, const platform::GraphicsColor& color, const std::string& text,
             platform::GraphicsPoint baseline);
    void draw(platform::GraphicsContext& context) const;

private:
    struct Run {
        platform::GraphicsFont::Ptr font;
        platform::GraphicsColor color;
        std::string bytes;
        std::vector<platform::GraphicsContext::TextRunItem> items;
    };
    std::vector<Run> runs_;
};
void strokeLine(platform::GraphicsContext& context, double x0, double y0, double x1, double y1);
// How wide the text is drawn in the font.
double textWidth(const std::string& text, const platform::GraphicsFont& font);
// The text as it fits in `room` points: whole when it does, else as much of
// its start as fits followed by an ellipsis, so that a cut value never reads
// as another (nothing but the ellipsis when even one character is too wide).
std::string fittedText(const std::string& text, const platform::GraphicsFont& font, double room);

}  // namespace spreadsheet_paint
