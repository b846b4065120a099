#pragma once
// The table the tests over every command kind draw from, and the rule that
// gives a command's column settings their columns.
#include <memory>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "platform/PropertyList/PropertyList.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace command_kinds {

// A document of four number columns (positions 1 to 4) and one of texts (5).
inline std::unique_ptr<AmbrelDocument> tableDocument() {
    using document_test::Fixture;
    auto doc = AmbrelDocument::makeEmpty(false);
    Fixture::numbers(*doc, "x", {"1", "2", "3", "4", "5", "6"});
    Fixture::numbers(*doc, "y", {"2", "5", "3", "6", "4", "7"});
    Fixture::numbers(*doc, "z", {"0.5", "1", "0.7", "1.2", "0.9", "1.1"});
    Fixture::numbers(*doc, "w", {"3", "1", "4", "1", "5", "9"});
    Fixture::texts(*doc, "name", {"a", "b", "c", "d", "e", "f"});
    return doc;
}

// Chooses the column of each of the command's column settings: the text
// column for labels and names, the number columns in turn for the others.
// Answers the positions of those the settings hold, by setting name (a
// setting that does not take its column is left with none).
inline platform::PropertyList chooseColumns(DataDrawingCommand& command, AmbrelDocument& doc) {
    platform::PropertyList chosen = platform::PropertyList::dictionary();
    int64_t next = 1;
    for (const std::string& name : command.objectNames()) {
        auto* selector = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(name));
        if (!selector) continue;
        const bool text = name.find("Label") != std::string::npos || name.find("Name") != std::string::npos;
        const int64_t place = text ? 5 : (next++ - 1) % 4 + 1;
        AmbrelColumn* column = doc.dataTable().columnNumber(place);
        selector->setSelectedColumnWithoutUndo(column);
        if (selector->selectedColumn() == column)
            chosen.set(name, platform::PropertyList::integer(place));
        else
            selector->setSelectedColumnWithoutUndo(nullptr);  // a kind the setting does not take: none chosen
    }
    return chosen;
}

}  // namespace command_kinds
