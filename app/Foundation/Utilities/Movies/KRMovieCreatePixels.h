#pragma once
// The work of rendering one movie frame: the drawing stored under the
// frame's entry, drawn at the movie's size and scale into the buffer the
// movie takes. The buffer stays here until the append takes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Movies/KRMovieFrameRenderer.h"
#include "platform/UI/Geometry.h"

class VQDataFileBinary;

class KRMovieCreatePixels {
public:
    KRMovieCreatePixels(std::shared_ptr<VQDataFileBinary> dataFile, std::string graphName,
                        platform::GraphicsSize frameSize, double sizeScale, int64_t time);

    // Renders the frame (none kept when the bitmap cannot be made). `spare`
    // are planes of the movie to fill again, `bitmapMemory` a bitmap kept
    // from an earlier frame (both may be empty).
    void main(platform::moviepixels::Planes spare = {}, std::vector<uint32_t>* bitmapMemory = nullptr);

    const std::string& graphName() const { return graphName_; }
    // The presentation time, at the movie's time scale.
    int64_t time() const { return time_; }
    bool hasPixelBuffer() const { return pixelBuffer_ != nullptr; }
    // Hands the rendered frame over; none before main or when it failed.
    std::unique_ptr<KRMoviePixels> takePixelBuffer() { return std::move(pixelBuffer_); }

private:
    std::shared_ptr<VQDataFileBinary> dataFile_;
    std::string graphName_;
    platform::GraphicsSize frameSize_;
    double sizeScale_;
    std::unique_ptr<KRMoviePixels> pixelBuffer_;
    int64_t time_;
};
