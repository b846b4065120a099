/*
 * Keeps a UTF-8 text with its style runs and carries out typing, pasting, styling, undo and the
 * format menu on the two. Positions and lengths count characters, and byteOffset() converts them
 * where the string is cut. Text edits pass through replace() and style changes through
 * changeStyle(); both save the earlier state for undo before they change anything and tell the
 * delegate last. step() moves whole states between the undo and redo lists. A style chosen at the
 * caret waits in typingStyle_, and typingEnd_ marks where the next typed character may join the
 * last undo step.
 */
#include "platform/UI/TextView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Presenter.h"
#include "platform/GraphicsContext/GraphicsContext.h"

namespace platform {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character. All counting
// in this view rests on this test.
bool startsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

// Each of these names is given to menu items and compared again in performAction(), so both places
// must use the same constant.
constexpr const char* kToggleTrait = "toggleTextStyle:";
constexpr const char* kChooseFamily = "chooseTextFamily:";
constexpr const char* kChooseSize = "chooseTextSize:";
constexpr const char* kChooseColor = "chooseTextColor:";
constexpr const char* kOtherColor = "chooseOtherTextColor:";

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
    // Holds a plain reference, so the target must not be used after the view is gone.
    explicit StyleMenuTarget(TextView& view) : view_(view) {}
    void performAction(const std::string& action, ActionSender& sender) override {
        const int tag = sender.tag();
        const TextStyleChoices& choices = view_.styleChoices();
        // With three entries, tag 1 gives the first and tag 3 the last; 0 and 4 give null. The
        // callers tell the two nulls apart: 0 means the view's own style, and a tag beyond the
        // list does nothing.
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
        } else if (action == kOtherColor) {
            view_.chooseOtherColor();
        }
    }

private:
    TextView& view_;
};

// The colour panel's well for the selection: it shows the selection's
// colour (the ink for none or several) and gives the colour picked to it.
class TextView::SelectionColorWell : public ColorWell {
public:
    explicit SelectionColorWell(TextView& view) : view_(view) {}
    GraphicsColor shownColor() const override {
        // Takes the colour at the selection's start and then asks whether the whole selection has
        // it. Red followed by blue fails the test and gives -1, shown as black.
        const int32_t c = view_.selectionMatches([first = selectionColor()](const TextStyle& s) { return s.color == first; })
                              ? selectionColor()
                              : -1;
        if (c < 0) return {0, 0, 0, 1};
        return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1};
    }
    void userPicksColor(const GraphicsColor& color) override {
        // Clamping keeps each part within its eight bits, so it cannot spill into its neighbour in
        // the packed 0xRRGGBB value. A part of 0.5 becomes 128.
        const auto byte = [](double v) { return int32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        view_.setSelectionColor((byte(color.red) << 16) | (byte(color.green) << 8) | byte(color.blue));
    }

private:
    int32_t selectionColor() const {
        const TextView::Range range = view_.selectedRange();
        // A caret has no characters to ask, so it answers with the style the next typed text would
        // get.
        return range.length == 0 ? view_.typingStyle().color : StyledText::styleAt(view_.runs(), range.location).color;
    }
    TextView& view_;
};

TextView::~TextView() = default;

bool TextView::chooseOtherColor() {
    if (!editable_ || !richText_) return false;
    Presenter* presenter = Presenter::current();
    if (!presenter) return false;
    // The well lives on the stack for this call only, and shownIn holds the window for as long as
    // the panel runs.
    SelectionColorWell well(*this);
    const std::shared_ptr<Window> shownIn = window();
    return presenter->runColorPanel(well, shownIn.get());
}

