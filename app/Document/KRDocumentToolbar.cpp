/*
 * Answers the toolbar's questions from one constant table: which identifiers exist, what item each
 * one makes, which image it shows and what state it is in. An identifier from the default or
 * allowed list goes to itemForIdentifier, which copies its table row into a fresh KRToolbarItem
 * and adjusts a few special cases. The menu's list is built the same way, by running the allowed
 * identifiers through that lookup and filtering on the action, so a change to the table or to the
 * allowed list reaches both palette and menu. No state is kept between calls; the loupe and hover
 * states come in as arguments.
 */
#include "app/Document/KRDocumentToolbar.h"

#include <set>
#include <utility>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"

namespace KRDocumentToolbar {

namespace {

// One line of the table. The pointers refer to string literals, so a Row owns nothing and stays
// valid for the whole run.
struct Row {
    // The lookup key, compared exactly and with case; it can differ from the label, as "Zoom" is
    // labelled "Magnify".
    const char* identifier;
    const char* label;
    // The base name of the image; imageForItem may add "24" to it when the item is shown.
    const char* image;
    const char* toolTip;
    // The prefix matters: addCommandItems takes an item into the menu only when its action starts
    // with "add".
    const char* action;
};

// Identifiers must stay unique, because the lookup stops at the first match. Actions may repeat:
// "ND Fit" and "Multivariable Fit" share addNDFitBars:, and "Custom Legend" and "Custom" share
// addCustomLegend:. The second of each pair is not in the allowed list but still resolves to an
// item. "Graph" and "Annotate" have empty actions here, since theirs depends on where the item
// goes.
constexpr Row kItems[] = {
    {"Plot", "Plot", "Plot", "Add a drawing command that draws an x-y plot using two columns", "addPlot:"},
    {"Plots", "Plots", "Plots", "Add a drawing command that draws multiple x-y plots", "addPlots:"},
    {"Zoom", "Magnify", "Magnify", "Add a command that can zoom in on a region of the graph.", "addZoom:"},
    {"Fit", "Fit", "Fit", "Add a drawing command that fits an x-y data with an analytic function", "addFit:"},
    {"ND Fit", "ND Fit", "Multifit", "Add a drawing command to fit data of the form y = f(x1,x2, \u2026)",
     "addNDFitBars:"},
    {"Multivariable Fit", "ND Fit", "Multifit", "Add a drawing command to fit data of the form y = f(x1,x2, \u2026)",
     "addNDFitBars:"},
    {"Scalar Field", "Scalar", "FieldCommand", "Add a drawing command that draws a scalar", "addScalarField:"},
    {"KRFreehandCommand", "Freehand", "Freehand", "Add a drawing command that allows you to draw shapes",
     "addFreehand:"},
    {"Histogram", "Histogram", "Histogram", "Add a drawing command that groups up a column into bins", "addHistogram:"},
    {"Pie", "Pie", "Pie", "Add a drawing command that creates a pie chart", "addPie:"},
    {"Function", "Function", "Function", "Add a drawing command that draws an analytic function", "addFunction:"},
    {"Scatter", "Points", "Scatter", "Add a drawing command that draws only the points of a xy path", "addScatter:"},
    {"Label", "Label", "Label", "Add a label into the graphic", "addLabel:"},
    {"Bracket", "Bracket", "Bracket", "Add a bracket into the graphic", "addBracket:"},
    {"Range", "Range", "Range", "Add a range into the graphic", "addRange:"},
    {"Region", "Region", "Region", "Add a region into the graphic", "addRegion:"},
    {"Multiple Lines", "Text", "Multiple Lines", "Add a text block into the graphic", "addMultipleLines:"},
    {"Lines", "Lines", "Lines", "Add x/y lines to the graphic", "addLines:"},
    {"Connection", "Connect", "Connection", "Add connections between points", "addConnection:"},
    {"Bars", "Bar", "Bars", "Add bar graph to the graphic", "addBars:"},
    {"Simple Bars", "Bars", "Simple Bars", "Add bar graph (stacked/side by side) to the graphic", "addSimpleBars:"},
    {"Box", "Box", "Box", "Add box plot to the graphic", "addBox:"},
    {"Stock", "Stock", "Stocks", "Add stock graph (open,close,low,high) to the graphic", "addStock:"},
    {"Graphic", "Graphic", "Anchored Image", "Add an image to the drawing window", "addAnchoredImage:"},
    {"Group", "Group", "Collapser Command Open Big", "Add an entry to group drawing commands together",
     "addCollapser:"},
    {"Legend", "Legend", "Legend",
     "Add a legend to the graphic.  Automatically populates the legend from the commands.", "addLegend:"},
    {"Color Ramp Legend", "Ramp Legend", "RampLegend", "Add a ramp legend to the graphic.", "addColorRampLegend:"},
    {"Custom Legend", "Legend+", "Custom Legend",
     "Add a legend to the graphic.  You define each entry in the legend, can be a command, a variable or a "
     "specific marker/color.",
     "addCustomLegend:"},
    {"Custom", "Legend+", "Custom Legend", "Add a customizable legend", "addCustomLegend:"},
    {"Axis", "Axis", "Extra Axis", "Add an extra axis to the graphic", "addExtraAxis:"},
    {"Analysis", "Pivot", "Pivot", "Add a pivot table", "addAnalysis:"},
    {"Text Block", "Note", "Text Block", "Add a comment block (not drawn)", "addTextBlock:"},
    {"Scratch", "Scratch", "Scratch", "Bring up the scratch window", "showScratch:"},
    {"Definitions", "Data", "Definitions", "Show/hide the column/variable pane on the left side of the main window",
     "toggleDefinitionDrawer:"},
    {"New Graph", "Add Graph", "Plus", "Create an additional Graph", "addNewGraph:"},
    {"Loupe", "Loupe", "Loupe Icon", "Show/hide the loupe floater", "toggleLoupe:"},
    {"Hover", "Hover", "Hover Icon", "Show/hide the hover floater", "toggleHoverTool:"},
    {"Graph", "Draw", "ToolbarGraph", "", ""},
    {"Annotate", "Label", "ToolbarAnnotate", "", ""},
};

// These four get visibility priority 1000 in itemForIdentifier; the other items keep the default
// of KRToolbarItem.
bool keptLongest(const std::string& identifier) {
    return identifier == "Definitions" || identifier == "New Graph" || identifier == "Loupe" || identifier == "Hover";
}

}  // namespace

// Each identifier here must also be in the allowed list for both values of preRelease, as a
// toolbar's defaults are a subset of what it allows. Order is the order on screen, and kSpace may
// repeat.
std::vector<std::string> defaultItemIdentifiers() {
    return {kFlexibleSpace, "Graph", "Annotate", kSpace, "Plot", "Scatter", "Fit", "Bars", "Simple Bars",
            "Analysis", "Label", "Legend", kSpace, "Text Block", "Group", "Loupe", "Hover", "Definitions",
            "New Graph"};
}

// The order counts twice, for the palette and for the menu rows that addCommandItems derives from
// it, so moving an entry here moves its menu row too.
std::vector<std::string> allowedItemIdentifiers(bool preRelease) {
    std::vector<std::string> ids{"Annotate", "Graph",    "Group",      "Plot",  "Scatter",        "Fit",
                                 "Bars",     "Simple Bars", "Analysis", "Pie",   "Stock",          "Plots",
                                 "ND Fit",   "Connection", "Custom Legend", "Box", "Function",     "Label",
                                 "Bracket",  "Range",    "Region",     "Multiple Lines", "Lines", "Graphic",
                                 "Histogram"};
    // "Scalar Field" goes in before "Axis", so a pre-release menu has "Axis" one row lower, and
    // "Zoom", which follows "Color Ramp Legend" as well, two rows lower.
    if (preRelease)
        ids.insert(ids.end(), {"Scalar Field", "Axis", "Legend", "Legend+", "Color Ramp Legend"});
    else
        ids.insert(ids.end(), {"Axis", "Legend", "Legend+"});
    // The five k constants are the platform's own items. They have no table row, so
    // itemForIdentifier gives none for them and the menu passes over them.
    ids.insert(ids.end(), {"Zoom", "Definitions", "New Graph", "Loupe", "Hover", "Text Block", kSpace, kShowColors,
                           kShowFonts, kFlexibleSpace, kPrint});
    return ids;
}

// Returns a new item on each call, so a caller may change its copy without touching the table.
std::optional<KRToolbarItem> itemForIdentifier(const std::string& identifier, bool inserted) {
    for (const Row& row : kItems) {
        if (identifier != row.identifier) continue;
        // The values go in by position, in the same order as the columns of Row.
        KRToolbarItem item{identifier, row.label, row.image, row.toolTip, row.action};
        if (keptLongest(identifier)) item.visibilityPriority = 1000;
        // Both branches set an action, replacing the empty one from the table. In a toolbar the
        // item is a popover button between 24 and 32 in size; in the palette it gets neither the
        // popover flag nor the size limits.
        if (identifier == "Graph" || identifier == "Annotate") {
            if (inserted) {
                item.popoverButton = true;
                item.action = "clickedOnToolbar:";
                item.minimumSize = 24;
                item.maximumSize = 32;
            } else {
                // In the customisation palette it is an ordinary item.
                item.action = "showGraphWindow:";
            }
        }
        return item;
    }
    return std::nullopt;
}

// With version 11 or later, "Plot" becomes "Plot24" if the application has that image, else it
// stays "Plot"; version 10 gives "Plot" without asking. An empty applicationHasImage is tested
// before the call, because calling an empty std::function throws.
std::string imageForItem(const KRToolbarItem& item, int systemMajorVersion,
                         const std::function<bool(const std::string&)>& applicationHasImage) {
    const std::string small = item.imageName + "24";
    if (systemMajorVersion >= 11 && applicationHasImage && applicationHasImage(small)) return small;
    return item.imageName;
}

bool validateToolbarItem(KRToolbarItem& item, bool loupeOn, bool hoverOn) {
    // Assigns only when the name differs, so an unchanged item is not written to.
    const auto setImage = [&](const char* name) {
        if (item.imageName != name) item.imageName = name;
    };
    // The names for the off state are those of the table rows, so a new item already shows "off".
    // Only the base name is set here; the "24" form is still chosen by imageForItem.
    if (item.identifier == "Loupe") setImage(loupeOn ? "Loupe Check Icon" : "Loupe Icon");
    if (item.identifier == "Hover") setImage(hoverOn ? "Hover IconSelected" : "Hover Icon");
    item.enabled = true;
    return true;
}

std::vector<KRToolbarItem> addCommandItems(bool preRelease) {
    // The kinds the palette leaves out that the menu adds all the same, after
    // the palette's (so the palette's items keep their rows).
    static const char* const menuOnly[] = {"KRFreehandCommand"};
    // items keeps the menu order while seen holds the actions already taken; the set alone would
    // sort them by name.
    std::vector<KRToolbarItem> items;
    std::set<std::string> seen;
    std::vector<std::string> kinds = allowedItemIdentifiers(preRelease);
    kinds.insert(kinds.end(), std::begin(menuOnly), std::end(menuOnly));
    for (const std::string& id : kinds) {
        // Asked for in its palette form, so "Graph" and "Annotate" come back with showGraphWindow:
        // and fail the prefix test below.
        std::optional<KRToolbarItem> tool = itemForIdentifier(id, false);
        // rfind with position 0 can match only at the start, which makes it a prefix test. "New
        // Graph" needs its own exclusion because addNewGraph: also starts with "add" but adds a
        // graph, not a command.
        if (!tool || tool->action.rfind("add", 0) != 0 || tool->action == "addNewGraph:") continue;
        // Titled as the rows and undo names call the kind; the palette keeps its short labels.
        if (std::string kind = DataDocumentDrawingGraph::nameOfKindAddedBy(tool->action); !kind.empty())
            tool->label = std::move(kind);
        // insert reports true only for a new action, so the first identifier wins: with
        // "Multivariable Fit" listed after "ND Fit", the later one would be dropped.
        if (seen.insert(tool->action).second) items.push_back(*tool);
    }
    return items;
}

}  // namespace KRDocumentToolbar
