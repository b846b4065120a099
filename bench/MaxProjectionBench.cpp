// A maximum intensity projection of a 16-bit volume along z into a bitmap:
// the timed part of bench/max_projection_vs_numpy.sh.
//   bench_max_projection --once <volume.u16> <m> <n> <o> <width> <height>
// reads the volume (m x n x o unsigned 16-bit, x fastest), then times two
// steps apart and prints both in milliseconds: the upload (a first render of
// one pixel, which makes the GPU buffer of the volume and compiles the
// pipeline) and the projection (one render of width x height along z, read
// back into a bitmap), with the peak resident memory in MB.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQMetalMaxProjection.h"
#include "shared/VQGL/XRMetalDrawingOffscreenController.h"

int main(int argc, char** argv) {
    if (argc != 8 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_max_projection --once <volume.u16> <m> <n> <o> <width> <height>\n");
        return 2;
    }
    const int64_t m = std::atoll(argv[3]), n = std::atoll(argv[4]), o = std::atoll(argv[5]);
    const double width = std::atof(argv[6]), height = std::atof(argv[7]);
    auto volume = VQUShortArrayContainer::createArrayOfSizeMNO(m, n, o);
    std::ifstream(argv[2], std::ios::binary)
        .read(reinterpret_cast<char*>(volume->mutableUShortPointer()), static_cast<std::streamsize>(m * n * o * 2));
    auto projection =
        VQMetalMaxProjection::create(volume, nullptr, {0, 0, 0}, {1, 1, 1}, 0, 65535, VQColor::rgb(1, 1, 1), false);
    VQGLGraphic scene;
    scene.setBackgroundColor(VQColor::rgb(0, 0, 0));
    scene.addDrawingObject(projection);
    XRMetalDrawingOffscreenController controller;
    const VQBoundingBox3D box = projection->boundingBox();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (!controller.renderGraphicZWithBox(scene, box, {1, 1})) return 1;
    const auto uploaded = Clock::now();
    const auto image = controller.renderGraphicZWithBox(scene, box, {width, height});
    const auto done = Clock::now();
    if (!image) return 1;
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.1f %.1f\n", ms(uploaded, done), ms(start, uploaded), usage.ru_maxrss / 1024.0);
    return 0;
}
