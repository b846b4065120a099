// The style sets' rows in the style sheet's open row: one per set, in list
// order, above the settings' lines.
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "platform/UI/View.h"

namespace {
constexpr double kSetHeight = KRStyleSettingsSingleLine::kHeight;
}  // namespace

double KRStyleSettings::settingsAreaHeight() {
    howManyLinesInView_ = lines_.size();
    return DataDrawingCommand::settingsAreaHeight() + kSetHeight * static_cast<double>(lines_.size());
}

std::shared_ptr<platform::View> KRStyleSettings::insideToggleView() {
    std::shared_ptr<platform::View> lines = DataDrawingCommand::insideToggleView();
    if (!lines) return lines;
    insideView_ = std::make_shared<platform::View>();
    insideView_->setFrame({0, 0, lines->width(), lines->height() + kSetHeight * static_cast<double>(lines_.size())});
    linesView_ = lines;
    setsView_ = std::make_shared<platform::View>();
    // Both keep to the top when the lines' tab view shows a page of another height.
    for (const auto& part : {setsView_, linesView_})
        part->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin | platform::AutoresizingMask::kWidthSizable);
    insideView_->addSubview(setsView_);
    insideView_->addSubview(linesView_);
    layOutStyleLines();
    return insideView_;
}

void KRStyleSettings::disconnectInsideView() {
    for (const auto& line : lines_) line->clearView();
    setsView_.reset();
    linesView_.reset();
    insideView_.reset();
    DataDrawingCommand::disconnectInsideView();
}

void KRStyleSettings::styleLinesChanged() {
    const size_t count = lines_.size();
    if (rowView() && count != howManyLinesInView_)
        changeToggleViewSizeBy(kSetHeight * (static_cast<double>(count) - static_cast<double>(howManyLinesInView_)));
    howManyLinesInView_ = count;
    layOutStyleLines();
}

void KRStyleSettings::layOutStyleLines() {
    if (!insideView_ || !setsView_ || !linesView_) return;
    const double height = insideView_->height(), sets = kSetHeight * static_cast<double>(lines_.size());
    setsView_->setFrame({0, height - sets, insideView_->width(), sets});
    const std::vector<std::shared_ptr<platform::View>> shown = setsView_->subviews();
    for (const auto& row : shown) row->removeFromSuperview();
    // The first set at the top (the views' y grows upward).
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::shared_ptr<platform::View>& row = lines_[i]->containingView();
        row->setFrameOrigin({0, sets - kSetHeight * static_cast<double>(i + 1)});
        setsView_->addSubview(row);
    }
    linesView_->setFrameOrigin({0, height - sets - linesView_->height()});
}
