// A page-sized picture of dots written into a PDF: the bitmap a scatter of
// 200,000 points or more becomes (one dot a point) at the PDF's 300 pixels
// an inch, 2,086 × 1,565 pixels for a plot of 500 × 375 points, in black or
// in a colour; by the program (its planes deflated in parts at once over a
// stand-in) and, for the comparison, by cairo (one pass at zlib's default
// level on the drawing thread).
//   bench_pdf_image --once <black|colour> <ours|cairo>   one page: ms and bytes
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPDFImages.h"
#include "platform/ImageIO/BitmapImage.h"

namespace {

constexpr int kWide = 2086, kHigh = 1565;

// One dot in twenty pixels or so, scattered, on a clear ground.
std::shared_ptr<platform::BitmapImage> dots(bool colour) {
    auto image = platform::BitmapImage::createRGBA(kWide, kHigh);
    for (int y = 0; y < kHigh; ++y) {
        uint8_t* row = image->mutableRow(y);
        for (int x = 0; x < kWide; ++x) {
            const bool on = (uint32_t(x) * 7919u + uint32_t(y) * 104729u) % 97u < 5;
            uint8_t* p = row + 4 * x;
            p[0] = colour ? 31 : 0, p[1] = colour ? 119 : 0, p[2] = colour ? 180 : 0, p[3] = on ? 255 : 0;
        }
    }
    return image;
}

size_t page(const platform::BitmapImage& image, bool ours) {
    platform::GraphicsPDFImages::setWritesLargeImages(ours);
    auto c = platform::GraphicsContext::createPDF(500, 375);
    c->drawImage(image, {0, 0, 500, 375});
    return c->finishDocument().size();
}

void run(benchmark::State& state, bool colour, bool ours) {
    const auto image = dots(colour);
    for (auto _ : state) benchmark::DoNotOptimize(page(*image, ours));
}

void BM_BlackDotsOurs(benchmark::State& s) { run(s, false, true); }
void BM_BlackDotsCairo(benchmark::State& s) { run(s, false, false); }
void BM_ColourDotsOurs(benchmark::State& s) { run(s, true, true); }
void BM_ColourDotsCairo(benchmark::State& s) { run(s, true, false); }

}  // namespace

BENCHMARK(BM_BlackDotsOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlackDotsCairo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColourDotsOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColourDotsCairo)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const auto image = dots(std::strcmp(argv[2], "colour") == 0);
        const auto start = std::chrono::steady_clock::now();
        const size_t bytes = page(*image, std::strcmp(argv[3], "ours") == 0);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.2f %zu\n", ms, bytes);
        return bytes ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
