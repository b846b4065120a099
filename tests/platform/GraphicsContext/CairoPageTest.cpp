// Drawing into a page of another's cairo context (a printer's page).
#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/GraphicsContext/GraphicsContext.h"

namespace CairoPageTest {

// The pixel's alpha at (x, y) counted from the surface's top-left corner.
int alphaAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] >> 24;
}

TEST(CairoPage, DrawsUpwardFromThePageCornerOverTheHostsTransformAndGivesItBack) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100);
    cairo_t* cr = cairo_create(surface);
    // The host's own placement of the page: 100 points in, scaled by 2.
    cairo_translate(cr, 100, 0);
    cairo_scale(cr, 2, 2);
    cairo_matrix_t before;
    cairo_get_matrix(cr, &before);
    {
        auto page = platform::GraphicsContext::createOnCairoPage(cr, 50, 50);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->output(), platform::GraphicsContext::Output::Print);
        page->setFillColor({0, 0, 0, 1});
        page->fillRect({0, 0, 10, 10});  // the page's lower-left corner
        page->showPage();                // the host ends its pages itself
        EXPECT_TRUE(page->finishDocument().empty());
        EXPECT_TRUE(page->isValid());
    }
    // Lower left of the page: device x 100 to 120, y 80 to 100.
    EXPECT_EQ(alphaAt(surface, 105, 95), 255);
    EXPECT_EQ(alphaAt(surface, 105, 5), 0) << "not drawn downward from the top";
    EXPECT_EQ(alphaAt(surface, 5, 95), 0) << "the host's placement was not kept";
    cairo_matrix_t after;
    cairo_get_matrix(cr, &after);
    EXPECT_EQ(after.yy, before.yy);
    EXPECT_EQ(after.y0, before.y0);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(CairoPage, AnUnusableSizeOrContextGivesNone) {
    EXPECT_EQ(platform::GraphicsContext::createOnCairoPage(nullptr, 10, 10), nullptr);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(surface);
    EXPECT_EQ(platform::GraphicsContext::createOnCairoPage(cr, 0, 10), nullptr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace CairoPageTest
