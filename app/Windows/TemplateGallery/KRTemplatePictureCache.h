#pragma once
// The gallery cards' pictures drawn once at the display's scale and kept
// while their models' pictures stay as they are: a card copies its kept
// picture pixel for pixel instead of drawing the template's graph in every
// frame, and the gallery opened again finds the pictures made. A picture
// the model says changed (a new record, a downloaded thumbnail, the next
// slide) is drawn again. Main thread.
#include <cstddef>
#include <map>
#include <memory>

namespace platform {
class GraphicsContext;
}
class KRTemplateView;

class KRTemplatePictureCache {
public:
    // The one the gallery's cards share (never destroyed).
    static KRTemplatePictureCache& shared();

    // The picture kept for the model as it looks now, at `scale` pixels a
    // point; none when it was not made or has changed since.
    platform::GraphicsContext* picture(const std::shared_ptr<KRTemplateView>& model, double scale) const;
    // The picture kept for the model's record at the scale, even if the
    // model has changed it since (a thumbnail's slide before the next):
    // what a card shows until the new one is made. None for another record.
    platform::GraphicsContext* earlier(const std::shared_ptr<KRTemplateView>& model, double scale) const;
    // Draws the model's picture at the scale, keeps it and gives it; none
    // when no bitmap of that size can be made.
    platform::GraphicsContext* make(const std::shared_ptr<KRTemplateView>& model, double scale);
    // The pictures kept, of models that still exist.
    std::size_t size() const;

private:
    struct Kept {
        std::weak_ptr<KRTemplateView> model;
        const void* record = nullptr;
        int requests = 0;
        double scale = 1;
        std::unique_ptr<platform::GraphicsContext> picture;
    };
    void dropGone();
    const Kept* keptFor(const std::shared_ptr<KRTemplateView>& model, double scale) const;

    std::map<const KRTemplateView*, Kept> kept_;
};
