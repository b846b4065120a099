#pragma once
// One card of the template gallery on a display: the template's picture,
// its title, category and age drawn by the card, and its Open button; a
// double click on the card opens the template as the button does. In
// pre-release builds a gear at the card's bottom left pops up the curator's
// menu (the source document, the categories, withdrawing the template).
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
    void drawGear(platform::GraphicsContext& context) const;

    std::shared_ptr<platform::Button> open_, gear_;
};
