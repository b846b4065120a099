#pragma once
// One line of text (a title, a label, a format), shown in up to three text
// fields at once: the settings view's field, a second field and the mini
// panel's. Line breaks typed or pasted into it are stored as backslash, n,
// space; a typed text is cut to 20,000 characters.
#include <memory>
#include <string>

#include "app/InputControllers/KRInputController.h"
#include "platform/UI/TextField.h"

class KRTextInputController : public KRInputController, public platform::TextFieldDelegate {
public:
    static constexpr size_t kMaxCharacters = 20000;

    explicit KRTextInputController(std::string text = {}) : stringToReturn_(std::move(text)) {}
    ~KRTextInputController() override;
    std::string className() const override { return "KRTextInputController"; }

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field);
    void setField2(const std::shared_ptr<platform::TextField>& field);
    void connectField(const std::shared_ptr<platform::TextField>& field);
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    void connectToMiniField(const std::shared_ptr<platform::TextField>& field);
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return field_ || field2_; }
    std::shared_ptr<platform::Window> window() const { return field_ ? field_->window() : nullptr; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }
    const std::shared_ptr<platform::TextField>& field2() const { return field2_; }
    void setDocument(KRDocumentLink* document) override;

    // Value.
    void setStringValueRecordUndo(const std::string& text, bool recordUndo);
    // The undo and redo step; an open pop-up editor follows.
    void setStringValue(const std::string& text);
    void setStringValueNoNotification(const std::string& text);
    const std::string& stringValue() const { return stringToReturn_; }
    bool fieldEmpty() const { return stringToReturn_.empty(); }

    // The edit cycle of a user's change in one of the fields.
    void fieldChanged(platform::TextField& control);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    PropertyList propertyList(const PropertyList& context) override { return PropertyList::string(stringToReturn_); }
    // A text only; line breaks are converted; no undo step, no broadcast.
    void setFromPropertyList(const PropertyList& value) override;

    // Editing registration.
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    bool commitEditing() override;
    void abortAllEditing() override;
    bool shouldNotOverwriteCompletion() const override { return true; }
    void selectText();

    bool answers(KROwnerQuestion question) const override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

private:
    void takeControl(platform::TextField& field);
    void release(std::shared_ptr<platform::TextField>& field);
    platform::TextField* miniField() const { return miniField_.lock().get(); }

    std::shared_ptr<platform::TextField> field_;
    std::shared_ptr<platform::TextField> field2_;
    std::weak_ptr<platform::TextField> miniField_;
    std::string stringToReturn_;
};
