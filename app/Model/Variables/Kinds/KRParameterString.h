/*
 * Declares a variable whose value is a text, held as an optional so that "never set" and "empty"
 * stay apart. Expressions of that difference are valueDescription and the saved dictionary;
 * valueOfString gives an empty text for both.
 */
#pragma once
// A typed text ("String"): stored as typed, handed to texts and masks.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Variables/KRVariable.h"

class KRParameterString : public KRParameterController {
public:
    static std::shared_ptr<KRParameterString> createStringFor(KRDocumentLink* document);

    std::string className() const override { return "KRParameterString"; }
    std::string description() const override;
    std::string type() const override { return "String"; }
    std::string returnType() const override { return "String"; }
    std::string imageName() const override { return "Parameter - String"; }
    bool isString() const override { return true; }
    std::string valueOfString() const override { return valueOfString_.value_or(std::string()); }
    std::optional<std::string> valueDescription() const override { return valueOfString_; }

    // From outside: no undo.
    void setValue(const std::optional<std::string>& text) override;
    // The undo target.
    void setStringValue(const std::string& text);
    // A click in a graph that writes a text.
    void setStringRecordUndo(const std::string& text, bool recordUndo);
    // The text field's action.
    void stringChanged(platform::TextField& field);
    bool commitEditing() override;

    void finishConnections() override;
    void containingView() override;
    // The field is null until containingView or connectStringField has supplied one.
    std::vector<RowLine> rowLines() override { return {{"Text", stringField_}}; }
    void disconnectUI() override;
    // Answers for the text field alone, so it turns false once disconnectUI has dropped it.
    bool hasConnectedUI() const override { return stringField_ != nullptr; }
    const std::shared_ptr<platform::TextField>& stringField() const { return stringField_; }
    void connectStringField(const std::shared_ptr<platform::TextField>& field);
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    // The step shared by the setters: it updates the text and a connected field without telling
    // anyone.
    void store(const std::string& text);

    // Shared with the row. The field points back to this object as target and delegate, which
    // disconnectUI clears before letting go.
    std::shared_ptr<platform::TextField> stringField_;
    // Empty until the first text arrives by a setter, a connected field or loading.
    std::optional<std::string> valueOfString_;
};
