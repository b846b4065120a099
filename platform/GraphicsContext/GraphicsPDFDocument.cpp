#include "platform/GraphicsContext/GraphicsPDFDocument.h"

#include <poppler.h>

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsContextImpl.h"
#include "platform/Loading/LazyLibrary.h"

namespace platform {

namespace {
// PDF pages are read and drawn by poppler, opened the first time a PDF is.
LazyLibrary popplerLibrary(AMBREL_SONAME_POPPLER_GLIB);
}  // namespace

#define POPPLER(fn) AMBREL_LAZY_CALL(popplerLibrary, fn)

struct GraphicsPDFDocument::Handle {
    GBytes* bytes = nullptr;
    PopplerDocument* document = nullptr;
    ~Handle() {
        // A document still held by an object destroyed at the process's
        // exit, after the library's own state has gone, is left to the end.
        if (document && popplerLibrary.closing()) LazyLibrary::keepUntilExit(document);
        else if (document) g_object_unref(document);
        if (bytes) g_bytes_unref(bytes);
    }
};

std::shared_ptr<const GraphicsPDFDocument> GraphicsPDFDocument::fromData(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::shared_ptr<GraphicsPDFDocument> doc(new GraphicsPDFDocument());
    doc->bytes_ = std::move(bytes);
    if (!popplerLibrary.available()) return nullptr;
    doc->handle_ = std::make_unique<Handle>();
    // The GBytes refers to our copy, which lives as long as the document.
    doc->handle_->bytes = g_bytes_new_static(doc->bytes_.data(), doc->bytes_.size());
    GError* error = nullptr;
    doc->handle_->document = POPPLER(poppler_document_new_from_bytes)(doc->handle_->bytes, nullptr, &error);
    if (error) g_error_free(error);
    if (!doc->handle_->document || POPPLER(poppler_document_get_n_pages)(doc->handle_->document) < 1) return nullptr;
    return doc;
}

GraphicsPDFDocument::~GraphicsPDFDocument() = default;

int GraphicsPDFDocument::pageCount() const {
    std::lock_guard<std::mutex> lock(lock_);
    return POPPLER(poppler_document_get_n_pages)(handle_->document);
}

GraphicsRect GraphicsPDFDocument::pageBounds(int index) const {
    std::lock_guard<std::mutex> lock(lock_);
    PopplerPage* page = POPPLER(poppler_document_get_page)(handle_->document, index);
    if (!page) return {0, 0, 0, 0};
    double w = 0, h = 0;
    POPPLER(poppler_page_get_size)(page, &w, &h);
    g_object_unref(page);
    return {0, 0, w, h};
}

void GraphicsPDFDocument::renderPage(int index, void* cr) const {
    std::lock_guard<std::mutex> lock(lock_);
    PopplerPage* page = POPPLER(poppler_document_get_page)(handle_->document, index);
    if (!page) return;
    POPPLER(poppler_page_render)(page, static_cast<cairo_t*>(cr));
    g_object_unref(page);
}

void GraphicsContext::drawPDFPage(const GraphicsPDFDocument& document, int page, const GraphicsRect& rect) {
    if (!impl_->usable() || !std::isfinite(rect.x) || !std::isfinite(rect.y) || !(rect.width > 0) ||
        !(rect.height > 0) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;
    const GraphicsRect bounds = document.pageBounds(page);
    if (!(bounds.width > 0) || !(bounds.height > 0)) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
    cairo_translate(cr, rect.x, rect.y + rect.height);
    cairo_scale(cr, rect.width / bounds.width, -rect.height / bounds.height);
    // The page is painted as one group so that the context's alpha applies to it whole.
    cairo_push_group(cr);
    document.renderPage(page, cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, impl_->state().alpha);
    cairo_restore(cr);
}

}  // namespace platform

#undef POPPLER
