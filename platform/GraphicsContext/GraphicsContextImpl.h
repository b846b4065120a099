#pragma once
// The inside of a GraphicsContext, shared by its source files.
#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsAntialiasScope.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPDFImages.h"
#include "platform/GraphicsContext/GraphicsPDFPaths.h"
#include "platform/GraphicsContext/GraphicsPDFText.h"
#include "platform/GraphicsContext/GraphicsStrokeBands.h"

namespace platform {

struct PreparedTextRun;

struct GraphicsContext::Impl {
    struct State {
        GraphicsColor fill{0, 0, 0, 1};
        GraphicsColor stroke{0, 0, 0, 1};
        double alpha = 1;
        bool shouldAntialias = true;
        int interpolation = 0;
        bool shadow = false;
        GraphicsPoint shadowOffset;
        double shadowBlur = 0;
        GraphicsColor shadowColor{0, 0, 0, 1.0 / 3.0};
        TextMode textMode = TextMode::Fill;
        size_t dashCount = 0;
        int lineCap = 0, lineJoin = 0;
        // The clips set in this state and those around it while all were
        // rectangles (a few); unknown after any other clip.
        std::array<strokebands::ClipRect, 4> clipRects{};
        size_t clipRectCount = 0;
        bool clipsKnown = true;
        strokebands::KnownClips knownClips() const { return {clipRects.data(), clipRectCount, clipsKnown}; }
    };

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::vector<uint8_t> bytes;  // what a document surface wrote
    std::vector<State> states{State{}};
    // Open transparency layers: the state to composite with at their end,
    // and the size of the state stack just inside them.
    struct Layer {
        State outer;
        size_t base = 0;
    };
    std::vector<Layer> layers;
    // Images and layers painted onto a document or layer surface, released
    // after it is finished or gone. Released while the document refers to
    // them, each would be copied by cairo for the document, and a copy it
    // cannot make leaves the document reading freed memory.
    std::vector<cairo_surface_t*> keptImages;
    // Large strokes of a PDF whose text is written when it is finished.
    GraphicsPDFPaths pdfPaths;
    // Long runs of glyphs of a PDF whose text is written when it is finished.
    GraphicsPDFText pdfText;
    // Large images of a PDF, written in place of their stand-ins when it is finished.
    GraphicsPDFImages pdfImages;
    bool allowsAntialiasing = true;
    bool finished = false;
    // Segments added to the current path since it was last begun or used
    // (what may make a stroke large enough to draw in bands).
    size_t pathSegments = 0;
    // At most this many points (moves and line ends) are in the current
    // path while it holds only straight lines; SIZE_MAX once a curve or an
    // arc went in. A stroke of too few for two bands is not looked at.
    size_t pathPointsAtMost = 0;
    void addedPoints(size_t n) {
        pathPointsAtMost = pathPointsAtMost > SIZE_MAX - n ? SIZE_MAX : pathPointsAtMost + n;
    }
    // Whether the current path is one rectangle added alone (and which), so
    // that a clip with it can be known.
    enum class PathShape { Empty, OneRect, Other } pathShape = PathShape::Empty;
    GraphicsRect pathRect;
    void pathUsed() {
        pathSegments = 0;
        pathPointsAtMost = 0;
        pathShape = PathShape::Empty;
    }
    void noteClip();
    // Why a part could not be drawn (an image cairo could not hold, memory
    // that ran out); empty while everything was drawn.
    std::string failure;
    // A run of labels put together on other threads while what comes
    // before it is drawn (its threads are waited for when it goes).
    std::shared_ptr<PreparedTextRun> preparedRun;

    State& state() { return states.back(); }
    size_t stateFloor() const { return layers.empty() ? 1 : layers.back().base; }
    const State& state() const { return states.back(); }
    void releaseKeptImages() {
        for (cairo_surface_t* s : keptImages) cairo_surface_destroy(s);
        keptImages.clear();
    }
    bool usable() const { return cr && !finished && cairo_status(cr) == CAIRO_STATUS_SUCCESS; }
    void applyAntialias() {
        const cairo_antialias_t smooth = FastAntialiasScope::active() ? CAIRO_ANTIALIAS_FAST : CAIRO_ANTIALIAS_DEFAULT;
        cairo_set_antialias(cr, state().shouldAntialias && allowsAntialiasing ? smooth : CAIRO_ANTIALIAS_NONE);
    }
};

// Paints the shadow of a layer's group pattern under it, as `outer` asks.
void paintLayerShadow(GraphicsContext::Impl& impl, cairo_pattern_t* group, const GraphicsContext::Impl::State& outer);

}  // namespace platform
