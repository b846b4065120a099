#pragma once
// A headless token field: a row of objects, each either a text piece (a
// property-list string) or a represented object (any other property-list
// value, shown as a token), with the editing state a field editor would have.
// Positions count a text piece's characters (Unicode code points) and a
// token as one. The delegate supplies what the field shows of its tokens,
// their menus, and the pasteboard forms of copied, dragged and pasted
// objects. The user's work is played with typeText(), insertObjects(),
// copySelection(), paste(), doCommand() and endEditing().
//
// The selected objects are dragged with dragSelection(): the delegate
// writes them to the drag pasteboard, as for a copy. A field is a drop
// target for the types registered on it (registerForDraggedTypes): a drop
// inserts what the delegate reads from the drag's pasteboard at the
// position under the pointer, as one edit of the field (committed with its
// action at once unless the field was being edited, when the objects join
// that edit). The source keeps its objects: a drag copies, between fields
// and within one.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Menu.h"

namespace platform {

class Pasteboard;
class TokenField;

enum class TokenStyle { Token, PlainText };

class TokenFieldDelegate {
public:
    virtual ~TokenFieldDelegate() = default;
    virtual void controlTextDidBeginEditing(TokenField& field) {}
    virtual void controlTextDidChange(TokenField& field) {}
    virtual void controlTextDidEndEditing(TokenField& field) {}
    virtual bool controlTextShouldEndEditing(TokenField& field) { return true; }
    // A command of the field editor ("insertNewline:"); true when handled.
    virtual bool doCommandBySelector(TokenField& field, const std::string& command) { return false; }

    virtual std::string displayStringForRepresentedObject(TokenField& field, const PropertyList& object);
    // None: the object cannot be edited as text.
    virtual std::optional<std::string> editingStringForRepresentedObject(TokenField& field, const PropertyList& object);
    virtual PropertyList representedObjectForEditingString(TokenField& field, const std::string& text) {
        return PropertyList::string(text);
    }
    virtual TokenStyle styleForRepresentedObject(TokenField& field, const PropertyList& object);
    virtual PropertyList::Array shouldAddObjectsAtIndex(TokenField& field, PropertyList::Array objects, size_t index) {
        return objects;
    }
    virtual std::vector<std::string> completionsForSubstring(TokenField& field, const std::string& substring) {
        return {};
    }
    virtual bool hasMenuForRepresentedObject(TokenField& field, const PropertyList& object) { return false; }
    // The menu of the object at `index` of the field.
    virtual std::shared_ptr<Menu> menuForRepresentedObject(TokenField& field, const PropertyList& object,
                                                           size_t index) {
        return nullptr;
    }
    virtual bool writeRepresentedObjectsToPasteboard(TokenField& field, const PropertyList::Array& objects,
                                                     Pasteboard& pasteboard) {
        return false;
    }
    // None: nothing to insert.
    virtual std::optional<PropertyList::Array> readFromPasteboard(TokenField& field, Pasteboard& pasteboard) {
        return std::nullopt;
    }
};

class TokenField : public Control, public DraggingSource {
public:
    struct Range {
        size_t location = 0;
        size_t length = 0;
        bool operator==(const Range&) const = default;
    };

    ~TokenField() override;

    const PropertyList::Array& objectValue() const { return objects_; }
    // The caret goes to the end.
    void setObjectValue(PropertyList::Array objects);
    // For changing a represented object in place.
    PropertyList::Array& mutableObjectValue() { return objects_; }
    size_t length() const { return lengthOf(objects_); }

    double completionDelay() const { return completionDelay_; }
    void setCompletionDelay(double delay) { completionDelay_ = delay; }
    // Characters that end a token while typing; empty: none does.
    const std::string& tokenizingCharacterSet() const { return tokenizing_; }
    void setTokenizingCharacterSet(std::string characters) { tokenizing_ = std::move(characters); }

    TokenFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TokenFieldDelegate* delegate) { delegate_ = delegate; }

