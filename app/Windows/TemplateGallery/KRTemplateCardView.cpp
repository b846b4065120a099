#include "app/Windows/TemplateGallery/KRTemplateCardView.h"

#include "app/Settings/Templates/KRTemplateEntry.h"
#include "app/Settings/Templates/KRTemplateView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

namespace {

constexpr double kPictureWidth = 180, kPictureHeight = 120, kInset = 8;

void lineOfText(platform::GraphicsContext& context, const std::string& text, double size, double y, double width,
                const platform::GraphicsColor& colour) {
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(size);
    if (!font || text.empty()) return;
    context.saveGState();
    context.beginPath();
    context.addRect({kInset, y - 4, width - 2 * kInset, size + 6});
    context.clip();
    context.setFillColor(colour);
    context.showText(text, *font, {kInset, y});
    context.restoreGState();
}

}  // namespace

KRTemplateCardView::KRTemplateCardView(std::shared_ptr<KRTemplateView> card) : card_(std::move(card)) {
    setFrameSize(kWidth, kHeight);
    open_ = std::make_shared<platform::Button>();
    open_->setTitle("Open");
    open_->setBordered(true);
    open_->setFrame({kWidth - kInset - 64, 6, 64, 24});
    open_->setTarget(this);
    open_->setAction("openTemplate:");
    addSubview(open_);
    follow();
}

KRTemplateCardView::~KRTemplateCardView() { open_->setTarget(nullptr); }

std::string KRTemplateCardView::title() const {
    KRTemplateEntry* entry = card_ ? card_->entry() : nullptr;
    return entry ? entry->textForDescription() : std::string();
}

void KRTemplateCardView::follow() {
    const bool enabled = card_ && card_->entry() && card_->openButton().isEnabled();
    if (open_->isEnabled() != enabled) {
        open_->setEnabled(enabled);
        setNeedsDisplay();
    }
}

void KRTemplateCardView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect({0, 0, width(), height()});
    context.setFillColor(Appearance::color(InterfaceColor::GridLine));
    context.fillRect({0, 0, width(), 1});
    if (!card_) return;
    const double pictureX = (width() - kPictureWidth) / 2, pictureY = height() - kInset - kPictureHeight;
    context.saveGState();
    context.translateCTM(pictureX, pictureY);
    card_->previewImage().drawRect(context, {0, 0, kPictureWidth, kPictureHeight});
    context.restoreGState();
    lineOfText(context, title(), 12, pictureY - 18, width(), Appearance::color(InterfaceColor::Text));
    std::string about = card_->categoryName().stringValue();
    const std::string& age = card_->timeStamp().stringValue();
    if (!age.empty()) about = about.empty() ? age : about + " \u00B7 " + age;
    lineOfText(context, about, 10, pictureY - 34, width(), Appearance::color(InterfaceColor::SecondaryText));
}

void KRTemplateCardView::mouseDown(const platform::Event& event) {
    if (event.clickCount == 2 && open_->isEnabled()) card_->openTemplate();
}

void KRTemplateCardView::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "openTemplate:" && card_) card_->openTemplate();
    follow();
}
