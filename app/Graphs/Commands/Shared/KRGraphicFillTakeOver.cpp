#include "app/Graphs/Commands/Shared/KRGraphicFillTakeOver.h"

#include <memory>

#include "app/Graphs/Commands/KRDrawingCommand.h"

using PL = platform::PropertyList;

bool KRGraphicFillTakeOver::extractGraphicFillForCommand(const PL& stored, KRDrawingCommand& command) {
    const PL* fill = stored.get("Graphic");
    const PL* file = fill && fill->isDictionary() ? fill->get("File") : nullptr;
    if (!file || !file->isString()) return false;
    const std::shared_ptr<DataDrawingCommand> made = command.insertCommandBeforeThisOne("Anchored Image");
    auto* image = dynamic_cast<KRGraphicFillTarget*>(made.get());
    return image && image->readGraphicFillOf(stored, command);
}

void KRGraphicFillTakeOver::takeOverGraphicFill(PL& kept, KRDrawingCommand& command) {
    if (!kept.isDictionary() || !kept.contains("Graphic")) return;
    // Inserting the image brings every command of the graph up to date
    // again, this one too: the fill is out of the list while that happens.
    const PL stored = kept;
    kept.remove("Graphic");
    if (!extractGraphicFillForCommand(stored, command)) kept.set("Graphic", *stored.get("Graphic"));
}
