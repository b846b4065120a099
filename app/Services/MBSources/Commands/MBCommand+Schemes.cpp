/*
 * Tells whether a column wrapper belongs to this command's controller, and sets the colour scheme
 * of an entry by name. The setter looks up its entry only when the work runs, so a bad name is
 * reported then.
 */
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Services/MBSources/Actions/MBControllerLink.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "app/Model/Variables/KRVariable.h"

// False without a controller, without a wrapper or for a wrapper without a column.
bool MBCommand::ownsColumn(const std::shared_ptr<MBDataColumn>& column) const {
    auto link = controller();
    auto wrapped = column ? column->column() : nullptr;
    // The controller hands out one wrapper per column of its own table.
    return link && wrapped && link->columnFrom(wrapped.get()) == column;
}

void MBCommand::setColorSchemeForEntry(const std::shared_ptr<MBColorScheme>& scheme, const std::string& name) {
    // An empty name is dropped silently, before any work is set up.
    if (name.empty()) return;
    performOrRecord(shared_from_this(), [scheme, name](MBCommand& self) {
        KRInputController* input = self.entry(name);
        if (!input) return MBEntrySettings::missingEntry("setColorScheme:forEntry:", name);
        auto* selector = dynamic_cast<KRVariableSelectorController*>(input);
        if (!selector) {
            MBErrorChannel::errorMessage("setColorScheme:forEntry:  \"" + name + "\" needs to be a color scheme input");
            return;
        }
        // No scheme, or one without a variable, hands the selector a null variable.
        auto variable = scheme ? scheme->variable() : nullptr;
        self.inUndoStream([&] { selector->setVariableRecordUndo(variable.get(), true); });
    });
}
