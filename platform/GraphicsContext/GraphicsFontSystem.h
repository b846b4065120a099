#pragma once
// The text system's start: fontconfig's configuration and the table of the
// installed faces are read, and the calling thread's text shaper is made.
// Both are otherwise made by the first font or text that needs them, which
// then waits for them (tens of milliseconds on a busy machine); a program
// that shows windows does this at its start so that the first window's
// first paint does not. Fonts at their sizes and their glyphs are still made
// when first used. Safe to call more than once and from any thread (the
// shaper is the calling thread's).
namespace platform {

void loadFontSystem();

}  // namespace platform
