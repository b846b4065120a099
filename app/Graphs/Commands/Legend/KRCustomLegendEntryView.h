#pragma once
// The view of one entry in a custom legend's entry list: a card whose
// heading band holds the preview of the entry's icon, its number and kind
// and the small minus button that removes it, with the entry's settings' lines under
// it. Pressed on the heading (or anywhere off a control) and moved, the
// card is dragged within the list, which reorders the entries; a press in
// one of its controls is the control's (KRCardView).
#include <memory>
#include <string>
#include <vector>

#include "app/Model/CommandBase/KRCardView.h"

namespace platform {
class Button;
class TextField;
}  // namespace platform
class MBGraphicHostView;
class MBGraphicView;

class KRCustomLegendEntryView : public KRCardView {
public:
    static constexpr double kHeadingHeight = 26;
    static constexpr double kIconWidth = 30;
    static constexpr double kIconHeight = 18;

    // The heading: the icon preview of the graphic view, the title, the remove button.
    void setHeading(const std::shared_ptr<MBGraphicView>& icon, const std::string& title,
                    const std::shared_ptr<platform::Button>& remove);
    const std::shared_ptr<MBGraphicHostView>& iconHost() const { return icon_; }
    const std::shared_ptr<platform::TextField>& titleField() const { return title_; }
    // The settings' lines it was laid out with (their names).
    const std::vector<std::string>& lineNames() const { return lineNames_; }
    void setLineNames(std::vector<std::string> names) { lineNames_ = std::move(names); }

private:
    std::shared_ptr<MBGraphicHostView> icon_;
    std::shared_ptr<platform::TextField> title_;
    std::vector<std::string> lineNames_;
};
