#pragma once
// The focus of a streaming engine, held as serial numbers so that it
// survives edits, undo and the user's own work (each use looks the objects
// up again), and the object that "set" changes.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class AmbrelColumn;
class DataDrawingCommand;
class KRInputController;
class KRVariable;

struct KRStreamingFocus {
    static constexpr int64_t kNone = std::numeric_limits<int64_t>::max();

    std::optional<int64_t> document;
    std::optional<int64_t> graph;  // the graph list entry's serial number
    int64_t command = kNone;
    int64_t column = kNone;
    int64_t variable = kNone;
    // A setting inside the focused command: "line", "mask" or "font"; none
    // when the focus is the command itself.
    std::optional<std::string> nameInsideCommand;
    int32_t numberInsideCommand = 0;  // 1-based; -1 for "font"
};

// The focus controller: the command itself, a setting inside it (a bar, a
// text line, a mask line or its font), a column or a variable.
struct KRStreamingFocusController {
    DataDrawingCommand* command = nullptr;
    KRInputController* inside = nullptr;
    AmbrelColumn* column = nullptr;
    KRVariable* variable = nullptr;

    bool exists() const { return command || inside || column || variable; }
    // The focus is on a command itself (not inside it).
    DataDrawingCommand* commandItself() const { return inside ? nullptr : command; }
    // The setting of that name, or none.
    KRInputController* setting(const std::string& name) const;
    // The names of its settings, in the owner's order.
    std::vector<std::string> settingNames() const;
};
