#include "platform/UI/TextView.h"

#include <algorithm>
#include <charconv>

#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"

namespace platform {

namespace {

bool startsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

constexpr const char* kToggleTrait = "toggleTextStyle:";
constexpr const char* kChooseFamily = "chooseTextFamily:";
constexpr const char* kChooseSize = "chooseTextSize:";
constexpr const char* kChooseColor = "chooseTextColor:";

// A size as its item shows it: "12 pt", "9.5 pt".
std::string sizeTitle(double points) {
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, points).ptr;  // whatever the locale
    return std::string(number, end) + " pt";
}

}  // namespace

// The context menu's items send their trait (the item's tag) here, or the
// choice they stand for: 0 the view's own, i + 1 the style choices' i-th.
class TextView::StyleMenuTarget : public ControlTarget {
public:
    explicit StyleMenuTarget(TextView& view) : view_(view) {}
    void performAction(const std::string& action, ActionSender& sender) override {
        const int tag = sender.tag();
        const TextStyleChoices& choices = view_.styleChoices();
        auto chosen = [tag](const auto& list) -> const auto* {
            return tag >= 1 && size_t(tag) <= list.size() ? &list[size_t(tag - 1)] : nullptr;
        };
        if (action == kToggleTrait) {
            view_.toggleTrait(static_cast<TextTrait>(tag));
        } else if (action == kChooseFamily) {
            const std::string* family = chosen(choices.families);
            if (tag == 0 || family) view_.setSelectionFamily(family ? *family : std::string());
        } else if (action == kChooseSize) {
            const double* size = chosen(choices.sizes);
            if (tag == 0 || size) view_.setSelectionSize(size ? *size : 0);
        } else if (action == kChooseColor) {
            const auto* color = chosen(choices.colors);
            if (tag == 0 || color) view_.setSelectionColor(color ? color->second : -1);
        }
    }

private:
    TextView& view_;
};

TextView::~TextView() = default;

bool TextView::selectionHas(TextTrait trait) const {
    if (selection_.length == 0) return StyledText::hasTrait(typingStyle(), trait);
    return StyledText::allHave(runs_, selection_.location, selection_.length, trait);
}

void TextView::rightMouseDown(const Event& event) {
    if (auto menu = richText_ && editable_ ? menuForEvent(event) : nullptr)
        Menu::popUpContextMenu(menu, this, 13, event.locationInWindow);
    else
        View::rightMouseDown(event);
}

std::shared_ptr<Menu> TextView::menuForEvent(const Event& event) {
    if (!richText_ || !editable_) return View::menuForEvent(event);
    if (!styleMenuTarget_) styleMenuTarget_ = std::make_shared<StyleMenuTarget>(*this);
    auto menu = std::make_shared<Menu>("Format");
    menu->setAutoenablesItems(false);
    const std::pair<const char*, TextTrait> items[] = {
        {"Bold", TextTrait::Bold}, {"Italic", TextTrait::Italic}, {"Underline", TextTrait::Underline}};
    for (const auto& [title, trait] : items) {
        auto item = MenuItem::createWithAction(title, styleMenuTarget_.get(), kToggleTrait, int(trait));
        item->setState(selectionHas(trait) ? MenuItem::kOn : MenuItem::kOff);
        menu->addItem(std::move(item));
    }
    addChoiceMenus(*menu);
    return menu;
}

void TextView::addChoiceMenus(Menu& menu) {
    const TextStyleChoices& choices = styleChoices_;
    if (choices.families.empty() && choices.sizes.empty() && choices.colors.empty()) return;
    menu.addItem(MenuItem::separatorItem());
    // A submenu of the view's own choice and the list's, the selection's checked.
    auto submenu = [&](const char* title, const char* action, const std::string& own, size_t count,
                       const std::function<std::string(size_t)>& titleOf,
                       const std::function<bool(const TextStyle&, int)>& chosen) {
        if (count == 0) return;
        auto list = std::make_shared<Menu>(title);
        list->setAutoenablesItems(false);
        list->setOpensOnItsOwn(true);
        for (size_t i = 0; i <= count; ++i) {
            const int tag = int(i);
            auto item = MenuItem::createWithAction(i == 0 ? own : titleOf(i - 1), styleMenuTarget_.get(), action, tag);
            const bool on = selectionMatches([&](const TextStyle& style) { return chosen(style, tag); });
            item->setState(on ? MenuItem::kOn : MenuItem::kOff);
            list->addItem(std::move(item));
        }
        auto holder = MenuItem::create(title);
        holder->setSubmenu(std::move(list));
        menu.addItem(std::move(holder));
    };
    submenu("Font", kChooseFamily, "Default Font", choices.families.size(),
            [&](size_t i) { return choices.families[i]; },
            [&](const TextStyle& s, int tag) { return tag == 0 ? s.family.empty() : s.family == choices.families[size_t(tag - 1)]; });
    submenu("Size", kChooseSize, "Default Size", choices.sizes.size(),
            [&](size_t i) { return sizeTitle(choices.sizes[i]); },
            [&](const TextStyle& s, int tag) { return tag == 0 ? s.size <= 0 : s.size == choices.sizes[size_t(tag - 1)]; });
    submenu("Color", kChooseColor, "Default Color", choices.colors.size(),
            [&](size_t i) { return choices.colors[i].first; },
            [&](const TextStyle& s, int tag) { return tag == 0 ? s.color < 0 : s.color == choices.colors[size_t(tag - 1)].second; });
}

size_t TextView::lengthOf(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return startsCharacter(c); }));
}

size_t TextView::byteOffset(const std::string& text, size_t position) {
    size_t at = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!startsCharacter(text[i])) continue;
        if (at == position) return i;
        ++at;
    }
    return text.size();
}

