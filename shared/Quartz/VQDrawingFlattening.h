#pragma once
// Bitmaps that stand in for leaves an output cannot show as they are
// (gradients, noise textures): the leaf alone, or over white and opaque.
#include <memory>

#include "shared/Quartz/VQDrawingBasic.h"

class VQDrawingBitmap;

// The node rendered at one pixel per unit over the frame; none for an empty frame.
std::shared_ptr<VQDrawingBitmap> VQDrawingBitmapOf(const VQDrawingBasic::Ptr& node, const VQRect& frame);
// The node over a white rectangle of the frame, as an opaque bitmap.
VQDrawingBasic::Ptr VQDrawingOpaqueBitmapOf(const VQDrawingBasic::Ptr& node, const VQRect& frame);
