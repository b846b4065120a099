/*
 * Paints one cell text or one grid line per call and keeps nothing between calls; the layout
 * belongs to the callers.
 */
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetCells.h"

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"

namespace KRDocumentTableSheetCells {

void drawText(platform::GraphicsContext& context, const std::string& text, const platform::GraphicsRect& box,
              const platform::GraphicsColor& color, bool bold) {
    if (text.empty()) return;
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kFontSize);
    // The bold font replaces the plain one, so the null test comes after this step and covers
    // both.
    if (font && bold) font = font->convertTraits(true, false);
    if (!font) return;
    context.showTextInBox(text, *font, box, platform::Appearance::legible(color), 4);
}

void drawGridLine(platform::GraphicsContext& context, double x0, double y0, double x1, double y1) {
    const platform::GraphicsPoint line[2] = {{x0, y0}, {x1, y1}};
    // Colour and width stay set in the context afterwards, so code that strokes next must set its
    // own.
    context.setStrokeColor(platform::Appearance::color(platform::InterfaceColor::GridLine));
    context.setLineWidth(1);
    context.strokeLineSegments(line, 2);
}

}  // namespace KRDocumentTableSheetCells
