/*
 * Fills a panel's background, handles its Escape key, and helps to build and arrange its controls;
 * the two arranging methods work on the subviews present when they are called, so they come after
 * the controls are added.
 */
#include "app/Windows/Panels/KRPanelContent.h"

#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

void KRPanelContent::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::WindowBackground));
    context.fillRect(dirty);
}

// Without a close callback Escape goes to the base class like any other key.
void KRPanelContent::keyDown(const platform::Event& event) {
    if (event.characters == "\x1b" && close_) close_();
    else platform::View::keyDown(event);  // Tab moves the focus on
}

void KRPanelContent::keepToTopAbove(double bottomRoom) {
    // Strictly above: a view whose lower edge is exactly at bottomRoom keeps its resizing mask.
    for (const auto& view : subviews())
        if (view && view->frame().y > bottomRoom) view->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
}

void KRPanelContent::linkFieldsInOrder() {
    std::vector<std::shared_ptr<platform::View>> fields;
    for (const auto& view : subviews())
        if (auto* field = dynamic_cast<platform::TextField*>(view.get()); field && field->isEditable()) fields.push_back(view);
    // Makes a ring in subview order: three fields link 0 to 1, 1 to 2 and 2 to 0, and a single one
    // links to itself. With none the loop does not run, so there is no division by zero.
    for (size_t k = 0; k < fields.size(); ++k) fields[k]->setNextKeyView(fields[(k + 1) % fields.size()]);
}

// The field is returned without a parent; the caller has to add it.
std::shared_ptr<platform::TextField> KRPanelContent::label(const std::string& text, const platform::GraphicsRect& frame) {
    auto field = std::make_shared<platform::TextField>();
    field->setEditable(false);
    field->setStringValue(text);
    field->setFrame(frame);
    return field;
}

std::shared_ptr<platform::Button> KRPanelContent::button(const std::string& title, const platform::GraphicsRect& frame,
                                                         platform::ControlTarget* target, const std::string& action) {
    auto made = std::make_shared<platform::Button>();
    made->setTitle(title);
    made->setBordered(true);
    made->setFrame(frame);
    made->setTarget(target);
    made->setAction(action);
    return made;
}