bool TextView::selectionHas(TextTrait trait) const {
    // After toggleTrait() at a caret this sees the waiting style, so a second toggle switches the
    // trait off again.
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
    // Made at the first menu and kept in the view, because the items are given only a raw pointer
    // to it.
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
    // With no choices at all the menu ends after the traits, without a dangling separator.
    if (choices.families.empty() && choices.sizes.empty() && choices.colors.empty()) return;
    menu.addItem(MenuItem::separatorItem());
    // A submenu of the view's own choice and the list's, the selection's checked.
    auto submenu = [&](const char* title, const char* action, const std::string& own, size_t count,
                       const std::function<std::string(size_t)>& titleOf,
                       const std::function<bool(const TextStyle&, int)>& chosen) -> std::shared_ptr<Menu> {
        if (count == 0) return nullptr;
        auto list = std::make_shared<Menu>(title);
        list->setAutoenablesItems(false);
        list->setOpensOnItsOwn(true);
        // Runs to count inclusive: item 0 is the view's own choice and item i the list's entry i -
        // 1. The index is also the tag that performAction() decodes, so the two must change
        // together.
        for (size_t i = 0; i <= count; ++i) {
            const int tag = int(i);
            auto item = MenuItem::createWithAction(i == 0 ? own : titleOf(i - 1), styleMenuTarget_.get(), action, tag);
            // The test must hold over the whole selection, so text in two sizes leaves both sizes
            // unchecked.
            const bool on = selectionMatches([&](const TextStyle& style) { return chosen(style, tag); });
            item->setState(on ? MenuItem::kOn : MenuItem::kOff);
            list->addItem(std::move(item));
        }
        auto holder = MenuItem::create(title);
        holder->setSubmenu(list);
        menu.addItem(std::move(holder));
        return list;
    };
    submenu("Font", kChooseFamily, "Default Font", choices.families.size(),
            [&](size_t i) { return choices.families[i]; },
            [&](const TextStyle& s, int tag) { return tag == 0 ? s.family.empty() : s.family == choices.families[size_t(tag - 1)]; });
    submenu("Size", kChooseSize, "Default Size", choices.sizes.size(),
            [&](size_t i) { return sizeTitle(choices.sizes[i]); },
            [&](const TextStyle& s, int tag) { return tag == 0 ? s.size <= 0 : s.size == choices.sizes[size_t(tag - 1)]; });
    auto colors = submenu("Color", kChooseColor, "Default Color", choices.colors.size(),
                          [&](size_t i) { return choices.colors[i].first; },
                          [&](const TextStyle& s, int tag) { return tag == 0 ? s.color < 0 : s.color == choices.colors[size_t(tag - 1)].second; });
    // The submenu is null when the colour list is empty, and then there is no item for another
    // colour either.
    if (colors && choices.otherColor) {
        // Checked for one colour of the selection's own that the list does not name.
        const int32_t first = selection_.length == 0 ? typingStyle().color : StyledText::styleAt(runs_, selection_.location).color;
        // A negative colour counts as listed because the default item stands for it.
        const bool listed = first < 0 || std::any_of(choices.colors.begin(), choices.colors.end(),
                                                     [first](const auto& c) { return c.second == first; });
        const bool own = !listed && selectionMatches([first](const TextStyle& s) { return s.color == first; });
        colors->addItem(MenuItem::separatorItem());
        auto other = MenuItem::createWithAction("Other Color\u2026", styleMenuTarget_.get(), kOtherColor, 0);
        other->setState(own ? MenuItem::kOn : MenuItem::kOff);
        colors->addItem(std::move(other));
    }
}

size_t TextView::lengthOf(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return startsCharacter(c); }));
}

// In "aéb" position 2 is byte 3, since é takes two bytes. A position at or past the end gives the
// text's size, so callers may ask for the end of the text.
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

// There is one more line than there are line feeds: "a\n" gives "a" and an empty line, and an
// empty text gives one empty line. The layout relies on there being a last line.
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
    // Runs are fitted to the new text's length in characters, so text_ must be set first.
    runs_ = StyledText::fitted(std::move(runs), length());
    // Reset here as well as in setSelectedRange(), which drops them only when the range really
    // changes. The undo lists are left alone; removeAllUndoActions() empties them.
    typingEnd_.reset();
    typingStyle_.reset();
    moveToEndOfDocument();
}

