#pragma once
// One movie frame: the drawing stored under a frames-file entry, rendered on
// opaque white at a scale and converted, on the rendering thread, into the
// planes the movie's encoder takes. A frame whose entry is missing or
// unreadable becomes white.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/MovieWriter/MoviePixels.h"

class VQDataFileBinary;

struct KRMoviePixels {
    int width = 0, height = 0;  // the rendered bitmap's pixels
    platform::moviepixels::Planes planes;
};

class KRMovieFrameRenderer {
public:
    // None when the bitmap cannot be made (too large, out of memory).
    // `planes` may be spare planes of the movie, filled again; the bitmap is
    // drawn into `bitmapMemory` when given (kept by the caller for the next
    // frame), else into memory of its own.
    static std::unique_ptr<KRMoviePixels> render(VQDataFileBinary& file, const std::string& entry, double width,
                                                 double height, double scale,
                                                 platform::moviepixels::Planes planes = {},
                                                 std::vector<uint32_t>* bitmapMemory = nullptr);
};
