/*
 * Finds the one taker of a double click by trying candidates in a fixed order and stopping at the
 * first success. handle asks the commands through offerToCommands, then looks up an area with
 * areaAt and opens it with openArea. No state is kept between clicks; permissions and effects come
 * from the hooks.
 */
#include "app/Graphs/Graph/KRGraphDoubleClick.h"

#include <cmath>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Model/Variables/KRVariable.h"
#include "shared/Quartz/VQDrawingGeometry.h"

// Turning the point back lets areaAt test against the unturned rectangle. For an angle of pi/2
// about the origin, (0, 1) becomes (1, 0).
_Point2D KRGraphDoubleClick::unrotate(_Point2D p, double a, _Point2D c) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + std::cos(a) * dx + std::sin(a) * dy, c.y - std::sin(a) * dx + std::cos(a) * dy};
}

// Where areas overlap, the earlier entry wins. The result points into the vector, so it is valid
// only while that stays unchanged.
const KRDoubleClickRegion* KRGraphDoubleClick::areaAt(_Point2D point, const std::vector<KRDoubleClickRegion>& areas) {
    for (const auto& area : areas) {
        _Point2D p = area.rotate ? unrotate(point, *area.rotate, area.rotateAround) : point;
        if (VQDrawingRectContainsPoint(area.rect, p)) return &area;
    }
    return nullptr;
}

bool KRGraphDoubleClick::offerToCommands(const std::vector<DataDrawingCommand*>& commands, bool topLayer,
                                         const Hooks& hooks) {
    if (!hooks.offerToCommand) return false;
    // Walks backwards, so the command latest in the list is asked first.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        DataDrawingCommand* command = *it;
        if (!command || command->drawInTopLayer() != topLayer || !command->shouldDrawInStandardView()) continue;
        if (hooks.offerToCommand(*command)) return true;
    }
    return false;
}

bool KRGraphDoubleClick::openArea(const KRDoubleClickRegion& area, const Hooks& hooks) {
    KRDependencyBase* controller = area.controller;
    if (!controller) return false;
    auto allowed = [&](DataDrawingCommand& command) {
        return !hooks.allowChangeForCommand || hooks.allowChangeForCommand(command);
    };
    // The controller may be a command itself or a setting inside one; either way that command's
    // permission decides before a panel opens.
    if (auto* command = dynamic_cast<DataDrawingCommand*>(controller)) {
        if (!allowed(*command)) return false;
    } else if (auto* owner = dynamic_cast<KRInputOwner*>(controller)) {
        if (DataDrawingCommand* command = DataDrawingCommand::from(owner->insideDrawingCommand())) {
            if (!allowed(*command)) return false;
        } else {
            // A setting of a variable: the variable must allow the change.
            KRVariable* variable = dynamic_cast<KRVariable*>(controller);
            // The controller may itself be the variable; otherwise the one enclosing it is asked.
            // If neither exists, no permission is needed.
            if (!variable) variable = KRVariable::from(owner->insideVariable());
            if (variable && hooks.allowChangeForVariable && !hooks.allowChangeForVariable(*variable)) return false;
        }
    }
    return hooks.openMiniPanel && hooks.openMiniPanel(*controller, area.argument);
}

bool KRGraphDoubleClick::handle(_Point2D point, const std::vector<DataDrawingCommand*>& commands,
                                const std::vector<KRDoubleClickRegion>* areas, const Hooks& hooks) {
    if (!hooks.allowHitTestingForCommands) return false;
    // One double click has one taker: a command that takes it ends it.
    if (offerToCommands(commands, true, hooks)) return true;
    // In command-line mode only top-layer commands are asked, and the click then goes on to the
    // areas.
    if (!hooks.commandLine && offerToCommands(commands, false, hooks)) return true;
    if (!areas) return false;
    const KRDoubleClickRegion* area = areaAt(point, *areas);
    // Only the first area hit is tried: if its change is refused, no area beneath it gets the
    // click.
    return area && openArea(*area, hooks);
}
