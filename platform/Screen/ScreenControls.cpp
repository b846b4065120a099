#include "platform/Screen/ScreenControls.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Screen/ScreenControlWidgets.h"
#include "platform/Screen/ScreenTextView.h"
#include "platform/Screen/ScreenTokenField.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/ButtonImages.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PathControl.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TextView.h"
#include "platform/UI/TokenField.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

constexpr double kFontSize = 11;

GraphicsColor look(InterfaceColor role) { return Appearance::color(role); }

bool meets(const GraphicsRect& box, const std::vector<GraphicsRect>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const GraphicsRect& part) { return !isEmptyRect(intersectionRect(box, part)); });
}

void framedBox(GraphicsContext& context, const GraphicsRect& box) {
    context.setFillColor(look(InterfaceColor::ControlBackground));
    context.fillRect(box);
    context.setStrokeColor(look(InterfaceColor::Frame));
    context.setLineWidth(1);
    context.beginPath();
    context.addRect({box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1});
    context.strokePath();
}

// The text from the left edge in the desktop's interface font, no larger
// than the box holds, its baseline placed to centre the font's capitals in
// the box (its descenders kept inside).
void text(GraphicsContext& context, const std::string& utf8, const GraphicsRect& box, double inset, bool enabled,
          std::optional<GraphicsColor> color = std::nullopt) {
    if (utf8.empty()) return;
    GraphicsFont::Ptr font = Appearance::interfaceFontFitting(utf8, kFontSize, box.width - inset - 1, box.height);
    if (!font) return;
    context.saveGState();
    context.beginPath();
    context.addRect(box);
    context.clip();
    context.setFillColor(!enabled ? look(InterfaceColor::DisabledText) : color ? *color : look(InterfaceColor::Text));
    const double baseline = std::max(box.y - font->descender(), box.y + (box.height - 0.7 * font->pointSize()) / 2);
    context.showText(utf8, *font, {box.x + inset, baseline});
    context.restoreGState();
}

void triangle(GraphicsContext& context, GraphicsPoint a, GraphicsPoint b, GraphicsPoint c, const GraphicsColor& color) {
    context.setFillColor(color);
    context.beginPath();
    context.moveTo(a.x, a.y);
    context.lineTo(b.x, b.y);
    context.lineTo(c.x, c.y);
    context.closePath();
    context.fillPath();
}

// A filled round in a frame (a slider's knob, a radio button).
void framedRound(GraphicsContext& context, const GraphicsRect& round, InterfaceColor fill) {
    context.setFillColor(look(fill));
    context.beginPath();
    context.addEllipseInRect(round);
    context.fillPath();
    context.setStrokeColor(look(InterfaceColor::Frame));
    context.setLineWidth(1);
    context.beginPath();
    context.addEllipseInRect(round);
    context.strokePath();
}

// Where a slider's track runs in its box: along the longer side, inset by the knob's radius.
struct Track {
    bool upright;
    double start, length;
};

constexpr double kKnob = 6;

Track trackOf(const GraphicsRect& box) {
    const bool upright = box.height > box.width;
    const double length = upright ? box.height : box.width;
    return {upright, (upright ? box.y : box.x) + kKnob, std::max(0.0, length - 2 * kKnob)};
}

// Its track, and the knob at the value's place (the minimum at the left or the bottom).
void drawSlider(GraphicsContext& context, const Slider& slider, const GraphicsRect& box) {
    const Track track = trackOf(box);
    const double span = slider.maxValue() - slider.minValue();
    const double fraction = span > 0 ? std::clamp((slider.doubleValue() - slider.minValue()) / span, 0.0, 1.0) : 0;
    const double along = track.start + fraction * track.length;
    const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    framedBox(context, track.upright ? GraphicsRect{cx - 2, track.start, 4, track.length}
                                     : GraphicsRect{track.start, cy - 2, track.length, 4});
    const GraphicsPoint knob = track.upright ? GraphicsPoint{cx, along} : GraphicsPoint{along, cy};
    framedRound(context, {knob.x - kKnob, knob.y - kKnob, 2 * kKnob, 2 * kKnob},
                slider.isEnabled() ? InterfaceColor::ControlBackground : InterfaceColor::WindowBackground);
}

// The segments side by side, each with its title, the selected one filled.
void drawSegments(GraphicsContext& context, const SegmentedControl& control, const GraphicsRect& box) {
    const int count = control.segmentCount();
    if (count == 0) return;
    const double each = box.width / count;
    for (int i = 0; i < count; ++i) {
        const GraphicsRect segment{box.x + i * each, box.y, each, box.height};
        framedBox(context, segment);
        const bool selected = i == control.selectedSegment();
        if (selected) {
            context.setFillColor(look(InterfaceColor::Selection));
            context.fillRect({segment.x + 1, segment.y + 1, segment.width - 2, segment.height - 2});
        }
        text(context, control.segment(i).label, segment, 5, control.isEnabled(),
             selected ? std::optional<GraphicsColor>(look(InterfaceColor::SelectedText)) : std::nullopt);
    }
}

