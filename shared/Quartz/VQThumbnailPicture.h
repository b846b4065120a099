#pragma once
// A graph's drawing as a thumbnail picture, for the strip of thumbnails and
// the pictures a document hands out: a very large drawing is shrunk first,
// drawn on white at a size that keeps the bitmap small, and placed centred
// in the picture area. None when there is nothing to draw.
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

// graphic: the drawing, of the frame outputRect (0, 0, width, height);
// myFrame: the picture area; pixelSize 0.5 on a screen of backing scale 2.
VQDrawingGroup::Ptr VQThumbnailPicture(const VQDrawingGroup::Ptr& graphic, const VQRect& outputRect,
                                       const VQRect& myFrame, double pixelSize);

// Bitmaps of thumbnails are scaled with high-quality interpolation.
constexpr int kThumbnailInterpolation = 3;
