#include <pango/pangocairo.h>

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsContextImpl.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsTextShaping.h"

namespace platform {

namespace {

using textshaping::descriptionFor;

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
            context_ = textshaping::newUnhintedContext();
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

void GraphicsContext::showTextInBox(const std::string& utf8, const GraphicsFont& font, const GraphicsRect& box,
                                    const GraphicsColor& color, double inset, bool flipped) {
    if (utf8.empty()) return;
    // The capitals' height taken as 0.7 of the point size.
    const double capitals = 0.7 * font.pointSize();
    saveGState();
    beginPath();
    addRect(box);
    clip();
    setFillColor(color);
    if (flipped) {
        translateCTM(box.x + inset, box.y + (box.height + capitals) / 2);
        scaleCTM(1, -1);
        showText(utf8, font, {0, 0});
    } else {
        showText(utf8, font, {box.x + inset, box.y + (box.height - capitals) / 2});
    }
    restoreGState();
}

void GraphicsContext::showText(const std::string& utf8, const GraphicsFont& font, GraphicsPoint origin) {
    if (!impl_->usable() || utf8.empty() || !validUTF8(utf8) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    cairo_t* cr = impl_->cr;
    // Fills, strokes or both, as the state's text mode says, what `fill`
    // paints at once or what `path` adds as the text's outline.
    const auto paintText = [&](const auto& fill, const auto& path) {
        const auto mode = impl_->state().textMode;
        if (mode == TextMode::Fill) {
            paintSource(impl_->state().fill);
            fill(cr);
            return;
        }
        path(cr);
        if (mode == TextMode::FillStroke) {
            paintSource(impl_->state().fill);
            cairo_fill_preserve(cr);
        }
        paintSource(impl_->state().stroke);
        cairo_stroke(cr);
    };
    // The layout takes the context's transformation before the text's own.
    const textshaping::ShapedLine* line = textshaping::plainLine(utf8, font);
    PangoLayout* layout = line ? nullptr : drawingLayout.layoutFor(cr, utf8, font);
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    cairo_scale(cr, 1, -1);
    if (line) {
        cairo_move_to(cr, 0, 0);
        impl_->addedPoints(1);
        paintText([&](cairo_t* c) { pango_cairo_show_glyph_string(c, line->font, line->glyphs); },
                  [&](cairo_t* c) { pango_cairo_glyph_string_path(c, line->font, line->glyphs); });
    } else {
        cairo_move_to(cr, 0, -pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE));
        impl_->addedPoints(1);
        paintText([&](cairo_t* c) { pango_cairo_show_layout(c, layout); },
                  [&](cairo_t* c) { pango_cairo_layout_path(c, layout); });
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
    impl_->addedPoints(1);
    paintSource(impl_->state().fill);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    pango_layout_set_width(layout, -1);
}

namespace {

// The extent of a line from its rectangles in pango units, y down, the
// baseline `baseline` units below the logical top.
GraphicsTextExtent extentOf(const PangoRectangle& ink, const PangoRectangle& logical, double baseline) {
    const double scale = PANGO_SCALE;
    GraphicsTextExtent extent;
    extent.width = logical.width / scale;
    extent.ascent = (baseline - logical.y) / scale;
    extent.descent = (logical.y + logical.height - baseline) / scale;
    extent.ink = GraphicsRect{ink.x / scale, (baseline - ink.y - ink.height) / scale, ink.width / scale,
                              ink.height / scale};
    return extent;
}

}  // namespace

GraphicsTextExtent GraphicsContext::measureText(const std::string& utf8, const GraphicsFont& font) {
    if (utf8.empty() || !validUTF8(utf8)) return {};
    if (const textshaping::ShapedLine* line = textshaping::plainLine(utf8, font))
        return extentOf(line->ink, line->logical, 0);
    PangoLayout* layout = measuringLayout.layoutFor(measuringSurface.get(), utf8, font);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    return extentOf(ink, logical, pango_layout_get_baseline(layout));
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
