// The axes a command is drawn against, its ranges along them, and what it
// publishes.
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Services/MBSources/Commands/MBCommand.h"

// Does nothing without a command or for one that is not drawn: the cast of a null pointer is null
// as well. The move runs inside the undo stream.
void MBCommand::setXAxisYAxis(int64_t x, int64_t y) {
    auto* drawn = dynamic_cast<KRDrawingCommand*>(command().get());
    if (drawn) inUndoStream([&] { drawn->moveToXAxisYAxisRecordUndo(x, y, true); });
}

// 0 stands for a wrapper that has no command.
int64_t MBCommand::whichXAxis() const {
    auto c = command();
    return c ? c->whichXAxis() : 0;
}

int64_t MBCommand::whichYAxis() const {
    auto c = command();
    return c ? c->whichYAxis() : 0;
}

// Both linear flags are passed although one range is wanted, the x axis's (true) before the y
// axis's (false). A command that is not drawn gives a default MBRange.
MBRange MBCommand::xRange() const {
    auto* drawn = dynamic_cast<KRDrawingCommand*>(command().get());
    if (!drawn) return {};
    return MBRange::of(drawn->domainRangeXLinearYLinear(drawn->axisIsLinear(true), drawn->axisIsLinear(false)));
}

// Takes the flags in the same order as xRange(), x first; only the range asked for differs.
MBRange MBCommand::yRange() const {
    auto* drawn = dynamic_cast<KRDrawingCommand*>(command().get());
    if (!drawn) return {};
    return MBRange::of(drawn->valueRangeXLinearYLinear(drawn->axisIsLinear(true), drawn->axisIsLinear(false)));
}

// Keeps the order of entryNames(). A name whose entry is null fails the cast and is left out.
std::vector<std::string> MBCommand::columnSelectors() const {
    std::vector<std::string> names;
    for (const std::string& name : entryNames())
        if (dynamic_cast<KRColumnSelectorController*>(entry(name))) names.push_back(name);
    return names;
}

std::vector<std::string> MBCommand::propertyNames() const {
    auto c = command();
    return c ? c->numericalValueNames() : std::vector<std::string>{};
}

// No value comes back when the command is gone, so a caller has to test the result before use.
std::optional<platform::PropertyList> MBCommand::valueForProperty(const std::string& name) const {
    auto c = command();
    return c ? c->numericalValueFor(name) : std::nullopt;
}
