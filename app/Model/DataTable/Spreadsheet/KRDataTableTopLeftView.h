#pragma once
// The corner above the row numbers, beside the title strip: it stands for
// the row-number column (column -1 of the controller). A click selects it, a
// sideways drag (or a press held over 2 seconds) drags it, a mainly vertical
// drag does nothing, a double click opens its settings.
#include "app/Foundation/Utilities/Dependency/KRColumnDragSource.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableOutletView.h"
#include "platform/Pasteboard/PasteboardWriting.h"

class KRDataTableTopLeftView : public KRDataTableOutletView,
                               public platform::PasteboardWriting,
                               public KRColumnDragSource {
public:
    void mouseDown(const platform::Event& event) override;
    // The grid's column selection: the row-number column once the corner is dragged.
    KRColumnLink* columnOfDrag() const override;
    // Dragged, the corner offers only the type naming its document, so
    // that a receiver can tell the row numbers of its own document.
    std::vector<std::string> writableTypesForPasteboard(const platform::Pasteboard& pasteboard) const override;
    std::optional<platform::PropertyList> pasteboardPropertyListForType(const std::string&) const override {
        return platform::PropertyList::integer(0);
    }
};