std::string TextView::substring(const std::string& text, size_t from, size_t count) {
    const size_t start = byteOffset(text, from);
    const size_t end = byteOffset(text, from + count);
    return text.substr(start, end - start);
}

size_t TextView::length() const { return lengthOf(text_); }

std::vector<std::string> TextView::lines() const {
    std::vector<std::string> found;
    size_t start = 0;
    for (size_t end; (end = text_.find('\n', start)) != std::string::npos; start = end + 1)
        found.push_back(text_.substr(start, end - start));
    found.push_back(text_.substr(start));
    return found;
}

void TextView::setString(std::string text) { setStyledString(std::move(text), {}); }

void TextView::setStyledString(std::string text, StyledText::Runs runs) {
    text_ = std::move(text);
    runs_ = StyledText::fitted(std::move(runs), length());
    typingEnd_.reset();
    typingStyle_.reset();
    moveToEndOfDocument();
}

TextStyle TextView::typingStyle() const {
    if (typingStyle_) return *typingStyle_;
    const size_t at = selection_.location;
    return StyledText::styleAt(runs_, at > 0 ? at - 1 : 0);
}

void TextView::toggleTrait(TextTrait trait) {
    const bool on = !selectionHas(trait);
    changeStyle([trait, on](TextStyle& style) { StyledText::setTrait(style, trait, on); });
}

void TextView::setSelectionSize(double points) {
    changeStyle([points](TextStyle& style) { style.size = points > 0 ? points : 0; });
}

void TextView::setSelectionFamily(const std::string& family) {
    changeStyle([&family](TextStyle& style) { style.family = family; });
}

void TextView::setSelectionColor(int32_t color) {
    changeStyle([color](TextStyle& style) { style.color = color < 0 ? -1 : color & 0xFFFFFF; });
}

bool TextView::selectionMatches(const std::function<bool(const TextStyle&)>& test) const {
    if (selection_.length == 0) return test(typingStyle());
    return StyledText::allMatch(runs_, selection_.location, selection_.length, test);
}

void TextView::changeStyle(const std::function<void(TextStyle&)>& change) {
    if (!editable_ || !richText_) return;
    if (selection_.length == 0) {
        TextStyle style = typingStyle();
        change(style);
        typingStyle_ = style;
        return;
    }
    StyledText::Runs changed = StyledText::withChange(runs_, selection_.location, selection_.length, change);
    if (changed == runs_) return;
    beginEditing();
    undo_.push_back({text_, runs_, selection_});
    redo_.clear();
    runs_ = std::move(changed);
    typingEnd_.reset();
    if (delegate_) delegate_->textDidChange(*this);
}

void TextView::setSelectedRange(Range range) {
    const size_t n = length();
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    if (!(range == selection_)) {
        typingEnd_.reset();
        typingStyle_.reset();
    }
    selection_ = range;
}

void TextView::beginEditing() {
    if (editing_) return;
    editing_ = true;
    if (auto w = window()) w->makeFirstResponder(this);
    if (delegate_) delegate_->textDidBeginEditing(*this);
}

void TextView::endEditing() {
    if (!editing_) return;
    editing_ = false;
    typingEnd_.reset();
    if (auto w = window()) w->forget(this);
    if (delegate_) delegate_->textDidEndEditing(*this);
}

void TextView::replaceCharacters(Range range, const std::string& text) {
    if (!editable_) return;
    const size_t n = length();
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    if (range.length == 0 && text.empty()) return;
    beginEditing();
    // One character typed right after the last one joins its step.
    const bool joins = range.length == 0 && lengthOf(text) == 1 && text != "\n" && typingEnd_ == range.location &&
                       !undo_.empty();
    if (!joins) undo_.push_back({text_, runs_, selection_});
    redo_.clear();
    // A replaced range gives its first character's style; a caret its typing style.
    TextStyle style;
    if (richText_ && range.length > 0) style = StyledText::styleAt(runs_, range.location);
    else if (richText_ && range.location == selection_.location) style = typingStyle();
    else if (richText_) style = StyledText::styleAt(runs_, range.location > 0 ? range.location - 1 : 0);
    typingStyle_.reset();
    const size_t start = byteOffset(text_, range.location);
    text_.replace(start, byteOffset(text_, range.location + range.length) - start, text);
    runs_ = StyledText::replaced(runs_, range.location, range.length, lengthOf(text), style);
    selection_ = {range.location + lengthOf(text), 0};
    if (range.length == 0 && lengthOf(text) == 1 && text != "\n") typingEnd_ = selection_.location;
    else typingEnd_.reset();
    if (delegate_) delegate_->textDidChange(*this);
}

void TextView::deleteBackward() {
    if (selection_.length > 0) return replaceCharacters(selection_, "");
    if (selection_.location > 0) replaceCharacters({selection_.location - 1, 1}, "");
}

bool TextView::step(std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty() || !editable_) return false;
    beginEditing();
    to.push_back({text_, runs_, selection_});
    Step back = std::move(from.back());
    from.pop_back();
    text_ = std::move(back.text);
    runs_ = std::move(back.runs);
    selection_ = {};
    setSelectedRange(back.selection);
    typingEnd_.reset();
    if (delegate_) delegate_->textDidChange(*this);
    return true;
}

bool TextView::undoTyping() { return step(undo_, redo_); }

bool TextView::redoTyping() { return step(redo_, undo_); }

void TextView::removeAllUndoActions() {
    undo_.clear();
    redo_.clear();
    typingEnd_.reset();
}

std::optional<Cursor> TextView::cursorAtPoint(GraphicsPoint point) const {
    if (editable_ && rectContainsPoint(bounds(), point)) return Cursor::IBeam;
    return View::cursorAtPoint(point);
}

}  // namespace platform
