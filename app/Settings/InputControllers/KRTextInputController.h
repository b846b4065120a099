#pragma once
// One line of text (a title, a label, a format), shown in up to three text
// fields at once: the settings view's field, a second field and the mini
// panel's. Line breaks typed or pasted into it are stored as backslash, n,
// space; a typed text is cut to 20,000 characters.
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRTextFieldInputController.h"

class KRTextInputController : public KRTextFieldInputController {
public:
    static constexpr size_t kMaxCharacters = 20000;

    explicit KRTextInputController(std::string text = {});
    std::string className() const override { return "KRTextInputController"; }

    // Controls. A field taken shows the text held, whatever it showed
    // before: a field made after the text was set (a row built on
    // reopening, or after a formula set by a menu) is never blank over it.
    void setField(const std::shared_ptr<platform::TextField>& field) { showInAdopted(field_, field); }
    void setField2(const std::shared_ptr<platform::TextField>& field) { showInAdopted(field2_, field); }
    bool hasConnectedUI() const override { return field_ || field2_; }

    // Value.
    void setStringValueRecordUndo(const std::string& text, bool recordUndo);
    void setStringValueNoNotification(const std::string& text) { setTextQuietly(text); }
    const std::string& stringValue() const { return currentString(); }
    bool fieldEmpty() const { return currentString().empty(); }

    // Takes the text of both fields, the main one first.
    bool commitEditing() override;
    bool shouldNotOverwriteCompletion() const override { return true; }
    void selectText();

    bool answers(KROwnerQuestion question) const override;

protected:
    void showInAdopted(std::shared_ptr<platform::TextField>& slot, const std::shared_ptr<platform::TextField>& field);
    // Line breaks are converted, in a typed text and in a restored one.
    bool tidyTypedText(std::string& text) override;
    std::optional<std::string> savedText(const platform::PropertyList& value) override;
    // The owner's veto, with its reason in the floating alert.
    bool ownerAcceptsTypedText(const std::string& text, platform::TextField& sender) override;
    // The owner checks the field; without that, the alert goes.
    void typedTextTaken(platform::TextField& sender) override;
};