// A round frame with a dot while on, and the title beside it.
void drawRadio(GraphicsContext& context, const Button& button, const GraphicsRect& box) {
    const double side = std::min(14.0, box.height);
    const GraphicsRect round{box.x + 1, box.y + (box.height - side) / 2, side, side};
    framedRound(context, round, InterfaceColor::ControlBackground);
    if (button.state() == Button::kOn) {
        const double dot = side * 0.4;
        context.setFillColor(look(button.isEnabled() ? InterfaceColor::Text : InterfaceColor::DisabledText));
        context.beginPath();
        context.addEllipseInRect({round.x + (side - dot) / 2, round.y + (side - dot) / 2, dot, dot});
        context.fillPath();
    }
    text(context, button.title(), {round.x + side, box.y, box.width - side - 1, box.height}, 4, button.isEnabled());
}

void drawFace(GraphicsContext& context, View& view, const GraphicsRect& box) {
    if (auto* slider = dynamic_cast<Slider*>(&view)) {
        drawSlider(context, *slider, box);
    } else if (typeid(view) == typeid(SegmentedControl)) {
        // (Its subclasses draw their own segments.)
        drawSegments(context, static_cast<SegmentedControl&>(view), box);
    } else if (auto* popUp = dynamic_cast<PopUpButton*>(&view)) {
        framedBox(context, box);
        text(context, popUp->displayedTitle(), {box.x, box.y, box.width - 16, box.height}, 6, popUp->isEnabled());
        // The arrow pointing down at the right (the box's y grows upward).
        const double cx = box.x + box.width - 9, cy = box.y + box.height / 2;
        triangle(context, {cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 3}, look(InterfaceColor::Text));
    } else if (auto* picker = dynamic_cast<DatePicker*>(&view)) {
        // Its date in a frame, as its button shows it.
        framedBox(context, box);
        text(context, datePickerTitle(picker->dateValue(), picker->timeZone()), box, 6, picker->isEnabled());
    } else if (auto* path = dynamic_cast<PathControl*>(&view)) {
        // Its components from the outermost folder, as its row shows them.
        std::string shown;
        for (const PathControl::Component& part : path->components())
            shown += (shown.empty() ? "" : " \u203A ") + part.name;
        text(context, shown, box, 2, path->isEnabled());
    } else if (auto* tokens = dynamic_cast<TokenField*>(&view)) {
        framedBox(context, box);
        drawTokenFieldFace(context, *tokens, box);
    } else if (auto* textView = dynamic_cast<TextView*>(&view)) {
        framedBox(context, box);
        drawTextViewFace(context, *textView, box);
    } else if (auto* field = dynamic_cast<TextField*>(&view)) {
        if (field->isEditable()) framedBox(context, box);
        // A field's own colour (a warning in red) over the standard one.
        const TextColor& own = field->textColor();
        const std::optional<GraphicsColor> color =
            own == TextColor::controlText() ? std::nullopt
                                            : std::optional<GraphicsColor>({own.red, own.green, own.blue, own.alpha});
        text(context, field->displayedText(), box, field->isEditable() ? 4 : 1, field->isEnabled(), color);
    } else if (auto* well = dynamic_cast<ColorWell*>(&view)) {
        // The colour in a frame, left of the line, no wider than a swatch.
        const GraphicsRect swatch{box.x, box.y, std::min(box.width, 44.0), box.height};
        framedBox(context, swatch);
        GraphicsColor shown = well->shownColor();
        context.setFillColor(shown);
        context.fillRect({swatch.x + 3, swatch.y + 3, swatch.width - 6, swatch.height - 6});
    } else if (auto* button = dynamic_cast<Button*>(&view)) {
        if (button->imageName() == "Disclosure") {
            // Right when off, down when on.
            const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
            if (button->state() == Button::kOn) triangle(context, {cx - 5, cy + 3}, {cx + 5, cy + 3}, {cx, cy - 4}, look(InterfaceColor::Text));
            else triangle(context, {cx - 3, cy + 5}, {cx - 3, cy - 5}, {cx + 5, cy}, look(InterfaceColor::Text));
        } else if (button->isRadio()) {
            drawRadio(context, *button, box);
        } else if (button->imageName() == "Check Box") {
            const double side = std::min(14.0, box.height);
            const GraphicsRect square{box.x + 1, box.y + (box.height - side) / 2, side, side};
            framedBox(context, square);
            if (button->state() == Button::kOn) {
                // The tick (y grows upward).
                context.setStrokeColor(look(button->isEnabled() ? InterfaceColor::Text : InterfaceColor::DisabledText));
                context.setLineWidth(2);
                context.beginPath();
                context.moveTo(square.x + 3, square.y + side * 0.55);
                context.lineTo(square.x + side * 0.42, square.y + 3);
                context.lineTo(square.x + side - 3, square.y + side - 3);
                context.strokePath();
            }
            text(context, button->title(), {square.x + side, box.y, box.width - side - 1, box.height}, 4,
                 button->isEnabled());
        } else if (ButtonImages::draw(context, button->imageName(), box, button->state() == Button::kOn,
                                      button->isEnabled())) {
            // A picture by name: the row's gear, its switches, the help and note buttons.
        } else if (!button->title().empty()) {
            if (button->isBordered()) framedBox(context, box);
            text(context, button->title(), box, 4, button->isEnabled());
        }
    }
}

