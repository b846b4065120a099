#include "app/Foundation/Shell/KRPreferencesController.h"

#include "app/Foundation/Shell/KRPreferences_Functions.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Settings/Settings.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/VQExpression/Expression/VQExpression.h"


namespace {

const char* const kHideThumbnail = "HideThumbnailForSingleGraph";
const char* const kFocusMode = "Open Files In Focus Mode";
const char* const kPointCount = "Points Command Max Points";
const char* const kAccessible = "Accessible Files and Folders";

struct Shared {
    std::mutex lock;
    KRPreferencesController::Hooks hooks;
    std::string file;
};

Shared& shared() {
    static Shared s;
    return s;
}

KRPreferencesController::Hooks hooks() {
    std::lock_guard<std::mutex> guard(shared().lock);
    return shared().hooks;
}

// The integer part of a typed limit, or none when the text is no finite number.
std::optional<long> typedLimit(const std::string& text) {
    VQExprValue value = VQExpression::evaluateNumberFromString(text);
    if (!value.isNumber()) return std::nullopt;
    const double v = value.doubleValue();
    if (!std::isfinite(v)) return std::nullopt;
    // Far past any limit the marker builder keeps: it brings the count
    // within its own range.
    return static_cast<long>(std::trunc(std::clamp(v, -1e15, 1e15)));
}

}  // namespace

KRPreferencesController& KRPreferencesController::sharedPreferences() {
    static KRPreferencesController controller;
    return controller;
}

KRPreferences_Functions& KRPreferencesController::functionController() {
    static KRPreferences_Functions library;
    return library;
}

void KRPreferencesController::setHooks(Hooks h) {
    std::lock_guard<std::mutex> guard(shared().lock);
    shared().hooks = std::move(h);
}

void KRPreferencesController::usePreferencesFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(shared().lock);
    shared().file = path;
}

void KRPreferencesController::loadSettings() {
    hideThumbnailForSingleGraph_ = platform::Settings::boolean(kHideThumbnail);
    openFilesInFocusMode_ = platform::Settings::boolean(kFocusMode);
    pointCountText_.clear();
    if (!platform::Settings::value(kPointCount)) return;
    pointCountText_ = platform::Settings::string(kPointCount);
    // A stored limit of 11 or more applies at start as it applied when it was
    // typed: the marker builder keeps it within its own range, so one above
    // the top (however large) comes back as the top, never as the start
    // value. The field still shows whatever was stored.
    const std::optional<long> limit = typedLimit(pointCountText_);
    if (!limit || *limit < 11) return;
    auto h = hooks();
    if (h.setMaximumPointNumber) h.setMaximumPointNumber(*limit);
}

void KRPreferencesController::changeThumbnailHider(bool on) {
    hideThumbnailForSingleGraph_ = on;
    platform::Settings::setBool(kHideThumbnail, on);
    store();
    platform::NotificationCenter::defaultCenter().post("KRHideThumbnailForSingleGraph", this, on);
}

void KRPreferencesController::changeFocusMode(bool on) {
    openFilesInFocusMode_ = on;
    platform::Settings::setBool(kFocusMode, on);
    store();
}

void KRPreferencesController::changeInPointCount(const std::string& text) {
    pointCountText_ = text;
    auto limit = typedLimit(text);
    if (!limit) return;
    auto h = hooks();
    if (h.maximumPointNumber && *limit == h.maximumPointNumber()) return;
    platform::Settings::setString(kPointCount, text);
    store();
    if (h.setMaximumPointNumber) h.setMaximumPointNumber(*limit);
    if (h.redrawEverything) h.redrawEverything();
}

std::string KRPreferencesController::pointCountRefusal(const std::string& text) const {
    if (typedLimit(text)) return {};
    const std::string kept = "the limit stays at " + std::to_string(maximumPointNumber()) + ".";
    if (text.find_first_not_of(" \t") == std::string::npos) return "Type a number of points; " + kept;
    return "\u201C" + text + "\u201D is not a number of points; " + kept;
}

long KRPreferencesController::maximumPointNumber() const {
    auto h = hooks();
    return h.maximumPointNumber ? h.maximumPointNumber() : 0;
}

bool KRPreferencesController::haveReadAccessTo(const std::string&) const { return true; }
bool KRPreferencesController::haveWriteAccessTo(const std::string&) const { return true; }
bool KRPreferencesController::allowAccessTo(const std::string&) const { return true; }
void KRPreferencesController::addFileAccess(const std::string& path) {
    // Only a path not readable already is remembered: in this program every
    // path is, so the list stays as it is.
    if (path.empty() || haveReadAccessTo(path)) return;
    std::vector<std::string> known = platform::Settings::strings(kAccessible);
    if (std::find(known.begin(), known.end(), path) != known.end()) return;
    known.push_back(path);
    platform::Settings::setStrings(kAccessible, known);
    store();
}
void KRPreferencesController::addWriteFileAccess(const std::string&) {}

void KRPreferencesController::resetForTesting() {
    hideThumbnailForSingleGraph_ = false;
    openFilesInFocusMode_ = false;
    pointCountText_.clear();
}

void KRPreferencesController::store() {
    std::string file;
    {
        std::lock_guard<std::mutex> guard(shared().lock);
        file = shared().file;
    }
    if (file.empty()) return;
    std::string error;
    // A preference that cannot be saved still holds for this run; the log
    // says why it will not come back.
    if (!platform::Settings::saveFile(file, &error)) platform::SystemLog::write(error);
}
