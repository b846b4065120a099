#pragma once
// The picture of a drag inside the program, over a window's canvas: the
// drag session's image (platform/UI/Dragging.h) at the place the session
// gives it while the drag is over this window, above everything else the
// window shows, and gone when the drag ends or moves to another window.
// Every window's picture follows the session on its own. Main thread only.
#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkTexture GdkTexture;

namespace platform {

class BitmapImage;
class Window;

class ScreenDragImage {
public:
    ScreenDragImage(GtkWidget* overlay, GtkWidget* canvas, const std::shared_ptr<Window>& model);
    ~ScreenDragImage();
    ScreenDragImage(const ScreenDragImage&) = delete;
    ScreenDragImage& operator=(const ScreenDragImage&) = delete;

    // Shows the session's picture when it lies over this window, else none.
    void follow();
    // Whether the picture shows, and where on the canvas (y down, points).
    bool shown() const;
    bool placement(GtkWidget* child, int& x, int& y, int& width, int& height) const;

private:
    void showImage(const std::shared_ptr<BitmapImage>& image);

    GtkWidget* overlay_;
    GtkWidget* canvas_;
    std::weak_ptr<Window> model_;
    GtkWidget* picture_ = nullptr;
    std::shared_ptr<BitmapImage> image_;  // the one the picture shows
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

}  // namespace platform
