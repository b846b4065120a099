/*
 * Flips through the ".ambrl" packages of one folder in a single graphic view. setDirectory reads
 * the names once and shows the first; from then on pointer moves choose an index, show() gets that
 * template's card from imageForEntry and hands it to the view, and a click passes the shown
 * package's path to the template document maker. Cards are drawn when first asked for and cached
 * by file name at the view's current size, so a resize has to empty the cache before it shows a
 * card again.
 */
#include "app/Settings/Templates/KROpenTemplateEntry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPath.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFolderCornerRadius = 12;

std::shared_ptr<platform::BitmapImage> folderPreview(const fs::path& document) {
    std::ifstream in(document / "QuickLook" / "Preview.png", std::ios::binary);
    if (!in) return nullptr;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::ImageIO::decode(bytes);
}

}  // namespace

KROpenTemplateEntry::KROpenTemplateEntry() = default;

// The view holds this object as tracking owner and as delegate. Both links are cut here, while
// graphicView_ still exists, because members are destroyed only after this body.
KROpenTemplateEntry::~KROpenTemplateEntry() {
    graphicView_.removeTrackingArea();
    graphicView_.setDelegate(nullptr);
}

std::unique_ptr<KROpenTemplateEntry> KROpenTemplateEntry::createForDirectory(const std::string& folder) {
    auto view = std::make_unique<KROpenTemplateEntry>();
    view->setDirectory(folder);
    return view;
}

void KROpenTemplateEntry::setDirectory(const std::string& folder) {
    if (directorySet_) return;
    directorySet_ = true;
    folder_ = folder;
    std::error_code ec;
    // The error-code forms do not throw: a missing or unreadable folder just ends the loop, and
    // the list stays as far as it got. The names keep the order the file system gives, which is
    // not sorted.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ambrl") names_.push_back(it->path().filename().string());
    // With an empty folder, index 0 is outside the list, so this clears the view.
    show(0);
    graphicView_.addTrackingArea({this});
    nameLabel_.setStringValue(fs::path(folder).filename().string() + " (" + std::to_string(names_.size()) + ")");
    graphicView_.setDelegate(this);
}

// The name under the picture, the picture shrunk into the space above it,
// all in a white card with rounded corners, flattened to one bitmap.
VQDrawingGroup::Ptr KROpenTemplateEntry::imageForEntry(int index) {
    if (index < 0 || index >= howMany()) return nullptr;
    const std::string& name = names_[static_cast<size_t>(index)];
    if (auto found = cache_.find(name); found != cache_.end()) return found->second;
    const KRSize size = graphicView_.frameSize();
    const double w = size.width, h = size.height;
    const VQRect card{3, 3, w - 6, h - 6};
    auto inside = VQDrawingGroup::create();
    auto face = VQDrawingPath::roundedRectangle(card, kFolderCornerRadius);
    face->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1)));
    inside->addObject(face);
    inside->addObject(VQDrawingText::stringAtPoint(
        fs::path(name).stem().string(), {w / 2, 10},
        VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(11), VQColor::grey(0)), 2, 2));
    if (auto image = folderPreview(fs::path(folder_) / name); image && image->pointWidth() > 0 && image->pointHeight() > 0) {
        // The picture gets the card less 10 points of width and 35 of height, and the 1.0 keeps
        // small ones from being enlarged. In a 200 x 150 view that space is 190 x 115: a 380 x 230
        // picture is halved to fill it, while a 100 x 50 one keeps its size and lands at 50, 62.5.
        const double scale = std::min({(w - 10) / image->pointWidth(), (h - 35) / image->pointHeight(), 1.0});
        const double iw = image->pointWidth() * scale, ih = image->pointHeight() * scale;
        if (auto bitmap = VQDrawingBitmap::createBitmap(image, {5 + (w - 10 - iw) / 2, 30 + (h - 35 - ih) / 2, iw, ih}))
            inside->addObject(bitmap);
    }
    inside->setCrop(VQDrawingPath::roundedRectangle(card, kFolderCornerRadius));
    auto group = VQDrawingGroup::create();
    group->addObject(inside);
    auto outline = VQDrawingPath::roundedRectangle(card, kFolderCornerRadius);
    outline->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 2));
    group->addObject(outline);
    group->setGroupFrame({0, 0, w, h});
    // When no bitmap comes back, the group of separate drawings is kept and cached instead. The
    // frame is set again because the flattened version is a new group.
    if (auto flat = group->bitmapVersionPixelSize(1)) {
        group = VQDrawingGroup::createWithDrawingObject(flat);
        group->setGroupFrame({0, 0, w, h});
    }
    cache_[name] = group;
    return group;
}

// The index is stored even when there is no picture, so mouseDownInGraphicView checks the range
// itself.
void KROpenTemplateEntry::show(int index) {
    shown_ = index;
    auto image = imageForEntry(index);
    if (!image) return graphicView_.setGraphic(nullptr);
    graphicView_.setGraphicRect(image, {0, 0, graphicView_.frameSize().width, graphicView_.frameSize().height});
}

void KROpenTemplateEntry::mouseMoved(double x) {
    if (names_.empty() || graphicView_.frameSize().width <= 0) return;
    // Each template owns an equal strip of the width. With 4 templates in 200 points, x = 130
    // gives 2.6 - 0.5 = 2.1 and so index 2; x = 200 gives 3.5, rounds to 4 and is clamped to 3.
    // Clamping comes before the cast, so a pointer far outside cannot overflow the int, and the
    // check for an empty list above keeps the upper bound from falling below 0.
    const double at = std::round(x / graphicView_.frameSize().width * howMany() - 0.5);
    const int index = static_cast<int>(std::clamp(at, 0.0, static_cast<double>(howMany() - 1)));
    if (index != shown_) show(index);
}

void KROpenTemplateEntry::mouseDownInGraphicView(int clickCount) {
    if (clickCount != 1 || shown_ < 0 || shown_ >= howMany()) return;
    std::string error;
    MBScriptTemplateController::createTemplateFromNameError(
        (fs::path(folder_) / names_[static_cast<size_t>(shown_)]).string(), &error);
}

// The new size goes in first because imageForEntry reads it from the view. The cache keys carry no
// size, so cards of the old size would otherwise be found again.
void KROpenTemplateEntry::setFrameSize(double width, double height) {
    graphicView_.setFrameSize({width, height});
    cache_.clear();
    show(shown_);
}
