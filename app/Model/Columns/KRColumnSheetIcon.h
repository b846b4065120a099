#pragma once
// The small table sheet that stands for a column when it is dragged: a frame,
// a header band in the colour of the column's kind and three rows.
#include <memory>

#include "platform/GraphicsContext/GraphicsContext.h"

namespace platform {
class BitmapImage;
}

// A 16-point picture at twice the resolution; none when no bitmap can be made.
std::shared_ptr<platform::BitmapImage> KRColumnSheetIcon(const platform::GraphicsColor& band);
