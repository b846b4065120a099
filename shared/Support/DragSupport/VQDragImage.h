#pragma once
// A plain view that shows one image centred.
#include <memory>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/View.h"

class VQDragImage : public platform::View {
public:
    const std::shared_ptr<platform::BitmapImage>& image() const { return theImage_; }
    // A different image redraws the view.
    void setImage(const std::shared_ptr<platform::BitmapImage>& image);
    // Where the image goes, in view coordinates (whole points).
    platform::GraphicsRect imageRect() const;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    std::shared_ptr<platform::BitmapImage> theImage_;
};