TextStyle TextView::typingStyle() const {
    if (typingStyle_) return *typingStyle_;
    const size_t at = selection_.location;
    // The caret continues the character before it: at 3 it takes the style of character 2, and at
    // 0 that of the first. The picture is taken out so that text typed after one is ordinary text.
    return StyledText::withoutPicture(StyledText::styleAt(runs_, at > 0 ? at - 1 : 0));
}

void TextView::toggleTrait(TextTrait trait) {
    // A selection that has the trait only in part is switched on throughout; the next toggle
    // switches it off.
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
    // Any negative value is stored as -1, the view's own colour, so that styles compare equal;
    // otherwise the low 24 bits are kept.
    changeStyle([color](TextStyle& style) { style.color = color < 0 ? -1 : color & 0xFFFFFF; });
}

bool TextView::selectionMatches(const std::function<bool(const TextStyle&)>& test) const {
    if (selection_.length == 0) return test(typingStyle());
    return StyledText::allMatch(runs_, selection_.location, selection_.length, test);
}

// Shared by all style setters. For a selection the changed runs are an undo step like an edit of
// the text.
void TextView::changeStyle(const std::function<void(TextStyle&)>& change) {
    if (!editable_ || !richText_) return;
    // At a caret no text changes, so the style only waits in typingStyle_: no undo step is made
    // and the delegate is not told. Moving the caret drops it.
    if (selection_.length == 0) {
        TextStyle style = typingStyle();
        change(style);
        typingStyle_ = style;
        return;
    }
    StyledText::Runs changed = StyledText::withChange(runs_, selection_.location, selection_.length, change);
    // A choice that changes nothing stops here, before it could add an empty undo step or clear
    // the redo list.
    if (changed == runs_) return;
    beginEditing();
    undo_.push_back({text_, runs_, selection_});
    redo_.clear();
    runs_ = std::move(changed);
    // The next typed character must not join the step just made, or one undo would take back both.
    typingEnd_.reset();
    if (delegate_) delegate_->textDidChange(*this);
}

void TextView::setSelectedRange(Range range) {
    const size_t n = length();
    range.location = std::min(range.location, n);
    // Measured against the room left rather than by adding, so a huge length cannot overflow. In a
    // text of 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
    range.length = std::min(range.length, n - range.location);
    // Setting the same range again keeps the waiting style and lets typing go on in the same undo
    // step.
    if (!(range == selection_)) {
        typingEnd_.reset();
        typingStyle_.reset();
    }
    selection_ = range;
}

void TextView::beginEditing() {
    if (editing_) return;
    // Set before the window and the delegate are called, so a nested call returns at once.
    editing_ = true;
    if (auto w = window()) w->makeFirstResponder(this);
    if (delegate_) delegate_->textDidBeginEditing(*this);
}

void TextView::endEditing() {
    if (!editing_) return;
    editing_ = false;
    // Typing in a later session starts an undo step of its own, even at the same place.
    typingEnd_.reset();
    if (auto w = window()) w->forget(this);
    if (delegate_) delegate_->textDidEndEditing(*this);
}

void TextView::replaceCharacters(Range range, const std::string& text) { replace(range, text, nullptr, true); }

