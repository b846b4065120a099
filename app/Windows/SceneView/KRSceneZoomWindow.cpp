/*
 * Builds the zoom window in the constructor, hands its scene view to the controller as the second
 * drawing view, and takes it back once when the window goes away. The two groups of fields share
 * one message line and read the controller's values, so the end of a drag only has to call
 * showValues(). The Close button, the content's close callback, the window's own closing and the
 * destructor meet in closing(), where connected_ lets the disconnecting run a single time. The
 * controller is held by reference and must outlive this object.
 */
#include "app/Windows/SceneView/KRSceneZoomWindow.h"

#include "app/Windows/Panels/KRPanelContent.h"
#include "app/Windows/SceneView/KRSceneSettingFields.h"
#include "app/Windows/SceneView/KRSceneView.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/VQGL/XRMetalDrawingControllerWithZoom.h"

namespace {

// The controls take the lowest 112 points, which leaves the view 560 - 112 = 448 points of height
// above them.
constexpr double kZoomWidth = 720, kZoomHeight = 560, kZoomControls = 112;

}  // namespace

KRSceneZoomWindow::KRSceneZoomWindow(XRMetalDrawingControllerWithZoom& controller, const std::string& title,
                                     std::function<void()> closed)
    : controller_(controller), window_(std::make_shared<platform::Window>()), view_(std::make_shared<KRSceneView>()),
      closed_(std::move(closed)) {
    window_->setTitle("Zoom - " + title);
    window_->setFrame({0, 0, kZoomWidth, kZoomHeight});
    auto content = std::make_shared<KRPanelContent>([this] { close(); });
    content->setFrame({0, 0, kZoomWidth, kZoomHeight});
    window_->setContentView(content);
    view_->setFrame({0, kZoomControls, kZoomWidth, kZoomHeight - kZoomControls});
    view_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable);
    content->addSubview(view_);

    // Made before both groups of fields, because each of them is given this one line for its
    // messages.
    message_ = KRSceneSettingFields::messageLine(kZoomWidth);
    content->addSubview(message_);
    // Two rows of fields: the zoom camera above, the zoom box below.
    auto cameraRow = std::make_shared<platform::View>();
    cameraRow->setFrame({0, 48, kZoomWidth, 64});
    content->addSubview(cameraRow);
    camera_ = std::make_unique<KRSceneSettingFields>(
        controller_, KRSceneSettingFields::cameraSettings("Magnify Zoom", "Horizontal Zoom", "Vertical Zoom"),
        *cameraRow, 12, 110, 20, message_);
    cameraRow->addSubview(KRPanelContent::label("Drag: turn the zoom. Shift-drag: zoom.", {camera_->right(), 24, 220, 18}));
    // These fields stand straight in the content, so their label's y of 24 is 24 from the window's
    // bottom; the same 24 inside the camera row comes to 48 + 24 = 72.
    box_ = std::make_unique<KRSceneSettingFields>(
        controller_,
        std::vector<KRSceneSettingFields::Setting>{{"ZoomCenter.x", "Centre x", "", 0, 1},
                                                   {"ZoomCenter.y", "Centre y", "", 0, 1},
                                                   {"ZoomCenter.z", "Centre z", "", 0, 1},
                                                   {"ZoomFraction", "Size", "", 0.02, 0.7}},
        *content, 12, 80, 20, message_);
    content->addSubview(KRPanelContent::label("Scene: drag the box to move it, Shift-drag to size it.",
                                              {box_->right(), 24, kZoomWidth - box_->right() - 8, 18}));
    closeButton_ = KRPanelContent::button("Close", {kZoomWidth - 92, 66, 80, 28}, this, "closeZoom:");
    content->addSubview(closeButton_);

    view_->setDragEnded([this] { showValues(); });
    // Connected, the zoom box has its values (a default one when none was set).
    controller_.setDrawingViewSecond(view_.get());
    // Set before the window can be closed: with the flag still false, closing() would return early
    // and leave the view with the controller.
    connected_ = true;
    showValues();
    platform::NotificationCenter::defaultCenter().addObserver(this, platform::Window::kWillCloseNotification,
                                                              window_.get(), [this](const auto&) { closing(); });
    window_->orderFront();
    window_->makeFirstResponder(content.get());
}

// The order matters. Without the observer and the closed_ callback, close() still disconnects the
// controller but no longer calls into an owner that is letting this object go. The view and the
// button are shared and might outlive it, so they drop their pointers to it first.
KRSceneZoomWindow::~KRSceneZoomWindow() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    view_->setDragEnded(nullptr);
    closeButton_->setTarget(nullptr);
    closed_ = nullptr;
    close();
}

const std::string& KRSceneZoomWindow::message() const { return message_->stringValue(); }

void KRSceneZoomWindow::showValues() {
    camera_->show();
    box_->show();
}

// The direct call to closing() covers a window closed already and the destructor, which has
// removed the observer; after a notification it finds connected_ false and does nothing.
void KRSceneZoomWindow::close() {
    if (!window_->isClosed()) window_->close();
    closing();
}

// However the window closes, the controller forgets the zoom view first.
void KRSceneZoomWindow::closing() {
    // The flag falls before the calls out, so a close they set off comes back here and stops.
    if (!connected_) return;
    connected_ = false;
    controller_.disconnectSecondView();
    if (closed_) closed_();
}

void KRSceneZoomWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "closeZoom:") close();
}
