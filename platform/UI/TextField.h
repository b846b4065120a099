#pragma once
// A headless text field: its text and text colour, the editing state a
// field editor would have, and its delegate, told when editing begins,
// changes and ends. The user's typing is played with typeText() and enter().
#include <memory>
#include <string>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"

namespace platform {

struct TextColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    static TextColor controlText() { return {0, 0, 0, 1}; }
    static TextColor systemRed() { return {1, 0, 0, 1}; }
    bool operator==(const TextColor&) const = default;
};

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void controlTextDidBeginEditing(TextField& field) {}
    virtual void controlTextDidChange(TextField& field) {}
    virtual void controlTextDidEndEditing(TextField& field) {}
};

class TextField : public Control {
public:
    ~TextField() override;
    // A label: a field that shows the text and is not editable.
    static std::shared_ptr<TextField> labelWithString(std::string text) {
        auto label = std::make_shared<TextField>();
        label->setEditable(false);
        label->setStringValue(std::move(text));
        return label;
    }

    // A text or colour set by the program redraws the field's face when it
    // changes: a field that shows a value computed elsewhere is current on
    // the screen the moment its text is.
    const std::string& stringValue() const { return text_; }
    void setStringValue(std::string text);

    const TextColor& textColor() const { return color_; }
    void setTextColor(const TextColor& color);
    void setDefaultTextColor() { setTextColor(TextColor::controlText()); }

    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    // Editing, as the user does it.
    bool isEditing() const { return editing_; }
    void beginEditing();
    void typeText(std::string text);  // begins editing when needed, then "did change"
    void enter(std::string text);     // types, sends the action and ends editing
    void endEditing();                // "did end"; leaves the focus
    // Drops the typed text and ends editing without telling the delegate.
    void abortEditing();
    void resignFocus() override { endEditing(); }
    bool isTextSelected() const { return selected_; }
    void selectText() { selected_ = true; }
    // The caret after the text, nothing selected.
    void placeCaretAtEnd() { selected_ = false; }

    // A label is a field that is not editable.
    bool isEditable() const { return editable_; }
    void setEditable(bool flag) { editable_ = flag; }
    // A field for a password or a secret: its text is shown as bullets, on
    // its face and in the field editor, and cannot be copied out.
    bool isSecure() const { return secure_; }
    void setSecure(bool flag) { secure_ = flag; }
    // The text as the field's face shows it.
    std::string displayedText() const;
    // The I-beam over a field that can be edited; a label leaves the shape alone.
    std::optional<Cursor> cursorAtPoint(GraphicsPoint point) const override;
    // The font of its text; none: the system font.
    const GraphicsFont::Ptr& font() const { return font_; }
    void setFont(GraphicsFont::Ptr font) { font_ = std::move(font); }
    // Tab and Shift-Tab while editing: the window moves the focus on.
    void insertTab();
    void insertBacktab();
    // An editing command of the field editor ("insertTab:", "insertBacktab:",
    // "insertNewline:", "cancelOperation:"), as the user's key sends it: the
    // field's hook may take it over; otherwise Tab and Shift-Tab move the
    // focus, Return sends the action and ends editing, Escape puts back the
    // text editing began with and ends editing.
    void performEditingCommand(const std::string& command);
    // Answers whether the field took the command over.
    virtual bool doCommandBySelector(const std::string& command) { return false; }

    // The saved form: the text; restored from a text, else the empty text.
    PropertyList propertyList() const { return PropertyList::string(text_); }
    void fillFromPropertyList(const PropertyList& value) { text_ = value.isString() ? value.asString() : std::string(); }

private:
    std::string text_;
    std::string textBeforeEditing_;
    TextColor color_ = TextColor::controlText();
    TextFieldDelegate* delegate_ = nullptr;
    bool editing_ = false;
    bool selected_ = false;
    bool editable_ = true;
    bool secure_ = false;
    GraphicsFont::Ptr font_;
};

}  // namespace platform
