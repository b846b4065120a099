#pragma once
// A headless text view: an editable text of any number of lines (line feeds
// in its text), its font, the caret and selection, the editing state, its
// own undo of the typing of an edit, and its delegate, told when editing
// begins, at each change and when it ends. Positions count the text's
// characters (Unicode code points). The user's typing is played with
// insertText(), insertNewline(), deleteBackward() and replaceCharacters().
// A rich text view keeps styles (StyledText.h) with its text: what is typed
// takes the style at the caret, and toggleTrait() sets or clears bold,
// italic or underline on the selection (or for what is typed next), which
// its context menu offers too, with the fonts, sizes and colours its owner
// gives it to choose from. Its pictures are attachment characters whose
// style holds the picture (TextPicture.h); what is typed next to one is
// text. Copy, cut and paste go through a pasteboard, a rich view's with its
// styles and pictures in the forms its delegate writes and reads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/StyledText.h"
#include "platform/UI/View.h"

namespace platform {

class Pasteboard;
class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textDidBeginEditing(TextView& view) {}
    virtual void textDidChange(TextView& view) {}
    virtual void textDidEndEditing(TextView& view) {}
    // A rich text view's copy: the text and its styles added to the
    // pasteboard (emptied before) in the styled forms the delegate writes;
    // the view adds the plain text after them.
    virtual void writeStyledText(TextView& view, const StyledString& copied, Pasteboard& pasteboard) {}
    // A rich text view's paste: the text of the richest styled form on the
    // pasteboard that the delegate reads; none: the plain text is pasted.
    virtual std::optional<StyledString> readStyledText(TextView& view, const Pasteboard& pasteboard) {
        return std::nullopt;
    }
    // A rich text view's drop: what the drop puts in the text, read from the
    // drag's pasteboard (the files it names, say); none: the view reads it
    // as it reads a paste. What it leaves out the delegate says with
    // setPasteRefusal().
    virtual std::optional<StyledString> readDroppedText(TextView& view, const Pasteboard& pasteboard) {
        return std::nullopt;
    }
};

// What a rich text view's context menu offers beside bold, italic and
// underline: each list a submenu ("Font", "Size", "Color") led by the
// choice of the view's own (none stated), left out when empty.
struct TextStyleChoices {
    std::vector<std::string> families;
    std::vector<double> sizes;                            // points
    std::vector<std::pair<std::string, int32_t>> colors;  // title, 0xRRGGBB
    // The colour submenu ends with "Other Color…", the colour panel.
    bool otherColor = false;
};

class TextView : public View {
public:
    struct Range {
        size_t location = 0;
        size_t length = 0;
        bool operator==(const Range&) const = default;
    };

    ~TextView() override;

    const std::string& string() const { return text_; }
    // Replaces the whole text (not the user's typing: the delegate is not
    // told and nothing is kept to undo); the caret goes to the end.
    void setString(std::string text);
    // The text's length in characters, and its lines (a text ending in a
    // line feed has an empty last line; the empty text has one line).
    size_t length() const;
    std::vector<std::string> lines() const;

