#pragma once
// A line of a line list inside a column group's settings (a database table
// group's filter lines, a JSON table group's argument lines): a setting made
// of a few inputs, owned by the group, which hears its changes. What such
// lines share is here: the group as owner and undo recorder, the group's
// document when the line has none, the links to the inputs made again when a
// line comes back by undo, and the list-entry answers.
#include <memory>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputListLine.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"

class KRColumnListLine : public KRInputListLine {
public:
    KRDocumentLink* document() override;
    void setDocument(KRDocumentLink* document) override;
    // The owner is the group; the line owns its inputs.
    void setListOwner(KRLineListOwner* owner) override;

    bool answersEntryOperation(VQEntryOperation operation) const override;
    bool viewExists() override { return false; }
    void clearView() override {}
    void willRemoveFromController(VQDraggableViewsController&) override {}
    bool allowChangeToUI() override { return KRInputController::allowChangeToUI(); }

protected:
    // The inputs, connected by name once.
    void addInputs(const std::vector<std::pair<std::string, KRInputController::Ptr>>& inputs);
    // Whether the plus and minus buttons may act: an owner, and a document that is not read-only.
    bool buttonsMayAct();

private:
    std::vector<KRInputController*> inputs_;
};
