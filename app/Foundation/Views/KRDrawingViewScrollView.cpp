#include "app/Foundation/Views/KRDrawingViewScrollView.h"

#include "app/Foundation/Views/KRWindow.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"

bool KRDrawingViewScrollView::scrollWheel(const platform::Event& event) {
    if (VQMagnificationWindowDefaults::sharedDefaults().magnificationOn())
        if (auto* window = dynamic_cast<KRWindow*>(this->window().get())) {
            window->scrollWheel(event);
            return true;
        }
    // The wheel's deltas grow upward and leftward, as the document moves.
    const platform::GraphicsRect visible = contentView()->bounds();
    const double dy = contentView()->isFlipped() ? -event.deltaY : event.deltaY;
    contentView()->scrollToPoint({visible.x - event.deltaX, visible.y - dy});
    return false;
}
