#pragma once
// One row of a text command: a token text ("Text") and, while the settings
// view is shown, a row view with a plus button (a new row after this one)
// and a minus button (this row removed). The row is an entry of the
// command's row list, a supplier of the command, and the owner of its text,
// whose undo steps it hands to the command unchanged (the command names the
// text by the row's place).
//
// Stored as the text's list of pieces and tokens.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputListLine.h"

namespace platform {
class Button;
class TokenField;
class View;
}  // namespace platform
class KRMultipleLinesCommand;
class KRTokenInputController;

class KRMultipleLinesSingleLine : public KRInputListLine {
public:
    using Ptr = std::shared_ptr<KRMultipleLinesSingleLine>;

    // initForCommandLine: an empty text used inside the row.
    KRMultipleLinesSingleLine();
    ~KRMultipleLinesSingleLine() override;
    std::string className() const override { return "KRMultipleLinesSingleLine"; }
    // A row of the command with its document, connected, then a supplier of it.
    static Ptr createNewFor(KRMultipleLinesCommand* command);
    // The same, made a supplier before it is connected (rows read from a list).
    static Ptr createNewCommandLineFor(KRMultipleLinesCommand* command);

    KRTokenInputController& text() const { return *text_; }
    KRMultipleLinesCommand* parent() const { return parent_; }
    void setParent(KRMultipleLinesCommand* parent) { parent_ = parent; }
    // The text with its tokens replaced.
    std::string textValue() const;

    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    // The text's undo steps go to the command as they are.
    void recordUndoFor(KRDependencyBase& target, const std::string& operation,
                       const platform::PropertyList& argument) override;

    // ---- as a line of the command's list ----
    void setListOwner(KRLineListOwner* owner) override;
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void fillFromPropertyList(const VQEntryDescription& description) override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // The mini panel closes when it shows this row's text.
    void willRemoveFromController(VQDraggableViewsController& controller) override;
    std::vector<std::string> draggingTypes() override;
    std::optional<std::string> nameToDrag() override { return textValue(); }

    // ---- the buttons ----
    // The plus button: nothing in a read-only document; else one undo stream
    // around the new row after this one.
    void addLine();
    void removeLine();
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The minus button is dimmed while the row is the only one.
    void minusButtonChanged() override;

    // ---- the row view (its model) ----
    std::shared_ptr<platform::View> containingListView() override;
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::Button>& plusButton() const { return plusButton_; }
    const std::shared_ptr<platform::Button>& minusButton() const { return minusButton_; }
    // The row's view and its buttons answer by its place among the rows
    // (from 1): "Text Line 2", "Add Line 2", "Remove Line 2".
    void setPlace(size_t place);

private:
    std::shared_ptr<KRTokenInputController> text_;
    KRMultipleLinesCommand* parent_ = nullptr;
    std::shared_ptr<platform::View> view_;
    std::shared_ptr<platform::Button> plusButton_, minusButton_;
};
