/*
 * Lays out the heading band of an entry card, replacing the icon and title from an earlier call,
 * so it can be called again on the same card.
 */
#include "app/Graphs/Commands/Legend/KRCustomLegendEntryView.h"

#include "app/Foundation/Views/MBGraphicHostView.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"

namespace {
// The free margin lies below, so the heading keeps its distance from the card's top when the
// card's height changes.
constexpr unsigned kTop = platform::AutoresizingMask::kMinYMargin;
// The small square minus button at the heading's right end, as the input
// rows of other lists have it.
constexpr double kMinusSize = 18;
}  // namespace

void KRCustomLegendEntryView::setHeading(const std::shared_ptr<MBGraphicView>& icon, const std::string& title,
                                         const std::shared_ptr<platform::Button>& remove) {
    const double top = height() - kHeadingHeight;
    if (icon_) icon_->removeFromSuperview();
    icon_ = icon ? std::make_shared<MBGraphicHostView>(icon) : nullptr;
    if (icon_) {
        icon_->setFrame({8, top + (kHeadingHeight - kIconHeight) / 2, kIconWidth, kIconHeight});
        icon_->setAutoresizingMask(kTop);
        icon_->setAccessibilityLabel(title + " Icon");
        addSubview(icon_);
    }
    if (title_) title_->removeFromSuperview();
    title_ = platform::TextField::labelWithString(title);
    // The title starts at 46 and ends at width() - 34, which leaves 8 points before the button at
    // width() - 26.
    title_->setFrame({8 + kIconWidth + 8, top + 4, width() - kIconWidth - 32 - kMinusSize, kHeadingHeight - 8});
    title_->setAutoresizingMask(kTop);
    addSubview(title_);
    if (remove) {
        remove->removeFromSuperview();
        remove->setImageName("Minus");
        remove->setFrame({width() - kMinusSize - 8, top + (kHeadingHeight - kMinusSize) / 2, kMinusSize, kMinusSize});
        remove->setAutoresizingMask(kTop);
        // "Entry 2: Command" gives "Remove Entry 2"; a title without a colon is used whole.
        remove->setAccessibilityLabel("Remove " + title.substr(0, title.find(':')));
        addSubview(remove);
    }
}
