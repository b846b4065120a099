/*
 * Shows a 3D scene read from a data file, with camera fields below it and an optional zoom window
 * beside it. The scene view, the camera fields and the zoom window all work on the one
 * controller_, so a change made by dragging is copied to the fields through showCamera(). The zoom
 * window depends on this one: it is closed when the scene's window closes and destroyed before the
 * rest of this object.
 */
#include "app/Windows/SceneView/KRSceneWindow.h"

#include <filesystem>

#include "app/Windows/Panels/KRPanelContent.h"
#include "app/Windows/SceneView/KRSceneSettingFields.h"
#include "app/Windows/SceneView/KRSceneView.h"
#include "app/Windows/SceneView/KRSceneZoomWindow.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VQGL/VQGLGraphic.h"

namespace {

// The lowest 78 units hold the message, the fields and their labels; the scene takes the 482 above
// them.
constexpr double kWidth = 640, kHeight = 560, kControls = 78;

}  // namespace

// Returns null on failure, with the reason in `error` unless that is null; on success `error` is
// not written.
std::unique_ptr<KRSceneWindow> KRSceneWindow::openFile(const std::string& path, std::string* error) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::shared_ptr<VQDataFile> file = VQDataFile::openFileName(path);
    if (!file) {
        if (error) *error = "\u201C" + name + "\u201D is not a data file that can be read.";
        return nullptr;
    }
    // The first entry that reads as a scene is opened, and those after it are not tried.
    for (const std::string& entry : file->variablesNames()) {
        std::shared_ptr<VQGLGraphic> scene = VQGLGraphic::readFromDataFile(*file, entry);
        if (scene) return std::make_unique<KRSceneWindow>(std::move(scene), name);
    }
    if (error) *error = "\u201C" + name + "\u201D holds no 3D scene.";
    return nullptr;
}

KRSceneWindow::KRSceneWindow(std::shared_ptr<VQGLGraphic> scene, const std::string& title)
    : title_(title), window_(std::make_shared<platform::Window>()), view_(std::make_shared<KRSceneView>()) {
    window_->setTitle("3D Scene - " + title);
    window_->setFrame({0, 0, kWidth, kHeight});
    auto content = std::make_shared<KRPanelContent>([this] { performClose(window_.get()); });
    content->setFrame({0, 0, kWidth, kHeight});
    window_->setContentView(content);

    view_->setFrame({0, kControls, kWidth, kHeight - kControls});
    view_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable);
    content->addSubview(view_);
    controller_.setDrawingView(view_.get());
    controller_.setDrawingDelegate(this);
    // Taken before the next line moves the scene away; calling boundingBox() among that call's
    // arguments could read a pointer already emptied.
    const VQBoundingBox3D box = scene->boundingBox();
    controller_.setGraphic(std::move(scene), box);
    view_->setDragEnded([this] { showCamera(); });

    message_ = KRSceneSettingFields::messageLine(kWidth);
    content->addSubview(message_);
    // The constructor reads the controller's values at once and keeps message_, so both are set up
    // before it.
    camera_ = std::make_unique<KRSceneSettingFields>(
        controller_, KRSceneSettingFields::cameraSettings("Magnify", "Horizontal", "Vertical"), *content, 12, 110, 20,
        message_);
    // 12 + 3 * (110 + 20) = 402, which leaves the hint 640 - 402 - 8 = 230 units.
    const double x = camera_->right();
    content->addSubview(KRPanelContent::label("Drag: turn. Shift-drag: zoom.", {x, 48, kWidth - x - 8, 18}));
    zoomButton_ = KRPanelContent::button("Zoom Window", {x, 18, 130, 28}, this, "toggleZoomWindow:");
    content->addSubview(zoomButton_);
    // Observing the window covers closes that do not come through performClose(). closing_ is set
    // before the zoom window closes, because zoomWindowClosed() reads it.
    platform::NotificationCenter::defaultCenter().addObserver(this, platform::Window::kWillCloseNotification,
                                                              window_.get(), [this](const auto&) {
                                                                  closing_ = true;
                                                                  closeZoomWindow();
                                                              });
}

KRSceneWindow::~KRSceneWindow() {
    // The observer captures this object, so it is removed before anything it uses is taken apart.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The zoom window was given controller_ and a callback into this object, so it goes while both
    // are still whole.
    zoom_.reset();
    // The button, the view and the controller hold plain pointers or callbacks to this object;
    // shared owners could keep the button and the view alive longer.
    zoomButton_->setTarget(nullptr);
    view_->setDragEnded(nullptr);
    view_->setDelegate(nullptr);
    controller_.setDrawingDelegate(nullptr);
}

const std::string& KRSceneWindow::message() const { return message_->stringValue(); }

void KRSceneWindow::showCamera() {
    camera_->show();
    // A drag can zoom as well as turn, so an open zoom window is brought up to date too.
    if (KRSceneZoomWindow* zoom = zoomWindow()) zoom->showValues();
}

// After a close the object stays in zoom_ until showZoomWindow() replaces it or this object goes;
// here it already counts as none.
KRSceneZoomWindow* KRSceneWindow::zoomWindow() const {
    return zoom_ && !zoom_->window()->isClosed() ? zoom_.get() : nullptr;
}

void KRSceneWindow::showZoomWindow() {
    if (KRSceneZoomWindow* zoom = zoomWindow()) return zoom->window()->orderFront();
    // Destroys a closed zoom window before the next is made; the assignment alone would construct
    // the new one while the old still existed.
    zoom_.reset();
    zoom_ = std::make_unique<KRSceneZoomWindow>(controller_, title_, [this] { zoomWindowClosed(); });
    zoomButton_->setTitle("Close Zoom");
    zoomButton_->setNeedsDisplay();
}

void KRSceneWindow::closeZoomWindow() {
    if (KRSceneZoomWindow* zoom = zoomWindow()) zoom->close();
}

bool KRSceneWindow::shows(const platform::Window* window) const {
    // A closed window is not shown, even if it is still held here.
    if (!window || window->isClosed()) return false;
    return window == window_.get() || (zoomWindow() && window == zoomWindow()->window().get());
}

// Any pointer other than the scene's window, null included, is taken to mean the zoom window.
void KRSceneWindow::performClose(const platform::Window* window) {
    // The zoom window goes with the scene's window (see its will-close).
    if (window == window_.get()) window_->close();
    else closeZoomWindow();
}

// The scene's window is the one in front again (and takes the keys).
void KRSceneWindow::zoomWindowClosed() {
    zoomButton_->setTitle("Zoom Window");
    zoomButton_->setNeedsDisplay();
    // The notification comes before the close is done, when isClosed() may still be false;
    // closing_ keeps a window on its way out from being brought to the front.
    if (!closing_ && !window_->isClosed()) window_->orderFront();
}

void KRSceneWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action != "toggleZoomWindow:") return;
    // The button and the context menu send the same action, so what happens depends on the zoom
    // window's state when it arrives, not on the title that was shown.
    if (zoomWindow()) closeZoomWindow();
    else showZoomWindow();
}

std::optional<std::shared_ptr<platform::Menu>> KRSceneWindow::menuForEvent(const platform::Event&) {
    auto menu = std::make_shared<platform::Menu>();
    menu->addItem(platform::MenuItem::createWithAction(zoomWindow() ? "Close Zoom Window" : "Show Zoom Window", this,
                                                       "toggleZoomWindow:"));
    return menu;
}
