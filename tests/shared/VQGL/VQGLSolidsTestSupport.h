#pragma once
// What the solid tests share: reading a pixel of a rendered scene and
// rendering POV-Ray statements with povray.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ImageIO/BitmapImage.h"
#include "tests/support/TestSupport.h"

namespace vqgl_test {

inline std::array<int, 4> pixel(const platform::BitmapImage& image, int x, int y) {
    uint8_t p[4];
    image.rgbaAt(x, y, p);
    return {p[0], p[1], p[2], p[3]};
}

// Renders the statements under a camera at (0, -10, 0) looking at the origin
// with a light behind it on a white background; gives the number of pixels
// that are not white, or -1 when povray refuses the file.
inline int povrayCoverage(const std::filesystem::path& dir, const std::string& statements) {
    const auto pov = dir / "objects.pov", png = dir / "objects.png";
    std::ofstream(pov) << "camera { location <0,-10,0> look_at <0,0,0> sky <0,0,1> angle 40 right <-4/3,0,0> }\n"
                          "light_source { <2,-10,5> color rgb <1,1,1> }\n"
                          "background { color rgb <1,1,1> }\n"
                       << statements;
    const auto render = ambrel_test::run("povray -D -GA +W80 +H60 +FN +I" + pov.string() + " +O" + png.string());
    if (render.status != 0) {
        ADD_FAILURE() << render.output;
        return -1;
    }
    const auto count = ambrel_test::run(
        "/usr/bin/python3 -c \"from PIL import Image; import sys; im=Image.open(sys.argv[1]).convert('RGB');"
        " print(sum(1 for x in range(im.width) for y in range(im.height) if im.getpixel((x,y))!=(255,255,255)))\" " +
        png.string());
    return count.status == 0 ? std::stoi(count.output) : -1;
}

}  // namespace vqgl_test
