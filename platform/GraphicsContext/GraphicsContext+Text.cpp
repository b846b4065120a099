#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsContextImpl.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsFontFace.h"

namespace platform {

namespace {

PangoFontDescription* descriptionFor(const GraphicsFont& font) {
    const GraphicsFontFace& face = font.face();
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, face.family.c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(FcWeightToOpenType(face.weight)));
    pango_font_description_set_style(d, face.slant == 0     ? PANGO_STYLE_NORMAL
                                        : face.slant == 100 ? PANGO_STYLE_ITALIC
                                                            : PANGO_STYLE_OBLIQUE);
    PangoStretch stretch = PANGO_STRETCH_NORMAL;
    if (face.width <= 75) stretch = PANGO_STRETCH_CONDENSED;
    else if (face.width < 100) stretch = PANGO_STRETCH_SEMI_CONDENSED;
    else if (face.width > 100) stretch = PANGO_STRETCH_EXPANDED;
    pango_font_description_set_stretch(d, stretch);
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    return d;
}

// Each thread lays text out with a font map of its own (pango's font maps
// are not shared between threads), released when the thread ends.
class ThreadFontMap {
public:
    ~ThreadFontMap() {
        if (map_) g_object_unref(map_);
    }
    PangoFontMap* get() {
        if (!map_) map_ = pango_cairo_font_map_new();
        return map_;
    }

private:
    PangoFontMap* map_ = nullptr;
};

thread_local ThreadFontMap threadFontMap;

// Text is laid out so that its measurements do not depend on the surface:
// no hinting of metrics or outlines, unrounded glyph positions. Each thread
// keeps one context and one layout per use (measuring, drawing) and only
// changes what differs from the last text: making them afresh for every
// label cost as much as shaping it.
class ThreadLayout {
public:
    ~ThreadLayout() {
        if (layout_) g_object_unref(layout_);
        if (context_) g_object_unref(context_);
        if (description_) pango_font_description_free(description_);
    }
    PangoLayout* layoutFor(cairo_t* cr, const std::string& text, const GraphicsFont& font) {
        if (!context_) {
            context_ = pango_font_map_create_context(threadFontMap.get());
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            pango_cairo_context_set_font_options(context_, options);
            cairo_font_options_destroy(options);
            pango_context_set_round_glyph_positions(context_, FALSE);
            layout_ = pango_layout_new(context_);
        }
        const guint serial = pango_context_get_serial(context_);
        pango_cairo_update_context(cr, context_);
        // The context's font options stay ours: the surface's would hint.
        if (pango_context_get_serial(context_) != serial) pango_layout_context_changed(layout_);
        PangoFontDescription* d = descriptionFor(font);
        if (!description_ || !pango_font_description_equal(d, description_)) {
            pango_layout_set_font_description(layout_, d);
            if (description_) pango_font_description_free(description_);
            description_ = d;
        } else {
            pango_font_description_free(d);
        }
        pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
        return layout_;
    }

private:
    PangoContext* context_ = nullptr;
    PangoLayout* layout_ = nullptr;
    PangoFontDescription* description_ = nullptr;
};

thread_local ThreadLayout drawingLayout, measuringLayout;

// A 1 x 1 surface per thread to measure on.
class ThreadMeasuringSurface {
public:
    ~ThreadMeasuringSurface() {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
    }
    cairo_t* get() {
        if (!cr_) {
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cr_ = cairo_create(surface_);
        }
        return cr_;
    }

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

thread_local ThreadMeasuringSurface measuringSurface;

bool validUTF8(const std::string& text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

} // namespace

void GraphicsContext::showText(const std::string& utf8, const GraphicsFont& font, GraphicsPoint origin) {
    if (!impl_->usable() || utf8.empty() || !validUTF8(utf8) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    cairo_t* cr = impl_->cr;
    PangoLayout* layout = drawingLayout.layoutFor(cr, utf8, font);
    const double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    cairo_scale(cr, 1, -1);
    cairo_move_to(cr, 0, -baseline);
    const auto mode = impl_->state().textMode;
    if (mode == TextMode::Fill) {
        paintSource(impl_->state().fill);
        pango_cairo_show_layout(cr, layout);
    } else {
        pango_cairo_layout_path(cr, layout);
        if (mode == TextMode::FillStroke) {
            paintSource(impl_->state().fill);
            cairo_fill_preserve(cr);
        }
        paintSource(impl_->state().stroke);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void GraphicsContext::showWrappedText(const std::string& utf8, const GraphicsFont& font, const GraphicsRect& box) {
    if (!impl_->usable() || utf8.empty() || !validUTF8(utf8) || !(box.width > 0) || !std::isfinite(box.x) ||
        !std::isfinite(box.y + box.height))
        return;
    cairo_t* cr = impl_->cr;
    PangoLayout* layout = drawingLayout.layoutFor(cr, utf8, font);
    pango_layout_set_width(layout, int(box.width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    cairo_save(cr);
    cairo_translate(cr, box.x, box.y + box.height);
    cairo_scale(cr, 1, -1);
    cairo_move_to(cr, 0, 0);
    paintSource(impl_->state().fill);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    pango_layout_set_width(layout, -1);
}

GraphicsTextExtent GraphicsContext::measureText(const std::string& utf8, const GraphicsFont& font) {
    GraphicsTextExtent extent;
    if (utf8.empty() || !validUTF8(utf8)) return extent;
    PangoLayout* layout = measuringLayout.layoutFor(measuringSurface.get(), utf8, font);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    extent.width = logical.width / static_cast<double>(PANGO_SCALE);
    extent.ascent = baseline - logical.y / static_cast<double>(PANGO_SCALE);
    extent.descent = (logical.y + logical.height) / static_cast<double>(PANGO_SCALE) - baseline;
    const double scale = PANGO_SCALE;
    extent.ink = GraphicsRect{ink.x / scale, baseline - (ink.y + ink.height) / scale, ink.width / scale,
                              ink.height / scale};
    return extent;
}

double GraphicsContext::measureWrappedTextHeight(const std::string& utf8, const GraphicsFont& font, double width) {
    if (utf8.empty() || !validUTF8(utf8) || !(width > 0)) return 0;
    PangoLayout* layout = measuringLayout.layoutFor(measuringSurface.get(), utf8, font);
    pango_layout_set_width(layout, int(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // The shared layout goes back to one line for the other measurements.
    pango_layout_set_width(layout, -1);
    return logical.height / static_cast<double>(PANGO_SCALE);
}

}  // namespace platform
