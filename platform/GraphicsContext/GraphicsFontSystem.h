#pragma once
// The text system's start: fontconfig's configuration and the table of the
// installed faces are read, and the calling thread's text shaper is made.
// Both are otherwise made by the first font or text that needs them, which
// then waits for them (tens of milliseconds on a busy machine); a program
// that shows windows does this at its start so that the first window's
// first paint does not. Fonts at their sizes and their glyphs are still made
// when first used, unless prepared. Safe to call more than once and from any
// thread (the shaper is the calling thread's).
#include <initializer_list>
#include <string_view>

namespace platform {

class GraphicsFont;

void loadFontSystem();

// Makes on the calling thread, ahead of its first text, what drawing runs of
// the characters in the font would make on first use: the face at its size,
// each character and each pair of the `paired` characters shaped, and the
// glyph images of each character at each pixel scale (pixels a point).
void prepareTextRuns(const GraphicsFont& font, std::string_view characters, std::string_view paired,
                     std::initializer_list<double> pixelScales);

}  // namespace platform
