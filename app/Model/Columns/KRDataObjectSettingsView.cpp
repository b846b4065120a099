#include "app/Model/Columns/KRDataObjectSettingsView.h"

#include <algorithm>
#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRDynamicMenu.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextFieldInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TokenField.h"

namespace krdataobject {

namespace {
// The lines fit the column list, which shows a little less than a column panel's width.
constexpr double kWidth = 260, kLabelWidth = 110, kControlWidth = 124, kMargin = 6, kLabelSize = 11;

// The width a line's label takes, a point of inset each side.
double labelWidth(const std::string& text) {
    const platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFont(kLabelSize);
    return font ? std::ceil(platform::GraphicsContext::measureText(text, *font).width) + 3 : kLabelWidth;
}

// One line's label and control, by its key.
struct Line {
    std::string key;
    platform::View* label;
    platform::View* control;
};

// The controls' column: the labels' width, or further left where a pop-up's
// longest choice needs more than the controls' width, as far as the lines'
// labels let it; every control starts in it and ends where the others end.
void alignColumn(const std::vector<Line>& lines) {
    const double right = kMargin + kLabelWidth + kControlWidth;
    double left = kMargin + kLabelWidth, floor = kMargin;
    for (const Line& line : lines) {
        floor = std::max(floor, kMargin + std::min(labelWidth(line.key), kLabelWidth - 4) + 4);
        if (auto* popUp = dynamic_cast<platform::PopUpButton*>(line.control))
            left = std::min(left, right - std::max(kControlWidth, popUp->widthForTitles()));
    }
    left = std::max(left, floor);
    for (const Line& line : lines) {
        line.label->setFrameSize(left - kMargin - 4, line.label->height());
        line.control->setFrame({left, line.control->frame().y, right - left, line.control->height()});
    }
}
}  // namespace

std::shared_ptr<platform::TextField> label(const std::string& text, const platform::GraphicsRect& frame) {
    auto field = std::make_shared<platform::TextField>();
    field->setStringValue(text);
    field->setEditable(false);
    field->setFrame(frame);
    return field;
}

std::shared_ptr<platform::View> controlFor(KRInputController* input, const platform::GraphicsRect& frame) {
    if (auto* names = dynamic_cast<KRDynamicMenuInputController*>(input)) {
        auto popUp = std::make_shared<KRDynamicMenu>();
        popUp->setFrame(frame);
        names->setPopUpMenu(popUp);
        return popUp;
    }
    if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) {
        auto popUp = std::make_shared<platform::PopUpButton>();
        popUp->setFrame(frame);
        menu->copyMenuItemsInto(*popUp->menu());
        menu->connectPopUpMenu(popUp);
        return popUp;
    }
    if (auto* text = dynamic_cast<KRTextInputController*>(input)) {
        auto field = std::make_shared<platform::TextField>();
        field->setFrame(frame);
        text->setField(field);
        return field;
    }
    // A number setting is typed as a text too (a name may stand for its number).
    if (auto* number = dynamic_cast<KRTextFieldInputController*>(input)) {
        auto field = std::make_shared<platform::TextField>();
        field->setFrame(frame);
        number->connectField(field);
        return field;
    }
    if (auto* tokens = dynamic_cast<KRTokenInputController*>(input)) {
        auto field = std::make_shared<platform::TokenField>();
        field->setFrame(frame);
        tokens->connectField(field);
        return field;
    }
    if (auto* date = dynamic_cast<KRDateInputController*>(input)) {
        auto picker = std::make_shared<platform::DatePicker>();
        picker->setFrame(frame);
        date->setDatePicker(picker);
        return picker;
    }
    return nullptr;
}

