/*
 * Draws one gallery card by hand and uses real buttons for the presses on Open and the gear. A
 * card stands either on a model (card_) or on a callback (blankOpener_), and title, drawing and
 * opening choose by which is set. follow() carries the model's button states over to the buttons.
 * On the screen the picture comes from a shared cache; when it is missing, drawPicture() queues
 * one run loop task that makes it and asks for a new drawing. That task holds a plain pointer to
 * the card, so the destructor cancels it.
 */
#include "app/Windows/TemplateGallery/KRTemplateCardView.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "app/Settings/Templates/KRTemplateEntry.h"
#include "app/Settings/Templates/KRTemplateView.h"
#include "app/Windows/TemplateGallery/KRTemplatePictureCache.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/ButtonImages.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Presenter.h"
#include "platform/RunLoop/RunLoop.h"

namespace {

// The picture with an inset on both sides fills the card's width: 180 + 2 * 8 = 196.
constexpr double kPictureWidth = 180, kPictureHeight = 120, kInset = 8;
constexpr double kGearSide = 20;

// Draws one line with its baseline at y and cuts it off at the insets instead of wrapping it. For
// size 12 at y 56 the clip runs from 52 to 70, which leaves room for descenders. Saving and
// restoring the state keeps the clip and the colour from reaching later drawing.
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

// The model may be null, as it is for the blank card; follow() at the end then disables Open and
// hides the gear.
KRTemplateCardView::KRTemplateCardView(std::shared_ptr<KRTemplateView> card) : card_(std::move(card)) {
    setFrameSize(kWidth, kHeight);
    open_ = std::make_shared<platform::Button>();
    open_->setTitle("Open");
    open_->setBordered(true);
    open_->setFrame({kWidth - kInset - 64, 6, 64, 24});
    open_->setTarget(this);
    open_->setAction("openTemplate:");
    addSubview(open_);
    // Drawn by the card; the button takes the press.
    gear_ = std::make_shared<platform::Button>();
    gear_->setBordered(false);
    gear_->setFrame({kInset, 8, kGearSide, kGearSide});
    gear_->setTarget(this);
    gear_->setAction("gearMenu:");
    addSubview(gear_);
    follow();
}

// The buttons are shared and might outlive the card, so they must not keep it as their target.
KRTemplateCardView::~KRTemplateCardView() {
    platform::RunLoop::main().cancelPrevious(this);
    open_->setTarget(nullptr);
    gear_->setTarget(nullptr);
}

std::shared_ptr<KRTemplateCardView> KRTemplateCardView::blankDocument(std::function<void()> open) {
    auto card = std::make_shared<KRTemplateCardView>(nullptr);
    card->blankOpener_ = std::move(open);
    // Needed a second time: the constructor ran it before the opener was set and so left Open
    // disabled. With an empty `open` the card would stay untitled and disabled, drawn as a bare
    // background.
    card->follow();
    return card;
}

std::string KRTemplateCardView::title() const {
    if (isBlankDocument()) return kBlankTitle;
    KRTemplateEntry* entry = card_ ? card_->entry() : nullptr;
    return entry ? entry->textForDescription() : std::string();
}

void KRTemplateCardView::follow() {
    // A template can be opened only while its model has an entry and has its own button enabled;
    // the blank card needs neither.
    const bool enabled = isBlankDocument() || (card_ && card_->entry() && card_->openButton().isEnabled());
    if (open_->isEnabled() != enabled) {
        open_->setEnabled(enabled);
        setNeedsDisplay();
    }
    // The model says whether the curator's gear shows (pre-release builds).
    const bool hidden = !card_ || card_->gearButton().isHidden();
    // Comparing first means that repeated calls without a change cause no redraw.
    if (gear_->isHidden() != hidden) {
        gear_->setHidden(hidden);
        setNeedsDisplay();
    }
}

// A cog: eight teeth around a ring.
void KRTemplateCardView::drawGear(platform::GraphicsContext& context) const {
    // The gear's frame is in the card's coordinates, so the card can draw there directly.
    platform::ButtonImages::draw(context, "Gear", gear_->frame(), false, true);
}

void KRTemplateCardView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect({0, 0, width(), height()});
    context.setFillColor(Appearance::color(InterfaceColor::GridLine));
    context.fillRect({0, 0, width(), 1});
    // With y counted from the bottom, the picture starts at x 8 and y 202 - 8 - 120 = 74, which
    // puts the title's baseline at 56 and the second line's at 40, above the buttons.
    const double pictureX = (width() - kPictureWidth) / 2, pictureY = height() - kInset - kPictureHeight;
    if (isBlankDocument()) {
        drawBlankPage(context, {pictureX, pictureY, kPictureWidth, kPictureHeight});
        lineOfText(context, title(), 12, pictureY - 18, width(), Appearance::color(InterfaceColor::Text));
        lineOfText(context, "An empty table and graph", 10, pictureY - 34, width(),
                   Appearance::color(InterfaceColor::SecondaryText));
        return;
    }
    if (!card_) return;
    drawPicture(context, {pictureX, pictureY, kPictureWidth, kPictureHeight});
    lineOfText(context, title(), 12, pictureY - 18, width(), Appearance::color(InterfaceColor::Text));
    std::string about = card_->categoryName().stringValue();
    const std::string& age = card_->timeStamp().stringValue();
    // The dot stands only between two texts: a category alone or an age alone is shown without it.
    if (!age.empty()) about = about.empty() ? age : about + " \u00B7 " + age;
    lineOfText(context, about, 10, pictureY - 34, width(), Appearance::color(InterfaceColor::SecondaryText));
    if (!gear_->isHidden()) drawGear(context);
}

