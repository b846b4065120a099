#pragma once
// One card of the template gallery on a display: the template's picture,
// its title, category and age drawn by the card, and its Open button; a
// double click on the card opens the template as the button does. In
// pre-release builds a gear at the card's bottom left pops up the curator's
// menu (the source document, the categories, withdrawing the template).
// The Blank Document card shows an empty page and opens a new document.
// On the screen the picture is copied from the one kept at the display's
// scale (KRTemplatePictureCache), which a card's first drawing leaves to the
// turn of the run loop after that frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/View.h"

class KRTemplateView;

class KRTemplateCardView : public platform::View, public platform::ControlTarget {
public:
    static constexpr double kWidth = 196, kHeight = 202;

    explicit KRTemplateCardView(std::shared_ptr<KRTemplateView> card);
    ~KRTemplateCardView() override;
    // The card of a new blank document: its Open button and a double click call `open`.
    static std::shared_ptr<KRTemplateCardView> blankDocument(std::function<void()> open);
    static constexpr const char* kBlankTitle = "Blank Document";
    bool isBlankDocument() const { return static_cast<bool>(blankOpener_); }

    const std::shared_ptr<KRTemplateView>& card() const { return card_; }
    platform::Button& openButton() { return *open_; }
    platform::Button& gearButton() { return *gear_; }
    // What the card shows as its title.
    std::string title() const;
    // The picture's redraw requests and the Open button's state, as the model has them.
    void follow();

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    std::shared_ptr<KRTemplateView> card_;
    std::function<void()> blankOpener_;
    // The kept picture is being made after this frame.
    bool pictureAsked_ = false;
    void drawGear(platform::GraphicsContext& context) const;
    void drawPicture(platform::GraphicsContext& context, const platform::GraphicsRect& frame);
    // Pixels a point of the display the card is shown on (1 off screen).
    double pictureScale() const;
    void drawBlankPage(platform::GraphicsContext& context, const platform::GraphicsRect& page) const;
    void open();

    std::shared_ptr<platform::Button> open_, gear_;
};
