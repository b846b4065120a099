/*
 * Reads the caller's output dictionary, keeping the defaults for missing or wrongly typed entries,
 * and derives the pixel density of embedded bitmaps.
 */
#include "app/Graphs/Graph/KRGraphLayout.h"

#include <algorithm>
#include <cmath>

KROutputInfo KROutputInfo::fromPropertyList(const platform::PropertyList* info) {
    KROutputInfo out;
    if (!info || !info->isDictionary()) return out;
    out.raw = *info;
    if (const platform::PropertyList* d = info->get("Destination"); d && d->isString()) out.destination = d->asString();
    out.retina = info->contains("Retina");
    if (const platform::PropertyList* f = info->get("Final scale"); f && f->isNumber()) out.finalScale = f->asReal(1);
    out.forThumbnail = info->contains("For thumbnail");
    if (const platform::PropertyList* p = info->get("Presentation")) out.presentation = p->asBool(p->isString());
    if (const platform::PropertyList* f = info->get("Presentation Frame"); f && f->isString())
        out.presentationFrame = f->asString();
    // Zero, negative and non-finite values leave the option empty, so that bitmapScale() falls
    // back to its minimum for vector outputs.
    if (const platform::PropertyList* b = info->get("Bitmap Scale"); b && b->isNumber() && std::isfinite(b->asReal()) &&
                                                                      b->asReal() > 0)
        out.bitmapScale = b->asReal();
    return out;
}

double KRGraphLayout::bitmapScale() const {
    constexpr double kVectorMinimum = 300.0 / 72.0, kMaximum = 20;
    // A vector output asking for 2 gets 300 / 72, about 4.17, and one asking for 30 gets 20. A
    // retina bitmap at scale 1.5 gets 3; its own "Bitmap Scale" is not consulted here.
    double s = output.isVector() ? std::max(kVectorMinimum, output.bitmapScale.value_or(0))
                                 : (output.retina ? 2 : 1) * scale;
    if (!std::isfinite(s) || s <= 0) s = 1;
    return std::min(s, kMaximum);
}
