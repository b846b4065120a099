/*
 * Reads the output options of a drawing request from a dictionary; a missing or wrongly typed
 * entry leaves the field's default.
 */
#include "app/DrawCenters/Graph/KRGraphLayout.h"

KROutputInfo KROutputInfo::fromPropertyList(const platform::PropertyList* info) {
    KROutputInfo out;
    if (!info || !info->isDictionary()) return out;
    out.raw = *info;
    if (const platform::PropertyList* d = info->get("Destination"); d && d->isString()) out.destination = d->asString();
    // Only the presence of the key counts here and for "For thumbnail": a stored false still turns
    // the option on.
    out.retina = info->contains("Retina");
    if (const platform::PropertyList* f = info->get("Final scale"); f && f->isNumber()) out.finalScale = f->asReal(1);
    out.forThumbnail = info->contains("For thumbnail");
    if (const platform::PropertyList* p = info->get("Presentation")) out.presentation = p->asBool(p->isString());
    if (const platform::PropertyList* f = info->get("Presentation Frame"); f && f->isString())
        out.presentationFrame = f->asString();
    return out;
}
