#pragma once
// The pieces the controls' faces on the canvas are drawn with
// (ScreenControlBinding.h), in the look in force (light or dark): the box
// coordinates are the root view's, y upward. Main thread only.
#include <optional>
#include <string>

#include "platform/UI/Appearance.h"
#include "platform/UI/Geometry.h"

namespace platform {

class GraphicsContext;

GraphicsColor faceColor(InterfaceColor role);
// A box of the control's face colour in a one-point frame.
void drawFramedBox(GraphicsContext& context, const GraphicsRect& box);
// The text from the left edge (after `inset`) in the desktop's interface
// font, no larger than the box holds, its baseline placed to centre the
// font's capitals in the box (its descenders kept inside); in the disabled
// colour, or `color` over the standard one.
void drawFaceText(GraphicsContext& context, const std::string& utf8, const GraphicsRect& box, double inset,
                  bool enabled, std::optional<GraphicsColor> color = std::nullopt);
void drawTriangle(GraphicsContext& context, GraphicsPoint a, GraphicsPoint b, GraphicsPoint c,
                  const GraphicsColor& color);
// A filled round in a frame (a slider's knob, a radio button).
void drawFramedRound(GraphicsContext& context, const GraphicsRect& round, InterfaceColor fill);

}  // namespace platform
