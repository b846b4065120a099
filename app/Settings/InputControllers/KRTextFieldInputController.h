#pragma once
// The base of the settings whose value is the text typed into a text field:
// a number, a list of numbers, a point, a range or a plain line of text. It
// holds the text and the fields that show it (the settings view's field, a
// second field and the mini panel's), and runs the edit cycle of a user's
// change: the text is tidied, refused when the document is read-only, the
// owner is locked or the owner vetoes it, and otherwise taken as one undo
// step named after the kind of setting and broadcast to the owner. It also
// registers the field's editing with the document, saves the text in the
// property list, and moves the fields over from a template input.
//
// A subclass reads the text (parses it, checks it, shows what is wrong) in
// the hooks below; the text itself is only ever changed here.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/UI/TextField.h"

class KRTextFieldInputController : public KRInputController, public platform::TextFieldDelegate {
public:
    // What tells the kinds apart in the shared code.
    struct Kind {
        const char* name;            // begins the reports of unexpected editing ("Number - Why")
        const char* undoActionName;  // the name of a user's edit in the undo menu
        size_t maxCharacters;        // a typed text is cut to this many characters; 0: no limit
    };

    explicit KRTextFieldInputController(const Kind& kind) : kind_(kind) {}
    ~KRTextFieldInputController() override;

    const std::string& currentString() const { return currentString_; }

    // The undo and redo step: the text as a recorded, broadcast change; an
    // open pop-up editor of the field follows. The same text changes nothing.
    virtual void setStringValue(const std::string& text);
    // Records the present text as the step that brings it back.
    void recordUndoWithState();

    platform::PropertyList propertyList(const platform::PropertyList& context) override { return platform::PropertyList::string(currentString_); }
    // No undo step and no broadcast; a value that is not a saved text is ignored.
    void setFromPropertyList(const platform::PropertyList& value) override;

    // Controls. connectField takes the field over from another target.
    void connectField(const std::shared_ptr<platform::TextField>& field);
    void connectToMiniField(const std::shared_ptr<platform::TextField>& field);
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    void disconnectUI() override;
    // From another input of the same class: "Wrong type - <class>" otherwise.
    void moveUIFrom(KRDependencyBase* other) override;
    // Closing lets go of the fields.
    void setDocument(KRDocumentLink* document) override;
    bool hasConnectedUI() const override { return field_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return field_ ? field_->window() : nullptr; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }
    const std::shared_ptr<platform::TextField>& field2() const { return field2_; }

    // The edit cycle of a user's change in one of the fields.
    void fieldChanged(platform::TextField& sender);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    // Takes the main field's text as the user's edit.
    bool commitEditing() override;
    // Drops the typed text.
    void discardEditing() override;
    void abortAllEditing() override;

    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

protected:
    // The text, set without undo, broadcast or showing it.
    void storeText(std::string text) { currentString_ = std::move(text); }
    // Sets, shows and broadcasts the text, recording the step when asked.
    void setTextRecordUndo(const std::string& text, bool recordUndo);
    // Sets and shows the text without undo or broadcast.
    virtual void setTextQuietly(const std::string& text);

    // Hooks of the edit cycle. A typed text is tidied first (answers whether
    // it changed); the owner may refuse it, showing its reason; a taken text
    // is read before the broadcast and reported after the undo step.
    virtual bool tidyTypedText(std::string& text);
    virtual bool ownerAcceptsTypedText(const std::string& text, platform::TextField& sender) { return true; }
    virtual void textTyped(platform::TextField& sender) {}
    virtual void typedTextTaken(platform::TextField& sender) {}
    // The saved text of a property-list value; none for a value that is not one.
    virtual std::optional<std::string> savedText(const platform::PropertyList& value);
    // A field whose editing begins, or whose typing registers the editing.
    virtual void paintEditedField(platform::TextField& field) {}
    // A field moved over from a template, after it shows the text.
    virtual void showMovedField(platform::TextField& field) {}
    // What else the subclass moves over from a template of its class.
    virtual void moveExtrasFrom(KRTextFieldInputController& from) {}
    // Added to the reports of unexpected editing.
    virtual std::string editingReportDetail() const { return {}; }

    void takeControl(platform::TextField& field);
    void release(std::shared_ptr<platform::TextField>& field);
    // Releases what the slot holds when it is another field, then takes control of the new one.
    void adoptField(std::shared_ptr<platform::TextField>& slot, const std::shared_ptr<platform::TextField>& field);
    platform::TextField* miniField() const { return miniField_.lock().get(); }
    // Every present field but `except`.
    void showInFields(const std::string& text, const platform::TextField* except = nullptr);
    void paintFields(const platform::TextColor& color);

    std::shared_ptr<platform::TextField> field_;
    std::shared_ptr<platform::TextField> field2_;

private:
    void releaseMiniField();

    const Kind kind_;
    std::weak_ptr<platform::TextField> miniField_;
    std::string currentString_;
};
