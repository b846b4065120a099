// Content written by earlier versions: graphs stored as plain command
// lists, a document of one graph whose commands stand in the content, and
// the oldest package whose content is spread over several property lists.
#include <filesystem>
#include <optional>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRDocumentFiles.h"
#include "app/Document/KRGraphListEntry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

// Turns content in older layouts into the form that graph entries are filled from.
// setCommandsFromContent takes either a list of graphs or a single command list, which
// singleGraphCommands first rebuilds with a style sheet at 0, a canvas at 1 and the main axis at
// 2; the look and label helpers rely on those places. oldestPackageContent gathers a folder's
// separate property lists into one content dictionary whose "Commands" key is the one
// singleGraphCommands reads. olderGraph wraps one bare command list as a graph. Missing or
// mistyped parts mostly fall back to empty values.
bool hasType(const platform::PropertyList& entry, const char* type) {
    const platform::PropertyList* t = entry.isDictionary() ? entry.get("Type") : nullptr;
    return t && t->isString() && t->asString() == type;
}

// A key that from lacks leaves to as it was, so existing values there survive; as stores the value
// under another name.
void copyKey(const platform::PropertyList& from, const char* key, platform::PropertyList& to, const char* as = nullptr) {
    if (const platform::PropertyList* v = from.get(key)) to.set(as ? as : key, *v);
}

// A canvas for a single-graph document that stored none: what the main axis
// carried of it.
platform::PropertyList canvasFromMainAxis(const platform::PropertyList& axis) {
    platform::PropertyList canvas = platform::PropertyList::dictionary();
    for (const char* key : {"Drawing Magnification", "Drawing Size", "Stacking Choice", "Drawing Size Method", "Title"})
        copyKey(axis, key, canvas);
    copyKey(axis, "Axis Labels Font Color", canvas, "Title Font Color");
    copyKey(axis, "Title Font Style", canvas);
    canvas.set("Type", platform::PropertyList::string("Canvas Settings"));
    return canvas;
}

// Changes the font dictionary in place and does nothing when the key is missing or holds something
// else; no font is created here.
void setFontSize(platform::PropertyList& style, const char* key) {
    if (platform::PropertyList* font = style.get(key); font && font->isDictionary()) font->set("Font", platform::PropertyList::integer(10));
}

// The look of older graphs lived in the main axis; it now belongs to the
// style sheet and the canvas. The main axis keeps its old keys.
void convertLook(platform::PropertyList::Array& list) {
    // Needs the style, canvas, main axis order. A main axis without "Title Font Style" means there
    // is no old look to carry over, and the list stays untouched.
    if (list.size() < 3 || !list[0].isDictionary() || !list[2].isDictionary()) return;
    const platform::PropertyList& axis = list[2];
    const platform::PropertyList* titleFont = axis.get("Title Font Style");
    if (!titleFont) return;
    // Style and canvas are changed as copies and put back at the end, while axis keeps referring
    // to the unchanged entry 2.
    platform::PropertyList style = list[0];
    platform::PropertyList canvas = list[1].isDictionary() ? list[1] : platform::PropertyList::dictionary();
    setFontSize(canvas, "Title Font Style");
    style.set("Title Font Style", *titleFont);
    copyKey(axis, "Number Font Style", style, "Axis Font Style");
    // The sizes are set after the axis fonts were copied in, since copying would replace them
    // again. The colour follows for the same reason.
    setFontSize(style, "Axis Font Style");
    setFontSize(style, "Title Font Style");
    if (const platform::PropertyList* colour = axis.get("Axis Labels Font Color"))
        for (const char* key : {"Axis Font Style", "Title Font Style"})
            if (platform::PropertyList* font = style.get(key); font && font->isDictionary()) font->set("Color", *colour);
    for (const char* key : {"Line Color", "Line Width", "Grid Width", "Grid Color", "Grid Style", "Tick Size",
                            "Tick Placement", "Grid X and/or Y", "Draw Minor Tick Marks", "Draw Mirrored Tick Marks",
                            "Draw Box"})
        copyKey(axis, key, style);
    // These keys gain a prefix on the way: "Background Color" of the main axis becomes "Axis
    // Background Color" in the canvas.
    for (const char* key : {"Background", "Background Gradient", "Background Color", "Background Image",
                            "Background Image Position"})
        copyKey(axis, key, canvas, (std::string("Axis ") + key).c_str());
    copyKey(axis, "Y Label Width", canvas);
    list[0] = std::move(style);
    list[1] = std::move(canvas);
}

// The label room that the canvas kept reaches the main axis and the extra
// axes directly after it.
void moveLabelSizes(platform::PropertyList::Array& list, const platform::PropertyList& canvas) {
    const platform::PropertyList* height = canvas.get("X Label Height");
    const platform::PropertyList* width = canvas.get("Y Label Width");
    // Both sizes must be there; one alone is not carried over.
    if (!height || !width || list.size() < 3) return;
    for (size_t i = 2; i < list.size(); ++i) {
        // Entry 2 is taken as the main axis without a type check, and the run ends at the first
        // entry that is not an extra axis. With main axis, extra axis, plot, extra axis from 2 on,
        // entries 2 and 3 get the sizes and the one at 5 does not.
        if (i > 2 && !hasType(list[i], "Extra Axis")) break;
        if (!list[i].isDictionary()) break;
        list[i].set("X Label Height", *height);
        list[i].set("Y Label Width", *width);
    }
}

}  // namespace

