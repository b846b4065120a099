/*
 * Puts a text field over a cell and reports what was typed through two callbacks given to begin().
 * Editing commands go to the Command hook first; the field's own action goes through
 * performAction() to Commit. Both routes may lead back into end() while the field is still
 * handling a key, so end() moves it to retired_ instead of destroying it.
 */
#include "app/Windows/DataObject/KRCellFieldEditor.h"

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {
// A field whose editing commands its owner may take over.
class CommandField : public platform::TextField {
public:
    explicit CommandField(KRCellFieldEditor::Command command) : command_(std::move(command)) {}
    bool doCommandBySelector(const std::string& command) override {
        // False leaves the command to the field's normal handling.
        if (!command_ || !isEditing()) return false;
        // The owner may take the field away (its text put back): the hook and the text are kept for the call.
        const KRCellFieldEditor::Command hook = command_;
        const std::string typed = stringValue();
        return hook(command, typed);
    }

private:
    KRCellFieldEditor::Command command_;
};
}  // namespace

// A field is shared and can outlive this object, so neither may keep it as a target.
KRCellFieldEditor::~KRCellFieldEditor() {
    for (const auto& field : {field_, retired_})
        if (field) field->setTarget(nullptr);
}

void KRCellFieldEditor::begin(platform::View& host, const platform::GraphicsRect& frame, const std::string& text,
                              Commit commit, Command command, bool caretAtEnd) {
    end();
    commit_ = std::move(commit);
    field_ = std::make_shared<CommandField>(std::move(command));
    field_->setFrame(frame);
    field_->setFont(KRDataObjectDocument::tableFont());
    field_->setStringValue(text);
    field_->setTarget(this);
    field_->setAction("cellEdited:");
    host.addSubview(field_);
    field_->beginEditing();
    if (caretAtEnd) field_->placeCaretAtEnd();
    else field_->selectText();
    host.setNeedsDisplay();
}

void KRCellFieldEditor::end() {
    if (!field_) return;
    // field_ is empty from here on and the target is cleared before editing is aborted, so an
    // action set off by the abort cannot commit the text.
    retired_ = std::move(field_);
    retired_->setTarget(nullptr);
    if (retired_->isEditing()) retired_->abortEditing();
    // Fetched before the removal, after which the field has no superview to redraw.
    platform::View* host = retired_->superview();
    retired_->removeFromSuperview();
    if (host) host->setNeedsDisplay();
}

void KRCellFieldEditor::performAction(const std::string& action, platform::ActionSender&) {
    if (action != "cellEdited:" || !field_) return;
    const std::string text = field_->stringValue();
    // Moved out before the call, because the callback may call begin() again and so replace
    // commit_.
    Commit commit = std::move(commit_);
    end();
    if (commit) commit(text);
}