// At least 1, so the kept picture never has fewer pixels than points; without a window or a
// presenter it is 1.
double KRTemplateCardView::pictureScale() const {
    const std::shared_ptr<platform::Window> shownIn = window();
    const platform::Presenter* presenter = platform::Presenter::current();
    return shownIn && presenter ? std::max(1.0, presenter->backingScaleFactor(*shownIn)) : 1.0;
}

// On the screen the picture kept at the display's scale is copied; one not
// made yet is drawn after this frame (the cards show first, a changed
// picture its record's earlier one meanwhile), then the card again.
// Elsewhere (a document, a bitmap) the template's graph is drawn.
void KRTemplateCardView::drawPicture(platform::GraphicsContext& context, const platform::GraphicsRect& frame) {
    if (!context.isDrawingToScreen()) {
        context.saveGState();
        // The preview draws from its own origin, so the origin is moved to the frame's corner
        // first.
        context.translateCTM(frame.x, frame.y);
        card_->previewImage().drawRect(context, {0, 0, frame.width, frame.height});
        context.restoreGState();
        return;
    }
    const double scale = pictureScale();
    KRTemplatePictureCache& cache = KRTemplatePictureCache::shared();
    if (platform::GraphicsContext* kept = cache.picture(card_, scale)) return context.drawLayer(*kept, frame, true);
    // No return here: the earlier picture only fills the gap, and the one for this scale is still
    // asked for.
    if (platform::GraphicsContext* earlier = cache.earlier(card_, scale)) context.drawLayer(*earlier, frame, true);
    if (pictureAsked_) return;
    // Further drawings before the task runs find this set and queue no second task.
    pictureAsked_ = true;
    // A delay of 0 still waits for the run loop, which keeps the slow making out of this drawing.
    // The last argument is the key the destructor cancels by.
    platform::RunLoop::main().performAfterDelay(
        [this, scale] {
            // Cleared before the redraw, so a card that has meanwhile moved to a display of
            // another scale can ask for that picture in turn.
            pictureAsked_ = false;
            if (card_) KRTemplatePictureCache::shared().make(card_, scale);
            setNeedsDisplay();
        },
        std::chrono::milliseconds(0), this);
}

// A white sheet with a folded corner, in the frame the templates' pictures take.
void KRTemplateCardView::drawBlankPage(platform::GraphicsContext& context, const platform::GraphicsRect& frame) const {
    using platform::Appearance, platform::InterfaceColor;
    // In a frame of 180 by 120 the page is 110 high and 84.7 wide, centred 47.65 from the frame's
    // left edge and 5 from its bottom.
    const double pageHeight = frame.height - 10, pageWidth = pageHeight * 0.77, fold = 16;
    const double x = frame.x + (frame.width - pageWidth) / 2, y = frame.y + 5;
    const platform::GraphicsPoint outline[] = {{x, y},
                                               {x + pageWidth, y},
                                               {x + pageWidth, y + pageHeight - fold},
                                               {x + pageWidth - fold, y + pageHeight},
                                               {x, y + pageHeight},
                                               {x, y}};
    context.beginPath();
    context.addLines(outline, std::size(outline));
    context.closePath();
    context.setFillColor(platform::GraphicsColor{1, 1, 1, 1});
    context.fillPath();
    // Filling uses up the current path, so the outline is laid again for the stroke; the fold's
    // two lines join it and are stroked along with it.
    context.beginPath();
    context.addLines(outline, std::size(outline));
    context.closePath();
    const platform::GraphicsPoint corner[] = {
        {x + pageWidth - fold, y + pageHeight}, {x + pageWidth - fold, y + pageHeight - fold}, {x + pageWidth, y + pageHeight - fold}};
    context.addLines(corner, std::size(corner));
    context.setStrokeColor(Appearance::color(InterfaceColor::SecondaryText));
    context.setLineWidth(1);
    context.strokePath();
}

void KRTemplateCardView::open() {
    if (blankOpener_) return blankOpener_();
    if (card_) card_->openTemplate();
}

void KRTemplateCardView::mouseDown(const platform::Event& event) {
    // Exactly 2, so a third quick click does not open the template again; a disabled Open button
    // blocks the double click as well.
    if (event.clickCount == 2 && open_->isEnabled()) open();
}

void KRTemplateCardView::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "openTemplate:") {
        open();
        // A blank card has no states to update after opening: its Open button stays enabled and
        // its gear hidden. A template card goes on to follow().
        if (isBlankDocument()) return;
    }
    // The items target the card's model, which sends the curator's requests.
    if (action == "gearMenu:" && card_ && !gear_->isHidden()) {
        // The ticks below are written into the titles of the items themselves, so this counts on
        // getting fresh items for each press; reused ones would gather a second tick.
        std::shared_ptr<platform::Menu> menu = card_->gearMenuFor(card_->gearButton());
        // The template's own category is ticked in the menu's titles: the
        // display's context menus show no item states.
        for (const auto& item : menu->items())
            if (item && item->state() == platform::MenuItem::kOn) item->setTitle("\u2713 " + item->title());
        platform::Menu::popUpContextMenu(menu, gear_.get(), 11);
    }
    // Opening or a choice in the menu may have changed the model, so the buttons are matched to it
    // again.
    follow();
}
