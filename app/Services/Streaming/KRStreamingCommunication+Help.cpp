// The table of what may be typed in the current focus.
#include <set>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingDebugWindow.h"

namespace {

// The command types the table offers "focus on font" for.
bool offersFontFocus(const std::string& type) {
    static const std::set<std::string> types = {"Multiple Lines", "Scatter", "Plot",  "Simple Bars",   "Label",
                                                "Bracket",        "Lines",   "Connection", "Zoom", "Legend",
                                                "Custom Legend",  "Extra Axis", "Bars"};
    return types.count(type) > 0;
}

}  // namespace

void KRStreamingCommunication::setWhatIsAllowed() {
    // These three look the objects up instead of testing the serial numbers, so something deleted
    // counts as absent even while the focus still names it.
    const bool file = currentFile() != nullptr;
    const bool graph = currentGraph() != nullptr;
    DataDrawingCommand* command = currentCommand();
    // Without a command the type stays blank and matches none of the type tests below, so those
    // rows need no separate test for a command.
    const std::string type = command ? command->type() : std::string();
    // True only for a focus on the command as a whole. The "add" rows depend on it, while the
    // "focus on" rows for lines and masks also appear from inside, as one can move directly
    // between entries.
    const bool itself = command && !focus_.nameInsideCommand;
    const bool masked = command && command->objectWithName("Mask");
    std::vector<KRStreamingHelpRow> rows;
    // The table is built anew at each call, and the order of these calls is the order of the rows.
    auto add = [&](bool condition, const char* c, const char* reference) {
        if (condition) rows.push_back({c, reference});
    };
    add(command || currentColumn(), "set KEY to VALUE #", "change settings for the current focus.");
    add(file, "focus on graph #", "# is the number of the graph");
    add(file, "focus on column #", "# is the number of the column");
    add(file, "focus on column NAME", "NAME is the name of the column");
    add(file, "focus on variable #", "# is the number of the variable");
    add(file, "focus on variable NAME", "NAME is the name of the variable");
    add(file && graph, "focus on style", "Focus on style sheet");
    add(file && graph, "focus on canvas", "Focus on the canvas settings");
    add(file && graph, "focus on main axis", "Focus on the main axis");
    add(file && graph, "focus on command #", "# is the number of the command (includes settings and groups)");
    add(file && graph, "focus on TYPE #", "TYPE is the name of a command (e.g. Plot) and # is the number of that type");
    // This row and the next share their command text but explain it differently. A command has one
    // type, so at most one of them appears.
    add(file && type == "Simple Bars", "focus on line #", "Focus on bar number #");
    add(file && type == "Multiple Lines", "focus on line #", "Focus on text line number #");
    add(file && masked, "focus on mask #", "Focus on a line in the mask (1 is the top)");
    add(file && offersFontFocus(type), "focus on font", "Focus on the font style inside the command");
    add(file && command && focus_.nameInsideCommand, "focus on parent", "Change the focus onto the parent command.");
    add(itself && type == "Simple Bars", "add line", "Add a new bar to the end");
    add(itself && type == "Simple Bars", "add line #", "Add a new bar at a specific location");
    add(itself && type == "Multiple Lines", "add line", "Add a new text line to the end");
    add(itself && type == "Multiple Lines", "add line #", "Add a new text line at a specific location");
    add(itself && masked, "add mask", "Add a new mask entry to the end");
    add(itself && masked, "add mask #", "Add a new mask entry at a specific location");
    // Rows with a plain true need no focus at all. With no file selected the table consists of
    // just these four: new, open, clear undo and echo.
    add(true, "new file", "Creates a new document and focuses on it");
    add(true, "open file", "Opens an existing document, but it has to be inside ~/AmbrelConnect");
    add(file, "new graph", "Adds a graph after the current one");
    add(file, "new data column NAME", "Adds a standard number column");
    add(file, "new expression column NAME", "Adds an expression column");
    add(file, "new number slider NAME", "Adds a slider into the global variables");
    add(file, "new number value NAME", "Adds a value into the global variables");
    add(file, "new number from command NAME", "Adds a value into the global variables");
    add(file && graph, "new x axis", "New split axis");
    add(file && graph, "new y axis", "New split axis");
    add(file && graph, "new COMMAND", "COMMAND is the name of the command like plot, points, bars, ...");
    add(file, "delete graph #", "Delete a graph");
    add(file, "delete column #", "Delete a column by number");
    add(file, "delete column NAME", "Delete a column by name");
    // Testing the graph alone is enough here and in the rows that follow, because currentGraph
    // gives null when there is no current file.
    add(graph, "delete command #", "Delete a command");
    add(graph, "delete TYPE #", "TYPE is the name of a command (e.g. Plot) and # is the number of that type");
    add(graph, "output FORMAT", "Same as below, just with DPI = 72 and FLAGS = empty");
    add(graph, "output FORMAT DPI FLAGS", "FORMAT is one of pdf,svg,eps,png,tiff,jpeg,jpeg2000");
    // A row with a blank command continues the explanation of the row above it. It must stay
    // directly below and carry the same condition, or the text would stand without its command.
    add(graph, "", "DPI (optional) resolution (default 72) , for bitmaps");
    add(graph, "", "FLAGS (optional) space separated list.  Flags are:");
    add(graph, "", "    alpha = include transparency for bitmap.");
    add(graph, "", "    length = first send how many bytes are sent for the output");
    add(file, "overwrite COLUMNLIST", "Start a data ovewrite, COLUMNLIST - comma separated list of names");
    // Continues the overwrite row in the same way, as the last blank row does for append.
    add(file, "", "Followed by data block and ends with *end* (5 characters)");
    add(file, "", "Data block is ascii text just like Ambrel can import.");
    add(file, "append COLUMNLIST", "Start a data append, COLUMNLIST - comma separated list of names");
    add(file, "", "Same as the overwrite, ends with a *end*");
    add(file, "stream on", "overwrite and append will update during as data comes in");
    add(true, "clear undo", "Removes the undo buffer (useful when doing real time streaming)");
    add(true, "echo TEXT", "Sends TEXT to the output stream.  One way to set check points");
    // Rows are compared by content, so a focus change that allows the same commands leaves the
    // window alone.
    if (rows == help_) return;
    // Must be worked out before the move, which replaces the old table. Selecting a file without a
    // graph, with no column in focus, takes the count from 4 to 24 and gives true. Going from a
    // "Simple Bars" to a "Multiple Lines" command, both without a mask, keeps the count and gives
    // false, yet the window is still told because the texts differ.
    const bool countChanged = rows.size() != help_.size();
    help_ = std::move(rows);
    // The table is stored whether or not a window exists; only the notice depends on one.
    if (debugWindow_) debugWindow_->availableCommandsChanged(countChanged);
}