    // ---- styles ----
    // A rich text view takes Ctrl+B, Ctrl+I and Ctrl+U for its styles; a
    // plain one keeps the plain style throughout.
    bool isRichText() const { return richText_; }
    void setRichText(bool flag) { richText_ = flag; }
    // The runs of the text's styles (one plain run after setString()).
    const StyledText::Runs& runs() const { return runs_; }
    // Replaces the whole text and its styles, as setString() does.
    void setStyledString(std::string text, StyledText::Runs runs);
    // The style what is typed at the caret takes: the one chosen there by
    // toggleTrait(), else that of the character before the caret (of the
    // first character at the start).
    TextStyle typingStyle() const;
    // The user's Ctrl+B (I, U): on a selection, the trait set on all of it
    // unless all of it has it already, then cleared (a change of the text:
    // one step of the view's undo, the delegate told); at the caret, the
    // trait for what is typed next. Nothing in a view that is not editable
    // or not rich text.
    void toggleTrait(TextTrait trait);
    // Whether the selection (at the caret: what is typed next) has the trait.
    bool selectionHas(TextTrait trait) const;
    // The user's choice of a size (0: the view's), a family (empty: the
    // view's) or a colour (-1: the view's ink) for the selection, as
    // toggleTrait() sets a trait (no change where all of it has it already).
    void setSelectionSize(double points);
    void setSelectionFamily(const std::string& family);
    void setSelectionColor(int32_t color);
    // "Other Color…": the colour panel, starting from the selection's colour;
    // the colour picked there goes to setSelectionColor(). False when no
    // presenter shows the panel (headless).
    bool chooseOtherColor();
    // Whether all of the selection's style (at the caret: what is typed next) passes.
    bool selectionMatches(const std::function<bool(const TextStyle&)>& test) const;
    const TextStyleChoices& styleChoices() const { return styleChoices_; }
    void setStyleChoices(TextStyleChoices choices) { styleChoices_ = std::move(choices); }
    // A rich text view's context menu: "Bold", "Italic" and "Underline",
    // each checked when the selection has it, chosen: toggleTrait(); then
    // the submenus of the style choices, the selection's own checked.
    std::shared_ptr<Menu> menuForEvent(const Event& event) override;
    // The context menu opens where the press was.
    void rightMouseDown(const Event& event) override;

    // ---- the pasteboard ----
    // Copy: the selection on the pasteboard (emptied first), a rich view's in
    // the styled forms its delegate writes, then as plain text (without
    // its pictures); false when
    // nothing is selected. Cut: copied, then deleted (a change of the text).
    bool copySelection(Pasteboard& pasteboard);
    bool cutSelection(Pasteboard& pasteboard);
    // Paste: what the pasteboard holds in place of the selection, one step
    // of the view's undo, the caret after it: in a rich view the richest
    // styled form its delegate reads, else the plain text in the style typed
    // text would take. Line ends of any kind become line feeds and other
    // control characters but tabs are dropped. False (nothing changes) when
    // the pasteboard holds no text or the view is not editable.
    bool paste(const Pasteboard& pasteboard);
    // Puts the styled text in place of the selection, as paste() does.
    void insertStyledText(StyledString styled);
    // What the last paste or drop left out (pictures a note could not take), in
    // words for the user, as the delegate said it while reading the
    // pasteboard; empty when nothing was. The display shows it in an alert.
    const std::string& pasteRefusal() const { return pasteRefusal_; }
    void setPasteRefusal(std::string text) { pasteRefusal_ = std::move(text); }

    // ---- drops ----
    // A drag over an editable view that registered one of its pasteboard's
    // types (registerForDraggedTypes()): the caret follows the pointer, at
    // the character boundary nearest it, and the view begins editing;
    // dropped, what the pasteboard holds goes in at the caret as paste()
    // puts it (a rich view's delegate reads it first, readDroppedText()),
    // one step of the view's undo, the caret after it. What the drop left
    // out is pasteRefusal(); nothing changes when it holds nothing to take.
    unsigned draggingEntered(DraggingInfo& info) override;
    unsigned draggingUpdated(DraggingInfo& info) override;
    bool performDragOperation(DraggingInfo& info) override;
    // Puts what the pasteboard holds at the position, as a drop there does.
    bool dropAt(size_t position, const Pasteboard& pasteboard);
    // The character boundary nearest a point of the view: the display that
    // shows the view answers from its own layout (setCharacterLocator());
    // without one the view lays its lines out itself, one under the other
    // from its top in its font, each character its advance.
    size_t characterIndexForPoint(GraphicsPoint inView) const;
    using CharacterLocator = std::function<std::optional<size_t>(GraphicsPoint inView)>;
    void setCharacterLocator(CharacterLocator locator) { locator_ = std::move(locator); }

