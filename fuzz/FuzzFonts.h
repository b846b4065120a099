#pragma once
// The fonts the fuzz targets that lay out text see: the tests' font set
// (Liberation and STIX only) unless FONTCONFIG_FILE names another, loaded
// once before the first input so that its one-time set-up stays out of the
// per-input leak checks. Include it in one source file of a target only:
// it also defines the target's leak-check suppressions.
#include <cstdlib>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"

inline void ambrelFuzzFonts() {
#ifdef AMBREL_FUZZ_FONTS_CONF
    setenv("FONTCONFIG_FILE", AMBREL_FUZZ_FONTS_CONF, 0);
#endif
    auto context = platform::GraphicsContext::createBitmap(16, 16, 16, 16);
    for (const char* name : {"Helvetica", "Times-Roman", "Courier", "Symbol", "STIXGeneral"}) {
        auto font = platform::GraphicsFont::named(name, 12);
        if (!font) continue;
        platform::GraphicsContext::measureText("Hx^2 \u03b1\u2211", *font);
        if (context) context->showText("Hx^2 \u03b1\u2211", *font, {2, 8});
    }
}

// A font pattern keeps its element array as an offset from itself, not as a
// pointer, so the leak checker cannot see that the text layout's font caches
// still hold those arrays and reports them, at random points while the
// caches grow, as lost. Everything allocated inside fontconfig is left out
// of the leak report for that reason; our own code frees what it asks of it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
