#pragma once
// The deflate of a PDF's page contents, done here rather than by cairo
// (inside the module only).
//
// cairo deflates a page's content stream in one pass at zlib's default
// level, on the drawing thread, while it writes; for a page of many paths
// that is about half the time of the whole PDF. So cairo is asked to write
// content streams plain, and the finished document's plain streams are
// deflated here in parts at once, the objects moved up or down and the
// cross-reference table written again. A page's content stream of more
// than a megabyte of text is cut into several streams deflated at once,
// each a new object the page names in its contents.
#include <cstdint>
#include <vector>

namespace platform {
class GraphicsPDFImages;
class GraphicsPDFPaths;
class GraphicsPDFText;
}

namespace platform::pdfstreams {

// Makes cairo's PDF surfaces created from now on write content streams
// without compression (through cairo's debug switch, set once for the
// process).
void askCairoForPlainContent();

// Deflates every stream of the PDF that has no filter yet, in place, after
// writing the text of the strokes `paths` holds and of the glyph runs
// `text` holds over their stand-ins, and with the image objects of
// `images` in place of their stand-ins'. False, and the bytes left as they
// were, for a file this does not know how to read (it reads the layout
// cairo writes: one cross-reference section with byte offsets, no object
// streams) or a stand-in it cannot replace.
bool deflatePlainStreams(std::vector<uint8_t>& pdf, const GraphicsPDFPaths* paths = nullptr,
                         const GraphicsPDFText* text = nullptr, const GraphicsPDFImages* images = nullptr);

// Whether a page of more than a megabyte of text is cut into several
// streams (on unless a test compares it with the page in one stream).
void setCutsLargePages(bool on);

}  // namespace platform::pdfstreams
