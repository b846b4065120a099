// One triangulated surface rendered by the 3D scene into a bitmap and
// written as PNG: the timed part of bench/scene_vs_matplotlib.sh.
//   bench_scene --once <folder> <width> <height>
// reads <folder>/points.f32 (x, y, z a point) and <folder>/triangles.i32
// (three point numbers a triangle), times from the arrays in memory to the
// written <folder>/ambrel.png (normals, mesh, device, render, read-back,
// PNG), prints milliseconds and the peak resident memory in MB.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLTriangleCollection.h"

namespace {

template <typename T>
std::vector<T> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<size_t>(in.tellg());
    std::vector<T> v(bytes / sizeof(T));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(T)));
    return v;
}

// Per-point normals: the sum of the faces around each point.
VQFloatArrayContainer::Ptr pointNormals(const std::vector<float>& p, const std::vector<int32_t>& t) {
    auto normals = VQFloatArrayContainer::createArrayOfSizeMN(3, static_cast<int64_t>(p.size() / 3));
    float* n = normals->mutableFloatPointer();
    std::fill(n, n + p.size(), 0.0f);
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        const float *a = &p[3 * t[k]], *b = &p[3 * t[k + 1]], *c = &p[3 * t[k + 2]];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float f[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (int corner = 0; corner < 3; ++corner)
            for (int axis = 0; axis < 3; ++axis) n[3 * t[k + corner] + axis] += f[axis];
    }
    return normals;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_scene --once <folder> <width> <height>\n");
        return 2;
    }
    const std::string folder = argv[2];
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const std::vector<float> p = readAll<float>(folder + "/points.f32");
    const std::vector<int32_t> t = readAll<int32_t>(folder + "/triangles.i32");
    const auto start = std::chrono::steady_clock::now();
    auto points = VQFloatArrayContainer::createArrayOfSizeMN(3, static_cast<int64_t>(p.size() / 3));
    std::memcpy(points->mutableFloatPointer(), p.data(), p.size() * sizeof(float));
    auto triangles = VQIntArrayContainer::createArrayOfSizeMN(3, static_cast<int64_t>(t.size() / 3));
    std::memcpy(triangles->mutableIntPointer(), t.data(), t.size() * sizeof(int32_t));
    auto mesh = VQGLTriangleCollection::create(points, triangles, nullptr, pointNormals(p, t));
    if (!mesh) return 1;
    mesh->setColor(VQColor::rgb(0.2, 0.4, 0.8));
    VQGLGraphic scene;
    scene.addDrawingObject(mesh);
    scene.setCameraPosition({-6, -8, 6});
    const auto bitmap = scene.renderBitmap(width, height);
    if (!bitmap) return 1;
    const auto png = platform::ImageIO::encodePNG(*bitmap);
    if (!png) return 1;
    std::ofstream(folder + "/ambrel.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.1f\n", ms, usage.ru_maxrss / 1024.0);
    return 0;
}