    // Editing, as the user does it.
    bool isEditing() const { return editing_; }
    void beginEditing();
    // Sends the action (the edit is committed), then "did end"; leaves the focus.
    void endEditing();
    // Ends editing with the contents from before it began, telling no one.
    void abortEditing();
    // The user's Escape: the contents from before the edit come back and
    // the edit ends, the delegate told ("did end"); no action is sent.
    void cancelEditing();
    void resignFocus() override { endEditing(); }
    Range selectedRange() const { return selection_; }
    // Kept within the contents.
    void setSelectedRange(Range range);
    void selectAll() { setSelectedRange({0, length()}); }
    void selectText() { selectAll(); }
    bool isTextSelected() const { return editing_ || selection_.length > 0; }
    // Replaces the selection with typed text; the caret follows it.
    void typeText(const std::string& text);
    // Replaces the selection with the objects the delegate accepts.
    void insertObjects(PropertyList::Array objects);
    void deleteSelection();
    // A field-editor command; "insertNewline:" that the delegate does not
    // handle sends the action, "cancelOperation:" cancels the edit.
    // Answers whether the delegate handled it.
    bool doCommand(const std::string& command);
    // The field editor's own undo of the edit under way: each change of the
    // contents since editing began (a run of characters typed one after
    // another is one) taken back, or done again, the caret where it was;
    // false when there is none. The steps go when the edit ends.
    bool undoTyping();
    bool redoTyping();
    void enter() { doCommand("insertNewline:"); }
    // The selected objects (text pieces cut to the selection).
    PropertyList::Array selectedObjects() const;
    bool copySelection(Pasteboard& pasteboard);
    bool paste(Pasteboard& pasteboard);
    std::shared_ptr<Menu> menuForObjectAtIndex(size_t index);
    // What the field shows of each object.
    std::vector<std::string> displayStrings();

    // ---- drags of tokens ----
    // Where a point of the window (y up) falls among the field's positions,
    // as the display lays the field out; none where it cannot tell.
    using PositionFinder = std::function<std::optional<size_t>(GraphicsPoint inWindow)>;
    void setPositionFinder(PositionFinder finder) { positionFinder_ = std::move(finder); }
    // The position a drop at a point of the window goes to: the finder's
    // answer, else the end of the contents.
    size_t dropPosition(GraphicsPoint inWindow) const;
    // A drag of the selected objects from a point of the field (its own
    // coordinates), their picture under the pointer; false when nothing is
    // selected or the delegate writes nothing to the drag pasteboard.
    bool dragSelection(GraphicsPoint at);
    // The picture of dragged objects: each text piece as text, each token
    // on a pill, as the field shows them.
    std::shared_ptr<BitmapImage> dragPicture(const PropertyList::Array& objects);

    unsigned draggingSourceOperationMaskForLocal(bool local) override {
        return local ? DragOperation::kCopy | DragOperation::kGeneric : DragOperation::kCopy;
    }
    unsigned draggingEntered(DraggingInfo& info) override { return dropOperation(info); }
    unsigned draggingUpdated(DraggingInfo& info) override { return dropOperation(info); }
    bool performDragOperation(DraggingInfo& info) override;

    // Row helpers. Positions count code points of text pieces and one per other object.
    static size_t lengthOf(const PropertyList::Array& objects);
    static size_t lengthOf(const PropertyList& object);
    // The row with the positions [location, location + length) removed and
    // `insert` put at `location` (text pieces split where needed); the
    // removed objects go to `removed` when given.
    static PropertyList::Array splice(const PropertyList::Array& objects, size_t location, size_t length,
                                      const PropertyList::Array& insert, PropertyList::Array* removed = nullptr);
    // Neighbouring text pieces joined into one; empty pieces dropped.
    static PropertyList::Array mergeTextPieces(const PropertyList::Array& objects);
    // The code points [from, from + count) of a UTF-8 text.
    static std::string substring(const std::string& text, size_t from, size_t count);

private:
    struct TypingStep {
        PropertyList::Array objects;
        Range selection;
    };

    void replaceSelection(const PropertyList::Array& insert, bool typed);
    unsigned dropOperation(const DraggingInfo& info) const;
    void closeEdit();
    bool stepTyping(std::vector<TypingStep>& from, std::vector<TypingStep>& to);

    PropertyList::Array objects_;
    PropertyList::Array objectsBeforeEditing_;
    Range selection_;
    std::vector<TypingStep> typingUndo_, typingRedo_;
    // Where the last character typed ended, while the next one typed there joins its step.
    std::optional<size_t> typingEnd_;
    double completionDelay_ = 0;
    std::string tokenizing_ = ",";
    TokenFieldDelegate* delegate_ = nullptr;
    PositionFinder positionFinder_;
    bool editing_ = false;
};

}  // namespace platform
