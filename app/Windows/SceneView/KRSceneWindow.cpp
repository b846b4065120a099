#include "app/Windows/SceneView/KRSceneWindow.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/Windows/Panels/KRPanelContent.h"
#include "app/Windows/SceneView/KRSceneView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VQGL/VQGLGraphic.h"

namespace {

constexpr double kWidth = 640, kHeight = 560, kControls = 78;

// The text as a number, written the C locale's way; none for anything else.
std::optional<double> numberIn(const std::string& text) {
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    if (*first == '+') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string shortText(double value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::round(value * 100) / 100);
    return std::string(buffer, r.ptr);
}

}  // namespace

std::unique_ptr<KRSceneWindow> KRSceneWindow::openFile(const std::string& path, std::string* error) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::shared_ptr<VQDataFile> file = VQDataFile::openFileName(path);
    if (!file) {
        if (error) *error = "\u201C" + name + "\u201D is not a data file that can be read.";
        return nullptr;
    }
    for (const std::string& entry : file->variablesNames()) {
        std::shared_ptr<VQGLGraphic> scene = VQGLGraphic::readFromDataFile(*file, entry);
        if (scene) return std::make_unique<KRSceneWindow>(std::move(scene), name);
    }
    if (error) *error = "\u201C" + name + "\u201D holds no 3D scene.";
    return nullptr;
}

KRSceneWindow::KRSceneWindow(std::shared_ptr<VQGLGraphic> scene, const std::string& title)
    : window_(std::make_shared<platform::Window>()), view_(std::make_shared<KRSceneView>()) {
    window_->setTitle("3D Scene - " + title);
    window_->setFrame({0, 0, kWidth, kHeight});
    auto content = std::make_shared<KRPanelContent>([this] { window_->close(); });
    content->setFrame({0, 0, kWidth, kHeight});
    window_->setContentView(content);

    view_->setFrame({0, kControls, kWidth, kHeight - kControls});
    view_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable);
    content->addSubview(view_);
    controller_.setDrawingView(view_.get());
    const VQBoundingBox3D box = scene->boundingBox();
    controller_.setGraphic(std::move(scene), box);
    view_->setDragEnded([this] { showCamera(); });

    double x = 12;
    for (Setting& setting : settings_) {
        content->addSubview(KRPanelContent::label(setting.title, {x, 46, 110, 18}));
        setting.field = std::make_shared<platform::TextField>();
        setting.field->setFrame({x, 22, 110, 22});
        setting.field->setTarget(this);
        setting.field->setAction(setting.key);
        content->addSubview(setting.field);
        x += 130;
    }
    content->addSubview(KRPanelContent::label("Drag to turn the scene, Shift-drag to zoom.", {x, 26, kWidth - x - 8, 18}));
    message_ = KRPanelContent::label("", {12, 2, kWidth - 24, 18});
    message_->setTextColor(platform::TextColor::systemRed());
    content->addSubview(message_);
    showCamera();
}

KRSceneWindow::~KRSceneWindow() {
    view_->setDragEnded(nullptr);
    view_->setDelegate(nullptr);
    for (Setting& setting : settings_) setting.field->setTarget(nullptr);
}

const std::string& KRSceneWindow::message() const { return message_->stringValue(); }

void KRSceneWindow::showCamera() {
    const double values[3] = {controller_.magnify(), controller_.horizontal(), controller_.vertical()};
    for (int i = 0; i < 3; ++i) {
        if (settings_[i].field->isEditing()) continue;
        settings_[i].field->setStringValue(shortText(values[i]));
        settings_[i].field->setNeedsDisplay();
    }
}

void KRSceneWindow::performAction(const std::string& action, platform::ActionSender&) {
    for (Setting& setting : settings_)
        if (action == setting.key) take(setting);
}

void KRSceneWindow::take(Setting& setting) {
    const std::optional<double> value = numberIn(setting.field->stringValue());
    std::string refusal;
    if (!value) refusal = std::string(setting.title) + " takes a number of degrees.";
    else if (*value < setting.low || *value > setting.high)
        refusal = std::string(setting.title) + " lies between " + shortText(setting.low) + " and " +
                  shortText(setting.high) + " degrees.";
    message_->setStringValue(refusal);
    message_->setNeedsDisplay();
    if (refusal.empty()) {
        const platform::PropertyList change =
            platform::PropertyList::dictionary({{setting.key, platform::PropertyList::real(*value)}});
        controller_.fillFromPropertyList(&change);
        controller_.forceRedraw();
    }
    // A refused value gives way to the camera's own again.
    if (!refusal.empty()) {
        setting.field->endEditing();
        showCamera();
    }
}
