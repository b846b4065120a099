#pragma once
// One installed font face as fontconfig lists it, with its metrics per em.
// The metrics are read from the font file through FreeType the first time
// they are asked for: reading every installed face up front costs a job that
// draws with one or two of them a tenth of a second.
#include <mutex>
#include <string>

namespace platform {

struct GraphicsFontMetrics {
    // Per em.
    double ascender = 0.9, descender = -0.2, leading = 0, capHeight = 0.7, xHeight = 0.5;
    double underlineThickness = 0.05;
    double italicAngle = 0;
};

struct GraphicsFontFace {
    std::string postScriptName, family, style, fullName, file;
    int index = 0;
    int weight = 80;   // fontconfig weight (80 regular, 200 bold)
    int slant = 0;     // fontconfig slant (0 roman, 100 italic, 110 oblique)
    int width = 100;   // fontconfig width (100 normal)

    // Read once, from any thread; the defaults when the file has no face.
    const GraphicsFontMetrics& metrics() const;

private:
    mutable std::once_flag metricsRead_;
    mutable GraphicsFontMetrics metrics_;
};

}  // namespace platform