std::shared_ptr<DataDocumentDrawingProtocol> AmbrelDocument::olderGraph(const platform::PropertyList& commands,
                                                                    const platform::PropertyList* properties) {
    // A polar graph of that time is known by the mark of its style sheet.
    platform::PropertyList stored = properties && properties->isDictionary() ? *properties : platform::PropertyList::dictionary();
    // Set on a copy of the properties, so the caller's stay as they are; a "Commands" key already
    // among them is replaced.
    stored.set("Commands", commands);
    auto graph = KRGraphEntry::createForReading(this, &stored);
    graph->fillFromPropertyList(stored);
    return graph;
}

// Gives nothing unless the commands are a non-empty array that starts with a main axis, because
// everything below builds on that entry.
std::optional<platform::PropertyList> AmbrelDocument::singleGraphCommands(const platform::PropertyList& content) {
    const platform::PropertyList* commands = content.get("Commands");
    if (!commands || !commands->isArray() || commands->size() == 0 || !hasType(commands->asArray()[0], "Main Axis"))
        return std::nullopt;
    const platform::PropertyList& axis = commands->asArray()[0];
    platform::PropertyList style = platform::PropertyList::dictionary();
    if (const platform::PropertyList* s = content.get("Style")) style = *s;
    else style.set("Type", platform::PropertyList::string("Style Settings"));
    const platform::PropertyList* storedCanvas = content.get("Canvas");
    // A canvas derived from the main axis has neither label size, so moveLabelSizes then changes
    // nothing.
    const platform::PropertyList canvas = storedCanvas ? *storedCanvas : canvasFromMainAxis(axis);
    // Style and canvas in front push each stored command up by two: the main axis from 0 to 2, and
    // three commands make a list of five.
    platform::PropertyList::Array list{style, canvas};
    for (const platform::PropertyList& c : commands->asArray()) list.push_back(c);
    convertLook(list);
    if (canvas.isDictionary()) moveLabelSizes(list, canvas);
    platform::PropertyList result = platform::PropertyList::array();
    for (platform::PropertyList& c : list) result.push(std::move(c));
    return result;
}

// Replaces the document's graphs. A non-empty "Drawing Views" array wins; everything else is read
// as a document of one graph.
void AmbrelDocument::setCommandsFromContent(const platform::PropertyList& content, const GraphFileLoader& load) {
    const platform::PropertyList* views = content.get("Drawing Views");
    if (views && views->isArray() && views->size() > 0) {
        const platform::PropertyList* properties = content.get("Drawing Views - Properties");
        // Properties that do not match the graphs one for one were dropped
        // by some earlier version: none of them is trusted.
        if (properties && (!properties->isArray() || properties->size() != views->size())) properties = nullptr;
        setGraphsFromList(*views, load, properties);
        return;
    }
    std::optional<platform::PropertyList> commands = singleGraphCommands(content);
    platform::PropertyList stored = platform::PropertyList::dictionary();
    // Without usable commands the graph is filled from an empty list, so the document still ends
    // up with one graph.
    stored.set("Commands", commands ? *commands : platform::PropertyList::array());
    auto graph = KRGraphEntry::createForReading(this, nullptr);
    graph->fillFromPropertyList(stored);
    // The former graphs are disconnected while graphs_ still holds them; the assignment then lets
    // go of them.
    for (auto& g : graphs_) g->disconnectBeforeClosing();
    graphs_ = {graph};
    rememberGraphs();
    // current_ is a plain pointer and could otherwise keep pointing at a graph that was just
    // dropped.
    current_ = graph.get();
}

// "Layout.plist" decides whether the folder is such a package: without it the result is empty and
// data is not written. With it data is always written, so it must not be null.
std::optional<platform::PropertyList> AmbrelDocument::oldestPackageContent(const std::string& folder, platform::PropertyList* data) {
    const fs::path root(folder);
    auto read = [&](const char* name) { return KRDocumentFiles::readPlist(root, name); };
    auto layout = read("Layout.plist");
    if (!layout) return std::nullopt;
    VQMessageCenter::seriousErrorMessage("Who uses this anymore");
    // An empty dictionary in place of a mistyped layout lets the lookups below simply find
    // nothing.
    if (!layout->isDictionary()) layout = platform::PropertyList::dictionary();
    platform::PropertyList parameters = platform::PropertyList::dictionary();
    if (auto list = read("Parameters.plist"); list && list->isArray()) parameters.set("List", *list);
    for (const char* key : {"Loop Animation", "Animation Duration", "Animation", "Parameters Open"})
        copyKey(*layout, key, parameters);
    platform::PropertyList content = platform::PropertyList::dictionary();
    content.set("Parameters", std::move(parameters));
    if (auto commands = read("Commands.plist"); commands && commands->isArray()) content.set("Commands", *commands);
    // The row-number column needs a name even when the layout lists none.
    platform::PropertyList columns = platform::PropertyList::array();
    const platform::PropertyList* names = layout->get("Column Names");
    const bool listed = names && names->isArray() && names->size() > 0;
    // One round even without names, which gives a single "Line Number" column called "#". With
    // three names the first is the line number and the other two are "Ascii"; a name that is not a
    // string also becomes "#".
    for (size_t i = 0; i < (listed ? names->size() : 1); ++i) {
        const platform::PropertyList* name = listed ? &names->asArray()[i] : nullptr;
        platform::PropertyList column = platform::PropertyList::dictionary();
        column.set("Name", platform::PropertyList::string(name && name->isString() ? name->asString() : "#"));
        column.set("Type", platform::PropertyList::string(i == 0 ? "Line Number" : "Ascii"));
        columns.push(std::move(column));
    }
    content.set("Columns", std::move(columns));
    // The cell data goes back through data and not in the content; a missing or mistyped file
    // gives an empty array.
    auto columnData = read("Content.plist");
    *data = columnData && columnData->isArray() ? *columnData : platform::PropertyList::array();
    return content;
}
