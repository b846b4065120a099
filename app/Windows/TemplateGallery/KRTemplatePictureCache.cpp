/*
 * Keeps one drawn bitmap per template model, found by the model's address and then checked against
 * its weak pointer, record and scale. A card can ask for a bitmap that is still current, settle
 * for an outdated one of the same record, or have a new one drawn in its place. The cache does not
 * keep models alive; entries of gone ones stay until make() sweeps them out.
 */
#include "app/Windows/TemplateGallery/KRTemplatePictureCache.h"

#include <cmath>

#include "app/Settings/Templates/KRTemplateView.h"
#include "platform/GraphicsContext/GraphicsContext.h"

KRTemplatePictureCache& KRTemplatePictureCache::shared() {
    static KRTemplatePictureCache* const cache = new KRTemplatePictureCache();
    return *cache;
}

const KRTemplatePictureCache::Kept* KRTemplatePictureCache::keptFor(const std::shared_ptr<KRTemplateView>& model,
                                                                    double scale) const {
    if (!model) return nullptr;
    const auto found = kept_.find(model.get());
    if (found == kept_.end()) return nullptr;
    const Kept& kept = found->second;
    // A model made where a gone one was is another model.
    if (kept.model.lock() != model || kept.scale != scale || kept.record != model->entry()) return nullptr;
    return &kept;
}

platform::GraphicsContext* KRTemplatePictureCache::picture(const std::shared_ptr<KRTemplateView>& model,
                                                           double scale) const {
    const Kept* kept = keptFor(model, scale);
    if (!kept) return nullptr;
    MBGraphicView& view = model->previewImage();
    // A redraw request raised since the drawing makes the bitmap stale: kept at count 3, it is
    // refused once the view reports 4.
    if (view.graphicOutOfDate() || view.redrawRequests() != kept->requests) return nullptr;
    return kept->picture.get();
}

platform::GraphicsContext* KRTemplatePictureCache::earlier(const std::shared_ptr<KRTemplateView>& model,
                                                           double scale) const {
    const Kept* kept = keptFor(model, scale);
    return kept ? kept->picture.get() : nullptr;
}

platform::GraphicsContext* KRTemplatePictureCache::make(const std::shared_ptr<KRTemplateView>& model, double scale) {
    // Written as a negated comparison so that a NaN scale is turned away too.
    if (!model || !(scale > 0)) return nullptr;
    dropGone();
    MBGraphicView& view = model->previewImage();
    const KRSize size = view.frameSize();
    // Pixels are rounded up so that a fraction is not cut off: 100.5 points at scale 1.5 make 151
    // pixels.
    auto picture = platform::GraphicsContext::createBitmap(int(std::ceil(size.width * scale)),
                                                           int(std::ceil(size.height * scale)), size.width,
                                                           size.height);
    if (!picture) {
        // The older bitmap goes as well, so after a failure earlier() gives none either.
        kept_.erase(model.get());
        return nullptr;
    }
    // The view brings its picture up to date as it draws.
    view.drawRect(*picture, {0, 0, size.width, size.height});
    Kept& kept = kept_[model.get()];
    // The count is read after drawing, so requests raised by the drawing itself do not make the
    // new bitmap stale at once.
    kept = {model, model->entry(), view.redrawRequests(), scale, std::move(picture)};
    // The cache owns the bitmap; the next successful make() for this model destroys it, so callers
    // must not hold on to the pointer.
    return kept.picture.get();
}

std::size_t KRTemplatePictureCache::size() const {
    std::size_t live = 0;
    for (const auto& [at, kept] : kept_)
        if (!kept.model.expired()) ++live;
    return live;
}

void KRTemplatePictureCache::dropGone() {
    std::erase_if(kept_, [](const auto& item) { return item.second.model.expired(); });
}