    // The font of its text; none: the system font.
    const GraphicsFont::Ptr& font() const { return font_; }
    void setFont(GraphicsFont::Ptr font) { font_ = std::move(font); }

    bool isEditable() const { return editable_; }
    void setEditable(bool flag) { editable_ = flag; }

    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }

    // The caret is the selection of no length; kept within the text.
    Range selectedRange() const { return selection_; }
    void setSelectedRange(Range range);
    void selectAll() { setSelectedRange({0, length()}); }
    // The caret after the last character, nothing selected.
    void moveToEndOfDocument() { setSelectedRange({length(), 0}); }

    // Editing, as the user does it. Beginning takes the window's focus;
    // ending leaves it and tells the delegate.
    bool isEditing() const { return editing_; }
    void beginEditing();
    void endEditing();
    void resignFocus() override { endEditing(); }
    // Replaces the characters of the range with the text (begins editing
    // when needed, then "did change"); the caret goes after what was put in.
    // Nothing happens in a view that is not editable.
    void replaceCharacters(Range range, const std::string& text);
    // Typed at the selection, replacing it.
    void insertText(const std::string& text) { replaceCharacters(selection_, text); }
    // Return: a new line at the caret.
    void insertNewline() { insertText("\n"); }
    // Backspace: the selection, or the character before the caret.
    void deleteBackward();

    // The view's own undo of the typing: each change since the steps were
    // last removed (a run of characters typed one after another is one step)
    // taken back or done again, the selection where it was; false when there
    // is none. Its owner removes the steps (at the end of an edit, so that
    // nothing typed in the view is left to undo afterwards).
    bool canUndoTyping() const { return !undo_.empty(); }
    bool canRedoTyping() const { return !redo_.empty(); }
    bool undoTyping();
    bool redoTyping();
    void removeAllUndoActions();

    // The I-beam over an editable view.
    std::optional<Cursor> cursorAtPoint(GraphicsPoint point) const override;

    // The code points [from, from + count) of a UTF-8 text, and a position's byte offset.
    static std::string substring(const std::string& text, size_t from, size_t count);
    static size_t byteOffset(const std::string& text, size_t position);
    static size_t lengthOf(const std::string& text);
    // The text without its pictures' attachment characters: its plain text.
    static std::string withoutAttachments(const std::string& text);

private:
    struct Step {
        std::string text;
        StyledText::Runs runs;
        Range selection;
    };
    bool step(std::vector<Step>& from, std::vector<Step>& to);
    // Replaces the range by the text: with the runs given, else in the style
    // of what is replaced or typed there; `typed` joins a character typed
    // right after the last one into its step.
    void replace(Range range, const std::string& text, const StyledText::Runs* runs, bool typed);
    // The change made to the selection's styles (one step of the view's
    // undo, the delegate told), or at the caret to what is typed next.
    void changeStyle(const std::function<void(TextStyle&)>& change);
    void addChoiceMenus(Menu& menu);
    class StyleMenuTarget;
    std::shared_ptr<StyleMenuTarget> styleMenuTarget_;
    class SelectionColorWell;

    size_t laidOutIndexForPoint(GraphicsPoint inView) const;
    unsigned dragOver(DraggingInfo& info);

    std::string text_;
    std::string pasteRefusal_;
    CharacterLocator locator_;
    StyledText::Runs runs_;
    std::optional<TextStyle> typingStyle_;
    bool richText_ = false;
    TextStyleChoices styleChoices_;
    Range selection_;
    GraphicsFont::Ptr font_;
    TextViewDelegate* delegate_ = nullptr;
    bool editable_ = true;
    bool editing_ = false;
    std::vector<Step> undo_, redo_;
    // Where the last character typed ended, while the next one typed there joins its step.
    std::optional<size_t> typingEnd_;
};

}  // namespace platform
