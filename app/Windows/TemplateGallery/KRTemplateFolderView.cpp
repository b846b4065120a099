/*
 * Shows one template of a folder at a time, picked by the pointer's place across the view. The
 * entry holds the shown index, the picture and the label; this view passes it sizes, pointer
 * positions and clicks and paints what it then holds.
 */
#include "app/Windows/TemplateGallery/KRTemplateFolderView.h"

#include <algorithm>

#include "app/Settings/Templates/KROpenTemplateEntry.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

KRTemplateFolderView::KRTemplateFolderView(const std::string& folder, std::function<void()> opened)
    : entry_(KROpenTemplateEntry::createForDirectory(folder)), opened_(std::move(opened)) {}

// Defined here because deleting the entry through its unique_ptr needs the full type, which the
// header only declares.
KRTemplateFolderView::~KRTemplateFolderView() = default;

bool KRTemplateFolderView::isEmpty() const { return entry_->howMany() == 0; }

void KRTemplateFolderView::frameDidChange(const platform::GraphicsRect& oldFrame) {
    if (oldFrame.width == width() && oldFrame.height == height()) return;
    // The label strip comes off the height, 140 leaving 120 for the picture, and a frame lower
    // than the strip gives 0, not a negative height.
    entry_->setFrameSize(width(), std::max(0.0, height() - kLabelHeight));
    setNeedsDisplay();
}

// The picture above, the label centred below it.
void KRTemplateFolderView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    context.saveGState();
    context.translateCTM(0, kLabelHeight);
    entry_->view().drawRect(context, {0, 0, width(), height() - kLabelHeight});
    context.restoreGState();
    const std::string& label = entry_->nameLabel().stringValue();
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(11);
    if (!font || label.empty()) return;
    const double advance = platform::GraphicsContext::measureText(label, *font).width;
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::Text));
    context.showText(label, *font, {std::max(0.0, (width() - advance) / 2), 5});
}

void KRTemplateFolderView::mouseMoved(const platform::Event& event) {
    // Comparing the index before and after avoids a redraw while the pointer stays within one
    // template's share of the width.
    const int before = entry_->shownIndex();
    entry_->mouseMoved(convertPointFromView(event.locationInWindow, nullptr).x);
    if (entry_->shownIndex() != before) setNeedsDisplay();
}

void KRTemplateFolderView::mouseDown(const platform::Event& event) {
    // The second press of a double click arrives with a count of 2 and is ignored, so the template
    // opens once.
    if (event.clickCount != 1 || isEmpty()) return;
    entry_->mouseDownInGraphicView(event.clickCount);
    if (opened_) opened_();
}