void drawUnder(GraphicsContext& context, View& view, const View& root, const std::vector<GraphicsRect>& parts,
               const std::function<bool(const View&)>& shownElsewhere) {
    for (const std::shared_ptr<View>& sub : view.subviews()) {
        if (!sub || sub->isHidden()) continue;
        const GraphicsRect box = sub->convertRectToView(sub->bounds(), &root);
        // Only what its clip and scroll views let be seen.
        const GraphicsRect seen = sub->convertRectToView(sub->visibleRect(), &root);
        if (isEmptyRect(seen) || !meets(seen, parts)) continue;
        context.saveGState();
        context.beginPath();
        context.addRect(seen);
        context.clip();
        if (!shownElsewhere || !shownElsewhere(*sub)) drawFace(context, *sub, box);
        context.restoreGState();
        drawUnder(context, *sub, root, parts, shownElsewhere);
    }
}

}  // namespace

void drawControlFaces(GraphicsContext& context, View& root, const std::vector<GraphicsRect>& parts,
                      const std::function<bool(const View&)>& shownElsewhere) {
    context.saveGState();
    drawUnder(context, root, root, parts, shownElsewhere);
    context.restoreGState();
}

bool pressControl(View& root, GraphicsPoint inWindow, int clickCount, const ControlPress& press) {
    const GraphicsPoint inSuperview = root.superview() ? root.superview()->convertPointFromView(inWindow, nullptr)
                                                       : inWindow;
    View* hit = root.hitTest(inSuperview);
    for (View* v = hit; v; v = v->superview()) {
        if (auto* popUp = dynamic_cast<PopUpButton*>(v)) {
            if (!popUp->isEnabled() || popUp->isHiddenOrHasHiddenAncestor()) return true;
            const int chosen = press.runMenu(*popUp, popUp->convertRectToView(popUp->bounds(), nullptr));
            if (chosen >= 0) popUp->userSelects(chosen);
            return true;
        }
        if (auto* field = dynamic_cast<TextField*>(v)) {
            if (!field->isEditable() || !field->isEnabled()) return false;
            if (!field->isEditing()) {
                field->beginEditing();
                field->selectText();
            }
            press.editField(*field);
            return true;
        }
        if (auto* well = dynamic_cast<ColorWell*>(v)) {
            if (!well->isEnabled()) return true;
            well->pressed(clickCount);
            if (well->isActive()) {
                press.pickColor(*well);
                well->deactivate();
            }
            return true;
        }
        if (auto* button = dynamic_cast<Button*>(v)) {
            // One that pops up its menu or tracks the press itself takes it as an event.
            if (!button->clicksOnPress()) return false;
            if (button->isEnabled()) button->click();
            return true;
        }
        if (auto* slider = dynamic_cast<Slider*>(v)) {
            // The knob to the pressed place of the track.
            const GraphicsPoint at = slider->convertPointFromView(inWindow, nullptr);
            const Track track = trackOf(slider->bounds());
            const double place = track.upright ? at.y : at.x;
            const double fraction = track.length > 0 ? std::clamp((place - track.start) / track.length, 0.0, 1.0) : 0;
            if (slider->isEnabled())
                slider->userSets(slider->minValue() + fraction * (slider->maxValue() - slider->minValue()));
            return true;
        }
        if (dynamic_cast<DatePicker*>(v) || dynamic_cast<TokenField*>(v)) {
            // Its calendar or its text is the widget's: the press brings it into full view, where that shows.
            auto* control = static_cast<Control*>(v);
            if (control->isEnabled()) control->scrollRectToVisible(control->bounds());
            return true;
        }
        if (auto* textView = dynamic_cast<TextView*>(v)) {
            if (textView->isEditable()) textView->scrollRectToVisible(textView->bounds());
            return true;
        }
        if (typeid(*v) == typeid(SegmentedControl)) {
            auto* control = static_cast<SegmentedControl*>(v);
            const double x = control->convertPointFromView(inWindow, nullptr).x - control->bounds().x;
            const int index = control->segmentCount() > 0 && control->width() > 0
                                  ? std::clamp(int(x / (control->width() / control->segmentCount())), 0,
                                               control->segmentCount() - 1)
                                  : -1;
            if (control->isEnabled() && index >= 0 && index != control->selectedSegment()) control->userSelects(index);
            return true;
        }
        // Fields and other views take the press themselves.
        if (dynamic_cast<Control*>(v)) return false;
    }
    return false;
}

}  // namespace platform
