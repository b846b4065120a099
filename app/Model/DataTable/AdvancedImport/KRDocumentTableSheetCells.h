#pragma once
// What the Import Special sheet's two tables draw of their rows: a cell's
// text in its box, clipped to it, and the light lines between the cells.
// The boxes are in the view's own coordinates (y up).
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"

namespace KRDocumentTableSheetCells {

constexpr double kFontSize = 11;

// The text from the box's left edge, its capitals centred in the box.
void drawText(platform::GraphicsContext& context, const std::string& text, const platform::GraphicsRect& box,
              const platform::GraphicsColor& color, bool bold = false);
// A one-point line in the grid colour from (x0, y0) to (x1, y1).
void drawGridLine(platform::GraphicsContext& context, double x0, double y0, double x1, double y1);

}  // namespace KRDocumentTableSheetCells
