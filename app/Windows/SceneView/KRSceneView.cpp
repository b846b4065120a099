#include "app/Windows/SceneView/KRSceneView.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Presenter.h"

void KRSceneView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    // The frame is drawn for the view's size now, at the display's scale; a
    // frame still in flight keeps the last picture and asks for one more
    // pass when it is done.
    if (const std::shared_ptr<platform::Window> shownIn = window(); shownIn && platform::Presenter::current())
        setBackingScaleFactor(platform::Presenter::current()->backingScaleFactor(*shownIn));
    if (delegate()) delegate()->drawInMTKView(*this);
    if (const std::shared_ptr<platform::BitmapImage>& picture = presentedImage()) {
        context.drawImage(*picture, bounds());
    } else {
        context.setFillColor({1, 1, 1, 1});
        context.fillRect(bounds());
    }
}

void KRSceneView::mouseDown(const platform::Event& event) {
    XRMetalDrawingView::mouseDown(event);
    if (dragEnded_) dragEnded_();
}
