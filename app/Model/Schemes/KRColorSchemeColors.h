#pragma once
// Colour-space conversions of the schemes' colours (the "set all colours
// to CMYK, RGB or greyscale" actions), alpha kept.
#include "shared/Support/Misc/Container/VQColor.h"

VQColor KRColorConvertedToRGB(const VQColor& color);
VQColor KRColorConvertedToCMYK(const VQColor& color);
// The luminance-weighted grey (0.299 red, 0.587 green, 0.114 blue).
VQColor KRColorConvertedToGrayscale(const VQColor& color);
// The colour with its alpha multiplied by the factor; the colour itself for 1.
VQColor KRColorWithAlphaFactor(const VQColor& color, double factor);
