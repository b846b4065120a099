/*
 * Places a drag's image in a GtkOverlay above a canvas. Live objects register in one static list,
 * and the session's single watcher runs follow() on each. follow() only stores a rectangle and
 * asks for a new allocation; the overlay then fetches that rectangle through placement(). The
 * image is kept so that a texture is made only when it changes.
 */
#include "platform/Screen/ScreenDragImage.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/Screen/ScreenTexture.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

// The pictures of the windows shown; the session tells them all.
std::vector<ScreenDragImage*>& shownPictures() {
    static std::vector<ScreenDragImage*> all;
    return all;
}

void followTheSession() {
    // Walks a copy, so a change to the list during follow() leaves the loop's iterators valid.
    for (ScreenDragImage* picture : std::vector<ScreenDragImage*>(shownPictures())) picture->follow();
}

}  // namespace

ScreenDragImage::ScreenDragImage(GtkWidget* overlay, GtkWidget* canvas, const std::shared_ptr<Window>& model)
    : overlay_(overlay), canvas_(canvas), model_(model) {
    picture_ = gtk_picture_new();
    gtk_picture_set_can_shrink(GTK_PICTURE(picture_), TRUE);
    // Pointer events pass through to the widgets beneath, which the picture would otherwise cover.
    gtk_widget_set_can_target(picture_, FALSE);
    gtk_widget_set_visible(picture_, FALSE);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), picture_);
    // The window's own placements answer first and leave the picture to this one.
    g_signal_connect(overlay_, "get-child-position",
                     G_CALLBACK(+[](GtkOverlay*, GtkWidget* child, GdkRectangle* place, gpointer data) -> gboolean {
                         return static_cast<ScreenDragImage*>(data)->placement(child, place->x, place->y,
                                                                                place->width, place->height);
                     }),
                     this);
    // The first picture sets the shared watcher and the last one destroyed clears it.
    if (shownPictures().empty()) DragSession::setPictureWatcher(followTheSession);
    shownPictures().push_back(this);
}

ScreenDragImage::~ScreenDragImage() {
    auto& all = shownPictures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (all.empty()) DragSession::setPictureWatcher(nullptr);
    // The handler holds a bare pointer to this object, so the overlay must still exist here.
    g_signal_handlers_disconnect_by_data(overlay_, this);
}

void ScreenDragImage::follow() {
    const std::optional<DragPicture> picture = DragSession::picture();
    const std::shared_ptr<Window> model = model_.lock();
    if (!picture || !picture->image || !model || picture->window != model.get()) {
        if (gtk_widget_get_visible(picture_)) gtk_widget_set_visible(picture_, FALSE);
        image_.reset();
        return;
    }
    if (picture->image != image_) showImage(picture->image);
    // The session counts from the window's bottom, the canvas from its top.
    width_ = std::max(1, int(std::lround(picture->image->pointWidth())));
    height_ = std::max(1, int(std::lround(picture->image->pointHeight())));
    x_ = int(std::lround(picture->origin.x));
    // With a canvas 600 high, an origin at y 100 and an image 40 high, the top is 600 - 100 - 40 =
    // 460.
    y_ = int(std::lround(double(gtk_widget_get_height(canvas_)) - picture->origin.y)) - height_;
    if (!gtk_widget_get_visible(picture_)) {
        // Above whatever the window put over its canvas since.
        gtk_widget_insert_before(picture_, overlay_, nullptr);
        gtk_widget_set_visible(picture_, TRUE);
    }
    // A move alone changes no widget property, so without this the overlay would keep the old
    // place.
    gtk_widget_queue_allocate(overlay_);
}

void ScreenDragImage::showImage(const std::shared_ptr<BitmapImage>& image) {
    image_ = image;
    GdkTexture* texture = textureOfBitmap(*image);
    gtk_picture_set_paintable(GTK_PICTURE(picture_), GDK_PAINTABLE(texture));
    // The picture holds its own reference, so the one made here is released.
    if (texture) g_object_unref(texture);
}

bool ScreenDragImage::shown() const { return gtk_widget_get_visible(picture_); }

bool ScreenDragImage::placement(GtkWidget* child, int& x, int& y, int& width, int& height) const {
    // False lets the overlay's other placement handling answer for its other children.
    if (child != picture_) return false;
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    return true;
}

}  // namespace platform