namespace {
std::vector<std::string> withName(const std::vector<std::string>& keys) {
    std::vector<std::string> all{"Column Name"};
    all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

}  // namespace

std::shared_ptr<platform::View> settingsView(AmbrelColumn& column, const std::vector<std::string>& keys,
                                             std::shared_ptr<platform::TextField>* top) {
    const std::vector<std::string> all = top ? withName(keys) : keys;
    const double height = kLineHeight * double(all.size() + (top ? 1 : 0)) + kMargin;
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(kWidth, height);
    double y = height;
    if (top) {
        y -= kLineHeight;
        *top = label("", {kMargin, y, kWidth - 2 * kMargin, 18});
        (*top)->setHidden(true);
        view->addSubview(*top);
    }
    std::vector<Line> lines;
    for (const std::string& key : all) {
        y -= kLineHeight;
        auto control = controlFor(column.objectWithName(key), {kMargin + kLabelWidth, y, kControlWidth, 20});
        if (!control) continue;
        // Named for a screen reader as its line is.
        control->setAccessibilityLabel(key);
        auto name = label(key, {kMargin, y, kLabelWidth - 4, 18});
        view->addSubview(name);
        view->addSubview(control);
        lines.push_back({key, name.get(), control.get()});
    }
    alignColumn(lines);
    return view;
}

void moveSettingsUI(AmbrelColumn& to, AmbrelColumn& from, const std::vector<std::string>& keys) {
    // An input whose controls have moved already (a kind and its base both
    // moving the same keys) keeps them: nothing comes from an input without any.
    for (const std::string& key : withName(keys))
        if (KRInputController* mine = to.objectWithName(key))
            if (KRInputController* theirs = from.objectWithName(key); theirs && theirs->hasConnectedUI())
                mine->moveUIFrom(theirs);
}

void SettingsLines::addLine(const std::string& key, std::shared_ptr<platform::View> line) {
    if (!view_) {
        view_ = std::make_shared<platform::View>();
        view_->setFrameSize(line->width(), kMargin);
    }
    line->setHidden(true);
    view_->addSubview(line);
    lines_.emplace_back(key, std::move(line));
}

void SettingsLines::addSettings(AmbrelColumn& column, const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        if (column.objectWithName(key)) addLine(key, settingsView(column, {key}, nullptr));
}

std::shared_ptr<platform::TextField> SettingsLines::addTextLine(const std::string& key) {
    // As high as a setting's line: one line and the margin under it.
    auto line = std::make_shared<platform::View>();
    line->setFrameSize(kWidth, kLineHeight + kMargin);
    auto field = label("", {kMargin, kMargin, kWidth - 2 * kMargin, 18});
    line->addSubview(field);
    addLine(key, std::move(line));
    return field;
}

bool SettingsLines::show(const std::vector<std::string>& keys) {
    if (!view_) return false;
    shown_.clear();
    for (const auto& [key, line] : lines_)
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) shown_.push_back(key);
    const double height = kLineHeight * double(shown_.size()) + kMargin;
    const bool changed = view_->height() != height;
    view_->setFrameSize(view_->width(), height);
    // The shown lines' controls in one column (a line's view holds its label, then its control).
    std::vector<Line> aligned;
    for (const auto& [key, line] : lines_)
        if (shows(key) && line->subviews().size() > 1)
            aligned.push_back({key, line->subviews().front().get(), line->subviews().back().get()});
    alignColumn(aligned);
    // Each line's own view is one line and the margin high; they stack from the top.
    double y = height;
    for (const auto& [key, line] : lines_) {
        const bool wanted = shows(key);
        line->setHidden(!wanted);
        if (!wanted) continue;
        y -= kLineHeight;
        line->setFrameOrigin({0, y - kMargin});
    }
    return changed;
}

bool SettingsLines::shows(const std::string& key) const {
    return std::find(shown_.begin(), shown_.end(), key) != shown_.end();
}

std::shared_ptr<platform::View> SettingsLines::control(const std::string& key) const {
    for (const auto& [k, line] : lines_)
        // A setting's line is its label and then its control.
        if (k == key) return line->subviews().size() > 1 ? line->subviews().back() : nullptr;
    return nullptr;
}

void showLines(AmbrelColumn& column, SettingsLines& lines, const std::vector<std::string>& keys) {
    const std::shared_ptr<platform::View>& view = lines.view();
    if (!view) return;
    lines.show(keys);
    const std::shared_ptr<platform::View>& area = column.toggleView();
    if (area && view->superview() == area.get() && area->height() != view->height()) column.setViewInsideToggleView(view);
}

std::vector<std::string> SettingsLines::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : lines_) out.push_back(entry.first);
    return out;
}

void disconnectSettingsUI(AmbrelColumn& column, const std::vector<std::string>& keys) {
    for (const std::string& key : withName(keys))
        if (KRInputController* input = column.objectWithName(key)) input->disconnectUI();
}

}  // namespace krdataobject