// The one path for changes to the characters. With runs the new text brings its own styles;
// without them it takes the style at the place. The typed flag marks text that may share an undo
// step, which pastes and cuts must not.
void TextView::replace(Range range, const std::string& text, const StyledText::Runs* runs, bool typed) {
    if (!editable_) return;
    const size_t n = length();
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    if (range.length == 0 && text.empty()) return;
    beginEditing();
    const size_t inserted = lengthOf(text);
    // A typed line feed neither joins a step nor lets the next character join, so undo goes back
    // line by line at most.
    const bool oneTyped = typed && range.length == 0 && inserted == 1 && text != "\n";
    // One character typed right after the last one joins its step.
    const bool joins = oneTyped && typingEnd_ == range.location && !undo_.empty();
    if (!joins) undo_.push_back({text_, runs_, selection_});
    // Cleared even when the character joins a step, since the redo states no longer follow from
    // this text.
    redo_.clear();
    // A replaced range gives its first character's style; a caret its typing style.
    TextStyle style;
    if (richText_ && range.length > 0) style = StyledText::styleAt(runs_, range.location);
    else if (richText_ && range.location == selection_.location) style = typingStyle();
    else if (richText_) style = StyledText::styleAt(runs_, range.location > 0 ? range.location - 1 : 0);
    // What is typed over or next to a picture is text.
    style.picture.reset();
    // Used up only after the style was read above. From here typingStyle() finds the same style in
    // the runs before the caret.
    typingStyle_.reset();
    // Both byte offsets are taken from the old text, before the string is changed.
    const size_t start = byteOffset(text_, range.location);
    text_.replace(start, byteOffset(text_, range.location + range.length) - start, text);
    if (richText_ && runs)
        runs_ = StyledText::spliced(runs_, range.location, range.length, StyledText::fitted(*runs, inserted));
    else
        runs_ = StyledText::replaced(runs_, range.location, range.length, inserted, style);
    selection_ = {range.location + inserted, 0};
    if (oneTyped) typingEnd_ = selection_.location;
    else typingEnd_.reset();
    if (delegate_) delegate_->textDidChange(*this);
}

namespace {

// The text with its line ends as line feeds and without control characters
// other than tabs, its runs following it.
StyledString cleaned(StyledString styled) {
    StyledString out;
    const std::string& text = styled.text;
    // Walks the runs in step with the text: run is the current run and leftInRun the characters it
    // still covers. Runs with no length are passed over.
    size_t run = 0, leftInRun = styled.runs.empty() ? 0 : styled.runs[0].length;
    // Adds one character at a time and merges equal neighbours, so the new runs cover exactly the
    // characters kept.
    const auto keep = [&out](const TextStyle& style) {
        if (!out.runs.empty() && out.runs.back().style == style) ++out.runs.back().length;
        else out.runs.push_back({1, style});
    };
    for (size_t i = 0; i < text.size();) {
        size_t next = i + 1;
        while (next < text.size() && !startsCharacter(text[next])) ++next;
        while (leftInRun == 0 && run + 1 < styled.runs.size()) leftInRun = styled.runs[++run].length;
        // Characters beyond the last run get the plain style.
        const TextStyle style = run < styled.runs.size() ? styled.runs[run].style : TextStyle{};
        // Counted even for a character dropped below; otherwise each later style would shift by
        // one.
        if (leftInRun > 0) --leftInRun;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            // A carriage return and the line feed after it are one line end.
            if (next < text.size() && text[next] == '\n') {
                // The line feed is skipped in the text and counted off in its run too. "a\r\nb"
                // becomes "a\nb", and the line end has the carriage return's style.
                ++next;
                while (leftInRun == 0 && run + 1 < styled.runs.size()) leftInRun = styled.runs[++run].length;
                if (leftInRun > 0) --leftInRun;
            }
            out.text += '\n';
            keep(style);
        } else if (c >= 0x20 || c == '\t' || c == '\n') {
            // Copies the character with all its bytes; the first byte of a longer character is
            // above 0x20 and passes the test.
            out.text.append(text, i, next - i);
            keep(style);
        }
        i = next;
    }
    return out;
}

}  // namespace

