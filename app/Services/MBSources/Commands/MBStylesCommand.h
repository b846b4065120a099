#pragma once
// The wrapper of a graph's style settings: the common font, pen, point and
// font colours, the box style and the named style sets.
#include <string>
#include <vector>

#include "app/Services/MBSources/Commands/MBCommand.h"

class MBStylesCommand : public MBCommand {
public:
    using MBCommand::MBCommand;

    // One of the eight standard fonts by its exact name ("Helvetica", …,
    // "Arial") at a size; any other name does nothing. Recorded off the main thread.
    void setCommonFontSize(const std::string& font, double size);
    void setPenColor(const VQColor& color) { setColorOfInput(color, "Line Color"); }
    void setPointColor(const VQColor& color) { setColorOfInput(color, "Point Color"); }
    void setFontColor(const VQColor& color);
    void setBoxStyle(int32_t tag) { selectTagForEntry(tag, "Box Style"); }

    // The name of the first selected set; empty when none is. Refused off the main thread.
    std::optional<std::string> currentStyleSetName();
    // The names in list order, empty and repeated names left out. Refused off the main thread.
    std::optional<std::vector<std::string>> styleSetNames();
    // Selects the first set of that (non-empty) name; recorded off the main thread.
    void selectStyleSet(const std::string& name);

private:
    void setColorOfInput(const VQColor& color, const std::string& entry);
    // A change event on the document when no undo stream is open there.
    void inChangeEventUnlessStreaming(const std::function<void()>& change);
};
