#pragma once
// One movie frame: the drawing stored under a frames-file entry, rendered on
// opaque white at a scale and laid out as 32-bit ARGB pixels (A, R, G, B in
// memory). A frame whose entry is missing or unreadable becomes white.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VQDataFileBinary;

struct KRMoviePixels {
    int width = 0, height = 0;
    int64_t stride = 0;
    std::vector<uint8_t> argb;
};

class KRMovieFrameRenderer {
public:
    // None when the bitmap cannot be made (too large, out of memory).
    static std::unique_ptr<KRMoviePixels> render(VQDataFileBinary& file, const std::string& entry, double width,
                                                 double height, double scale);
};
