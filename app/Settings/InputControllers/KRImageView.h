#pragma once
// Image wells. KRImageView shows a picture and passes the user's paste,
// copy, Delete keys, clicks and tooltip requests on to its target (the image
// setting, or a column, command or variable showing a status icon) instead
// of handling them itself; a drop stays the well's own: it takes the picture
// and sends its action. KRImageViewBasic draws one bitmap at its natural
// size. Headless models; main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Control.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "shared/Classes/PointRecords.h"

namespace platform {
class BitmapImage;
class GraphicsPDFDocument;
}  // namespace platform
class KRImageView;

// What a well shows: a bitmap or a PDF page, with its size in points.
struct KRShownImage {
    std::shared_ptr<const platform::BitmapImage> bitmap;
    std::shared_ptr<const platform::GraphicsPDFDocument> pdf;
    _Point2D size{0, 0};
    bool hasRepresentation() const { return bitmap || pdf; }
};

// What a well sends to its target; each does nothing unless the target takes it.
class KRImageViewTarget {
public:
    virtual ~KRImageViewTarget() = default;
    virtual void setGraphicFromClipboardRecordUndo(bool recordUndo) {}
    virtual void copyFigure() {}
    virtual void deleteImage(KRImageView& view) {}
    virtual void mouseDownInImageView(KRImageView& view, const platform::Event& event) {}
    virtual void doubleClickInImageView(KRImageView& view) {}
    // None: the well's own tooltip.
    virtual std::optional<std::string> toolTipForView(KRImageView& view) { return std::nullopt; }
};

class KRImageView : public platform::Control {
public:
    static constexpr uint16_t kDeleteKey = 51, kForwardDeleteKey = 117;
    static constexpr const char* kPDFType = "NSPDFPboardType";
    static constexpr const char* kTIFFType = "NSTIFFPboardType";
    static constexpr const char* kPNGType = "Apple PNG pasteboard type";
    static constexpr const char* kFileNamesType = "NSFilenamesPboardType";
    // Files larger than this are not read as pictures.
    static constexpr uintmax_t kLargestDroppedFile = uintmax_t(1) << 30;

    // An editable well takes PDF, TIFF and PNG data and picture files dropped from other programs.
    KRImageView() { setEditable(true); }

    const std::shared_ptr<const KRShownImage>& image() const { return image_; }
    void setImage(std::shared_ptr<const KRShownImage> image) {
        image_ = std::move(image);
        setNeedsDisplay();
    }
    bool isEditable() const { return editable_; }
    void setEditable(bool flag) {
        editable_ = flag;
        registerForDraggedTypes(flag ? std::vector<std::string>{kFileNamesType, kPDFType, kTIFFType, kPNGType}
                                     : std::vector<std::string>{});
    }
    const std::string& ownToolTip() const { return toolTip_; }
    void setToolTip(std::string text) { toolTip_ = std::move(text); }

    // The user's paste and copy (menu or key).
    void paste();
    void copy();
    // Only Delete and Forward Delete are acted on; other keys are ignored.
    void keyDown(const platform::Event& event) override;
    // One or two clicks on a well showing a picture; the well starts no drag.
    void mouseDown(const platform::Event& event) override;
    std::string toolTip();
    // The picture fitted into the well (never enlarged), centred, inside a frame.
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // Where the picture is drawn: fitted into the bounds less a 3-point frame, centred.
    platform::GraphicsRect pictureRect() const;

    // A picture dropped on an editable well: it is shown and the action sent.
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    // The same answer while the drag goes on over the well.
    unsigned draggingUpdated(platform::DraggingInfo& info) override { return draggingEntered(info); }
    bool performDragOperation(platform::DraggingInfo& info) override;
    // A bitmap or PDF read from PDF, TIFF or PNG data on the pasteboard; none when none can be read.
    static std::shared_ptr<const KRShownImage> imageFromPasteboard(const platform::Pasteboard& pasteboard);
    // The first file named on the pasteboard read as a bitmap or a PDF; none when it cannot be.
    static std::shared_ptr<const KRShownImage> imageFromDroppedFile(const platform::Pasteboard& pasteboard);

private:
    KRImageViewTarget* imageTarget() const { return dynamic_cast<KRImageViewTarget*>(target()); }

    std::shared_ptr<const KRShownImage> image_;
    std::string toolTip_;
    bool editable_ = true;
};

// A view that draws one bitmap at the origin at its natural size, without
// interpolation; for settings layouts.
class KRImageViewBasic : public platform::View {
public:
    const std::shared_ptr<const platform::BitmapImage>& image() const { return image_; }
    // A different bitmap is kept and the view redrawn; the same one changes nothing.
    void setImage(std::shared_ptr<const platform::BitmapImage> image);
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    std::shared_ptr<const platform::BitmapImage> image_;
};
