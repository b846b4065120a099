#pragma once
// A PDF document whose pages are drawn into a graphics context as vector
// graphics (through poppler's GLib interface, onto the context's cairo
// surface), so that an embedded page stays vector in PDF, PostScript and
// SVG output.
//
// A document is read-only once opened; drawing it from several threads is
// serialised inside.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/GraphicsContext/GraphicsGeometry.h"

namespace platform {

class GraphicsPDFDocument {
public:
    // None for bytes poppler cannot open, or a document without pages.
    static std::shared_ptr<const GraphicsPDFDocument> fromData(std::vector<uint8_t> bytes);
    ~GraphicsPDFDocument();
    GraphicsPDFDocument(const GraphicsPDFDocument&) = delete;
    GraphicsPDFDocument& operator=(const GraphicsPDFDocument&) = delete;

    const std::vector<uint8_t>& data() const { return bytes_; }
    int pageCount() const;
    // The page's size in points (width, height); zero for a page that does not exist.
    GraphicsRect pageBounds(int page) const;

private:
    friend class GraphicsContext;
    GraphicsPDFDocument() = default;
    // Renders the page with the page's top-left corner at the user-space
    // origin and y down, as poppler draws.
    void renderPage(int page, void* cairoContext) const;

    std::vector<uint8_t> bytes_;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    mutable std::mutex lock_;
};

}  // namespace platform
