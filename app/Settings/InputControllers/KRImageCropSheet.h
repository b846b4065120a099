#pragma once
// The crop sheet's window: the crop view (the whole picture with the crop
// rectangle, drawn by the sheet's owner into a drawing view) above Cancel
// and OK, and an optional utility view between them. A press in the crop
// view and the drags after it, to the release, go to the owner in the crop
// view's points (origin at the lower left); OK and Return accept, Cancel
// and Escape cancel, both through the owner, which ends the sheet. Shown
// over the document's window; headless, the window is a model the screen
// shows. Main thread only.
#include <memory>
#include <string>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "platform/UI/SheetSession.h"
#include "shared/Classes/PointRecords.h"

namespace platform {
class Button;
class View;
class Window;
struct Event;
}  // namespace platform
class KRDrawingView;

class KRImageCropSheetOwner {
public:
    virtual ~KRImageCropSheetOwner() = default;
    // The drawing the crop view shows; its frame is kept at the crop view's size.
    virtual KRDrawingView* cropSheetDrawing() = 0;
    // A press: false when the owner does not take it (no drags follow).
    virtual bool cropSheetMouseDown(_Point2D point, const platform::Event& event, platform::PropertyList& extra) = 0;
    virtual void cropSheetMouseDragged(_Point2D point, bool firstEvent, platform::PropertyList& extra) = 0;
    virtual void cropSheetMouseUp(platform::PropertyList& extra) = 0;
    virtual void cropSheetAccepted() = 0;
    virtual void cropSheetCancelled() = 0;
};

class KRImageCropSheet : public platform::ControlTarget {
public:
    static constexpr double kButtonStrip = 48;
    // The crop view of the size, with the utility view (none: none) under it.
    KRImageCropSheet(KRImageCropSheetOwner& owner, const std::string& title, double cropWidth, double cropHeight,
                     std::shared_ptr<platform::View> utility = nullptr);
    ~KRImageCropSheet() override;
    KRImageCropSheet(const KRImageCropSheet&) = delete;
    KRImageCropSheet& operator=(const KRImageCropSheet&) = delete;

    // Shown over the window (none: on its own); nothing while shown.
    void begin(const std::shared_ptr<platform::Window>& parent);
    // Taken off the screen; nothing when not shown.
    void end();
    bool isShown() const { return session_.isShown(); }
    std::shared_ptr<platform::Window> sheetParent() const { return session_.parent(); }
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    // The crop view (its frame in the window's content view).
    platform::View& cropView() const;
    platform::Button& okButton() const { return *ok_; }
    platform::Button& cancelButton() const { return *cancel_; }
    // The crop view shows the owner's drawing again.
    void redraw();

    // "acceptCrop:" and "cancelCrop:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    class Canvas;
    KRImageCropSheetOwner& owner_;
    std::shared_ptr<platform::View> content_;
    std::shared_ptr<Canvas> canvas_;
    std::shared_ptr<platform::Button> ok_, cancel_;
    std::shared_ptr<platform::Window> window_;
    std::string title_;
    platform::SheetSession session_;
};
