/*
 * Answers a movie writer's questions from one open document: the frame size, the drawing of a
 * frame, and the animation's times. Each call goes straight to the document or its current graph,
 * and nothing is cached here. Frames depend on the document's state, so the time is set with
 * setAnimationTime before frameDrawing is asked. suspendDrawing and resumeDrawing enclose the
 * whole run.
 */
#include "app/Document/KRDocumentMovieFrames.h"

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Foundation/Views/KRExportSize.h"

// False as well when there is no current graph or it has no canvas settings.
bool KRDocumentMovieFrames::sizeDependsOnAnimationParameter() const {
    DataDocumentDrawing* graph = document_.currentGraph();
    KRCanvasSettings* canvas = graph ? graph->canvasSettingsCommand() : nullptr;
    return canvas && canvas->sizeDependsOnAnimationParameter();
}

KRSize KRDocumentMovieFrames::drawingViewSize() const {
    DataDocumentDrawing* graph = document_.currentGraph();
    // Without a graph a pair of zeros goes in, and KRDrawingSizeOrDefault settles the size.
    const auto [width, height] = KRDrawingSizeOrDefault(graph ? graph->drawingViewSize() : std::pair<double, double>{});
    return {width, height};
}

std::optional<VQDrawingGroup::Ptr> KRDocumentMovieFrames::frameDrawing(KRSize size,
                                                                      const platform::PropertyList& info) {
    // The cast gives null both for no current graph and for one that is no drawing delegate, so
    // either case yields no frame.
    auto* delegate = dynamic_cast<KRDrawingViewDelegate*>(document_.currentGraph());
    if (!delegate) return std::nullopt;
    return delegate->createGraphic(size, 1, false, &info, nullptr, nullptr);
}

// The document's own answers are not const (the duration is an expression
// over its variables); the writer only reads them.
double KRDocumentMovieFrames::animationDuration() const { return document_.animationDuration(); }
double KRDocumentMovieFrames::animationStarts() const { return document_.animationStarts(); }
double KRDocumentMovieFrames::animationStops() const { return document_.animationStops(); }
double KRDocumentMovieFrames::animationStep() const { return document_.animationStep(); }
double KRDocumentMovieFrames::currentAnimationTime() const { return document_.currentAnimationTime(); }
void KRDocumentMovieFrames::setAnimationTime(double value) { document_.setAnimationTime(value); }

// The menus, the graphs and the thumbnails of the strip wait while the
// frames are written; each catches up once afterwards.
void KRDocumentMovieFrames::suspendDrawing() {
    document_.setSuppressMenuUpdateCallback(true);
    document_.setDrawingSuspended(true);
    document_.stopThumbnailRedraw();
}

// Undoes the three holds of suspendDrawing, so it must also be reached when writing fails or is
// cancelled.
void KRDocumentMovieFrames::resumeDrawing() {
    document_.setSuppressMenuUpdateCallback(false);
    document_.setDrawingSuspended(false);
    document_.startThumbnailRedraw();
}
void KRDocumentMovieFrames::startingAChangeEvent() { document_.startingAChangeEvent(); }
void KRDocumentMovieFrames::endingAChangeEvent() { document_.endingAChangeEvent(); }

// Points into the document's own animation controls: never null, and not the caller's to delete.
KRProgressBar* KRDocumentMovieFrames::progressBar() { return &document_.animationControls().progress(); }
