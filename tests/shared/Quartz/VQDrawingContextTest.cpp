/*
 * Checks the drawing context as a wrapper around a platform graphics context: the line width it
 * derives from scale and smoothing, the output flags it takes over, and saving and restoring.
 * Small bitmap, PDF and PostScript contexts serve as ports. They are passed as raw pointers, so
 * each port is kept alive by its own variable for the whole test.
 */
#include <gtest/gtest.h>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

TEST(VQDrawingContext, MinimumLineWidthFollowsScaleSmoothingAndWindow) {
    auto port = platform::GraphicsContext::createBitmap(4, 4, 4, 4);
    auto context = VQDrawingContext::createWithContext(port.get());
    EXPECT_EQ(context->minimumLineWidth(), 1.0);
    context->addScaling(4);
    // One device pixel at the current scale: 1 / 4 = 0.25.
    EXPECT_EQ(context->minimumLineWidth(), 0.25);
    context->undoScaling(4);
    context->addScaling(3);
    context->undoScaling(3);
    EXPECT_EQ(context->scaleX(), 1.0);
    EXPECT_EQ(context->scaleY(), 1.0);
    // Multiplying by 0.1 and 3 and dividing again can miss 1 by a rounding error, which would make
    // the exact comparison below fail.
    context->addScaling(0.1);
    context->addScaling(3);
    context->undoScaling(3);
    context->undoScaling(0.1);
    EXPECT_EQ(context->scaleX(), 1.0);  // set to exactly 1 when within 1e-5

    // Of the three window factors tried, only 2 changes the width, to 0.5; 1 and 3 leave it at 1.
    for (double factor : {1.0, 3.0}) {
        auto c = VQDrawingContext::createWithContext(port.get());
        c->setLineWidthForWindow(factor);
        EXPECT_EQ(c->theMinimumLineWidth(), 1.0) << factor;
    }
    auto retina = VQDrawingContext::createWithContext(port.get());
    retina->setLineWidthForWindow(2.0);
    EXPECT_EQ(retina->theMinimumLineWidth(), 0.5);

    context->setSmoothing(false);
    EXPECT_EQ(context->minimumLineWidth(), 0.0);
}

TEST(VQDrawingContext, SmoothingOffStaysOffOnThePort) {
    auto port = platform::GraphicsContext::createBitmap(4, 4, 4, 4);
    auto context = VQDrawingContext::createWithContext(port.get());
    EXPECT_TRUE(port->antialiasing());
    context->setSmoothing(false);
    // Turning smoothing on again changes only the wrapper's own flag. The port keeps antialiasing
    // off.
    context->setSmoothing(true);
    EXPECT_TRUE(context->smoothingTurnedOn());
    EXPECT_FALSE(port->antialiasing());
}

TEST(VQDrawingContext, OutputFlagsComeFromTheGraphicsContext) {
    auto pdf = platform::GraphicsContext::createPDF(10, 10);
    auto ps = platform::GraphicsContext::createPostScript(10, 10, false);
    auto bitmap = platform::GraphicsContext::createBitmap(4, 4, 4, 4);
    bitmap->setDrawingToScreen(true);
    EXPECT_FALSE(VQDrawingContext::createWithContext(pdf.get())->printingToPS());
    EXPECT_TRUE(VQDrawingContext::createWithContext(ps.get())->printingToPS());
    EXPECT_TRUE(VQDrawingContext::createWithContext(bitmap.get())->drawingToScreen());
    // Made from the bare port, the wrapper has no current context and both flags stay false,
    // although this bitmap is marked as drawing to screen.
    auto bare = VQDrawingContext::createWithGraphicsPort(bitmap.get());
    EXPECT_FALSE(bare->drawingToScreen());
    EXPECT_FALSE(bare->printingToPS());
    EXPECT_EQ(bare->currentContext(), nullptr);
    EXPECT_EQ(bare->graphicsPort(), bitmap.get());

    // This must come before the scope below, which makes the bitmap current until the end of the
    // test.
    EXPECT_EQ(VQDrawingContext::createWithCurrentContext(), nullptr);
    platform::GraphicsContextScope scope(bitmap.get());
    auto current = VQDrawingContext::createWithCurrentContext();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->graphicsPort(), bitmap.get());
}

TEST(VQDrawingContext, SaveRestoreAndMissingPort) {
    auto port = platform::GraphicsContext::createBitmap(4, 4, 4, 4);
    auto context = VQDrawingContext::createWithContext(port.get());
    context->saveGraphicsState();
    port->setAlpha(0.25);
    port->setLineWidth(7);
    context->restoreGraphicsState();
    EXPECT_EQ(port->alpha(), 1.0);
    EXPECT_EQ(port->lineWidth(), 1.0);

    quartz_test::clearMessages();
    // A null port is reported but still gives a usable object, which remembers the interpolation
    // itself.
    VQDrawingContext none(nullptr, true);
    EXPECT_EQ(none.graphicsPort(), nullptr);
    EXPECT_TRUE(quartz_test::received("nil context"));
    none.saveGraphicsState();  // nothing to do, no crash
    none.setImageInterpolation(3);
    EXPECT_EQ(none.currentImageInterpolation(), 3);
    EXPECT_TRUE(VQDrawingContext::trueBlack().isCMYK());
}
