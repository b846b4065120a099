/*
 * Builds the mini panel's rows as views placed by hand. Each row paints its own name and carries
 * its control as a subview, and stack and overlaid put such rows into a container by setting their
 * origins. The layout is done once, when the container is built, so a part whose height changes
 * later is not moved.
 */
#include "app/Settings/InputControllers/KRMiniPanelLines.h"

#include <utility>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/View.h"

namespace {

class Line : public platform::View {
public:
    Line(std::string name, std::shared_ptr<platform::View> control)
        : name_(std::move(name)), control_(std::move(control)) {
        using namespace KRMiniPanelLines;
        setFrameSize(kWidth, kLineHeight);
        if (!control_) return;
        // The control spans 82 to 214 in a row 220 wide, with 2 free above and below it.
        control_->setFrame({kMargin + kNameWidth, 2, kControlWidth, kLineHeight - 4});
        addSubview(control_);
    }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) override {
        using platform::Appearance;
        if (name_.empty() || (control_ && control_->isHidden())) return;
        const double size = 11;
        const platform::GraphicsFont::Ptr font =
            Appearance::interfaceFontFitting(name_, size, KRMiniPanelLines::kNameWidth - 4, height());
        if (!font) return;
        context.setFillColor(Appearance::color(platform::InterfaceColor::Text));
        // Centres the name by taking the text as 0.7 of its point size high: at 11 points in a row
        // of 24 it starts at (24 - 7.7) / 2 = 8.15.
        context.showText(name_, *font, {KRMiniPanelLines::kMargin, (height() - 0.7 * font->pointSize()) / 2});
    }

private:
    std::string name_;
    std::shared_ptr<platform::View> control_;
};

}  // namespace

namespace KRMiniPanelLines {

std::shared_ptr<platform::View> line(std::string name, std::shared_ptr<platform::View> control) {
    return std::make_shared<Line>(std::move(name), std::move(control));
}

std::shared_ptr<platform::View> stack(const std::vector<std::shared_ptr<platform::View>>& parts) {
    double height = 0;
    for (const auto& part : parts)
        if (part) height += part->height();
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(kWidth, height + kMargin);
    // Heights count from the bottom, so the first part gets the largest origin: two rows of 24
    // give a view of 54 with origins 30 and 6.
    double top = height + kMargin;
    for (const auto& part : parts) {
        if (!part) continue;
        top -= part->height();
        part->setFrameOrigin({0, top});
        view->addSubview(part);
    }
    return view;
}

std::shared_ptr<platform::View> overlaid(const std::vector<std::shared_ptr<platform::View>>& lines) {
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(kWidth, kLineHeight);
    for (const auto& line : lines) {
        if (!line) continue;
        line->setFrameOrigin({0, 0});
        view->addSubview(line);
    }
    return view;
}

}  // namespace KRMiniPanelLines
