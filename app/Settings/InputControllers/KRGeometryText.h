#pragma once
// The stored texts of sizes "{w, h}" and rectangles "{{x, y}, {w, h}}",
// written and read whatever the user's locale.
#include <optional>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

namespace KRGeometryText {

std::string sizeText(_Point2D size);
std::string rectText(const VQRect& rect);
// None unless the text holds exactly two (four) numbers; the numbers may be
// of any value, non-finite ones included.
std::optional<_Point2D> sizeFromText(const std::string& text);
std::optional<VQRect> rectFromText(const std::string& text);

}  // namespace KRGeometryText
