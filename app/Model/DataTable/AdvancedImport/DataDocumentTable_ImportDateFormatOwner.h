#pragma once
// The owner of the date column with which a date entry's row shows the
// entry's format. The column has no document: an edit in its view reaches
// the row (the owner relays every change of the column to its delegate),
// and the row makes it one undo step of the sheet by setting the entry's
// "Settings". So the owner records no steps of its own; it gives the
// inputs the sheet's undo manager, which names that step after the edit.
#include <string>

#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/Undo/UndoManager.h"

class DataDocumentTable_ImportDateFormatOwner final : public KRDependencyNotification, public KRInputOwner {
public:
    explicit DataDocumentTable_ImportDateFormatOwner(platform::UndoManager& sheetUndo) : undo_(sheetUndo) {}
    std::string className() const override { return "DataDocumentTable_ImportDateFormatOwner"; }

    bool answers(KROwnerQuestion question) const override {
        return question == KROwnerQuestion::RecordUndo || question == KROwnerQuestion::UndoManager ||
               question == KROwnerQuestion::IsUndoing || question == KROwnerQuestion::UndoStream;
    }
    // The row's change of the entry is the step.
    void recordUndoFor(KRDependencyBase&, const std::string&, const platform::PropertyList&) override {}
    bool isUndoing() override { return undo_.isUndoing(); }
    platform::UndoManager* undoManager() override { return &undo_; }

private:
    platform::UndoManager& undo_;
};
