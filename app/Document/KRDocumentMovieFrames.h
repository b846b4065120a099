#pragma once
// The document as the movie frames writer sees it: the current graph's
// drawing at each value of the animated slider, and the slider's range,
// step and duration.
#include "app/Foundation/Utilities/Movies/KRMovieFramesSource.h"

class AmbrelDocument;

class KRDocumentMovieFrames : public KRMovieFramesSource {
public:
    explicit KRDocumentMovieFrames(AmbrelDocument& document) : document_(document) {}

    bool sizeDependsOnAnimationParameter() const override;
    // The current graph's size; a graph that was never shown gets the
    // exporter's default size.
    KRSize drawingViewSize() const override;
    std::optional<VQDrawingGroup::Ptr> frameDrawing(KRSize size, const platform::PropertyList& info) override;

    double animationDuration() const override;
    double animationStarts() const override;
    double animationStops() const override;
    double animationStep() const override;
    double currentAnimationTime() const override;
    void setAnimationTime(double value) override;

    void suspendDrawing() override;
    void resumeDrawing() override;
    void startingAChangeEvent() override;
    void endingAChangeEvent() override;
    KRProgressBar* progressBar() override;

private:
    AmbrelDocument& document_;
};