std::string TextView::withoutAttachments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const std::string_view mark = kAttachmentCharacter;
    for (size_t i = 0; i < text.size();) {
        // The search may go byte by byte: the mark starts with a leading byte, so in UTF-8 it
        // cannot match from inside another character.
        if (text.compare(i, mark.size(), mark) == 0) {
            i += mark.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

bool TextView::copySelection(Pasteboard& pasteboard) {
    // Leaves the pasteboard as it was when nothing is selected.
    if (selection_.length == 0) return false;
    StyledString copied{substring(text_, selection_.location, selection_.length),
                        StyledText::slice(runs_, selection_.location, selection_.length)};
    pasteboard.clearContents();
    if (richText_ && delegate_) delegate_->writeStyledText(*this, copied, pasteboard);
    // Written after the delegate's forms, so the plain string is this text without picture marks.
    // A selection of pictures alone gives an empty string.
    pasteboard.setStringForType(withoutAttachments(copied.text), Pasteboard::kStringType);
    return true;
}

bool TextView::cutSelection(Pasteboard& pasteboard) {
    // The editable test comes first, so a view that refuses the cut does not touch the pasteboard.
    if (!editable_ || !copySelection(pasteboard)) return false;
    replace(selection_, "", nullptr, false);
    return true;
}

bool TextView::paste(const Pasteboard& pasteboard) {
    pasteRefusal_.clear();
    if (!editable_) return false;
    // The delegate's styled form goes before the plain string, which is used when the delegate
    // gives none.
    if (richText_ && delegate_)
        if (std::optional<StyledString> styled = delegate_->readStyledText(*this, pasteboard)) {
            insertStyledText(std::move(*styled));
            return true;
        }
    std::optional<std::string> text = pasteboard.stringForType(Pasteboard::kStringType);
    if (!text) return false;
    StyledString plain = cleaned({std::move(*text), {}});
    // No runs are passed, so plain text takes the style of what it replaces or of the caret. The
    // answer is true even if cleaning left nothing to insert.
    replace(selection_, plain.text, nullptr, false);
    return true;
}

void TextView::insertStyledText(StyledString styled) {
    // Fitted to the text before cleaning, because cleaned() counts every original character off
    // the runs, including those it drops.
    styled.runs = StyledText::fitted(std::move(styled.runs), lengthOf(styled.text));
    StyledString clean = cleaned(std::move(styled));
    replace(selection_, clean.text, &clean.runs, false);
}

void TextView::deleteBackward() {
    if (selection_.length > 0) return replaceCharacters(selection_, "");
    // With the caret at 4 this removes {3, 1}, one whole character however many bytes it has; at 0
    // nothing happens.
    if (selection_.location > 0) replaceCharacters({selection_.location - 1, 1}, "");
}

bool TextView::step(std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty() || !editable_) return false;
    beginEditing();
    // The present state goes to the other list first, which is what lets the opposite command come
    // back to it.
    to.push_back({text_, runs_, selection_});
    // Moved out before pop_back(), which destroys the entry.
    Step back = std::move(from.back());
    from.pop_back();
    text_ = std::move(back.text);
    runs_ = std::move(back.runs);
    selection_ = {};
    // Comes after the text is restored, because the range is clamped to the current length.
    setSelectedRange(back.selection);
    // A character typed next must start its own step and not join an older one now at the end of
    // the undo list.
    typingEnd_.reset();
    if (delegate_) delegate_->textDidChange(*this);
    return true;
}

// Undo and redo are the same move with the lists exchanged.
bool TextView::undoTyping() { return step(undo_, redo_); }

bool TextView::redoTyping() { return step(redo_, undo_); }

void TextView::removeAllUndoActions() {
    undo_.clear();
    redo_.clear();
    // With the steps gone there is none for the next character to join.
    typingEnd_.reset();
}

std::optional<Cursor> TextView::cursorAtPoint(GraphicsPoint point) const {
    if (editable_ && rectContainsPoint(bounds(), point)) return Cursor::IBeam;
    return View::cursorAtPoint(point);
}

}  // namespace platform
