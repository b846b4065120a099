/*
 * Holds one frame's render parameters until main draws the frame, then keeps the result for the
 * append.
 */
#include "app/Foundation/Utilities/Movies/KRMovieCreatePixels.h"

#include "shared/Support/DataStorage/VQDataFileBinary.h"

KRMovieCreatePixels::KRMovieCreatePixels(std::shared_ptr<VQDataFileBinary> dataFile, std::string graphName,
                                         platform::GraphicsSize frameSize, double sizeScale, int64_t time)
    : dataFile_(std::move(dataFile)), graphName_(std::move(graphName)), frameSize_(frameSize), sizeScale_(sizeScale),
      time_(time) {}

void KRMovieCreatePixels::main(platform::moviepixels::Planes spare, std::vector<uint32_t>* bitmapMemory) {
    // The planes are moved in and used up, while the bitmap is lent by pointer. A null result
    // makes hasPixelBuffer false.
    pixelBuffer_ = KRMovieFrameRenderer::render(*dataFile_, graphName_, frameSize_.width, frameSize_.height,
                                                sizeScale_, std::move(spare), bitmapMemory);
}
