/*
 * Holds a table of row layouts, keyed by entry type, that tells a row which controls and buttons
 * to build. makeLayouts fills the table once, on the first call of forType, from small helpers and
 * menu lists that several kinds share; later calls only look it up. The keys, menu tags and action
 * names are contracts with the code that reads the settings and runs the actions, so changing one
 * here needs the same change there.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryLayout.h"

#include <algorithm>
#include <map>

namespace {

using EntryLayout = DataDocumentTable_ImportEntryLayout;
using ControlKind = EntryLayout::Kind;
using MenuItems = std::vector<std::pair<int, std::string>>;

EntryLayout::Control layoutField(ControlKind kind, std::string key, std::string title, bool whileOpen = false) {
    EntryLayout::Control c{kind, std::move(key), std::move(title), {}};
    c.whileOpen = whileOpen;
    return c;
}

// defaultTag is the item selected when the entry holds no such setting or a tag the menu lacks.
// For "Then What" it is 2, the same default that the search entry's parser() uses.
EntryLayout::Control layoutMenu(std::string key, std::string title, MenuItems items, bool whileOpen = false, int defaultTag = 1) {
    EntryLayout::Control c{ControlKind::Menu, std::move(key), std::move(title), std::move(items)};
    c.whileOpen = whileOpen;
    c.defaultTag = defaultTag;
    return c;
}

EntryLayout::Control layoutCheckBox(std::string key, std::string title, bool defaultOn, bool whileOpen = false) {
    EntryLayout::Control c{ControlKind::CheckBox, std::move(key), std::move(title), {}};
    c.defaultOn = defaultOn;
    c.whileOpen = whileOpen;
    return c;
}

// The tags the parsers and masks read (see the entries and masks); the titles are ours.
const MenuItems kLayoutChoice = {{1, "Comma or tab separated"}, {2, "Until the match"}, {3, "Fixed width"},
                       {4, "Tab separated"},          {5, "Space separated"}, {6, "To the end of the line"}};
// The tags match the cases of the value entry's parser(), which translates them to the parser's
// own codes: 4, for one, is passed on as 1.
const MenuItems kLayoutIfEmpty = {{1, "Leave empty"}, {2, "Use the text"}, {3, "Repeat the last value"}, {4, "Empty text"}};
const MenuItems kLayoutWhere = {{1, "Anywhere in a line"}, {2, "At the start of a line"}};
// A search without a stored "Then What" stops at the match (2), and its menu says so.
const MenuItems kLayoutThenWhat = {{1, "After the match"}, {2, "At the match"}, {3, "Start of the next line"},
                         {4, "Start of the line with the match"}};
// The order is that of the menu, not of the tags. Number and date tests share this list; 4 and 10
// are the pattern tests and have the same tags in the text list.
const MenuItems kLayoutNumberTests = {{1, "In the range"},  {2, "Outside the range"}, {3, "Equal to"},     {5, "Less than"},
                            {6, "At most"},       {7, "Greater than"},      {8, "At least"},     {9, "Not equal to"},
                            {11, "Logical test"}, {4, "Matches"},           {10, "Does not match"}};
const MenuItems kLayoutTextTests = {{15, "Equals"},   {16, "Contains"},  {17, "Starts with"},   {20, "Differs from"},
                          {18, "Is empty"}, {19, "Not empty"}, {4, "Matches pattern"}, {10, "Does not match pattern"}};
// Each action must be one the row's performAction knows; it maps them to entry types through its
// own table of names.
const std::vector<EntryLayout::Button> kLayoutAddButtons = {
    {"Search", "addSearch:"}, {"Skip", "addSkip:"}, {"Number", "addNumber:"}, {"Text", "addText:"}, {"Date", "addDate:"}};

// What a number, date and text field share: the name and include box in the
// closed row, how the field is cut and what an empty field becomes below.
std::vector<EntryLayout::Control> valueControls() {
    // The order here is the order from top to bottom on screen. Leaving whileOpen false is what
    // keeps a control in the closed part.
    return {layoutField(ControlKind::Text, "Name", "Name"),
            layoutCheckBox("Include", "Include", true),
            layoutMenu("Choice", "Field", kLayoutChoice, true),
            layoutField(ControlKind::Number, "Fixed Width", "Width", true),
            layoutField(ControlKind::Text, "Match", "Match", true),
            layoutCheckBox("Skip over Match", "Skip over the match", false, true),
            layoutMenu("If Empty", "If empty", kLayoutIfEmpty, true),
            layoutField(ControlKind::Text, "String If Empty", "Text if empty", true)};
}

// The kind's own controls follow the shared ones. The final true makes this a disclosure row, so
// the row code builds an upper and a lower part for it.
EntryLayout valueLayout(std::string name, std::vector<EntryLayout::Control> own) {
    EntryLayout l{std::move(name), valueControls(), {{"Actions", "gearMenu:"}}, true};
    l.controls.insert(l.controls.end(), own.begin(), own.end());
    return l;
}

std::map<std::string, EntryLayout> makeLayouts() {
    std::map<std::string, EntryLayout> all;
    all["Header UI"] = {"Import Special Header tag",
                        {layoutCheckBox("Only for First", "Only for the first file", false)},
                        {{"Skip", "addHeaderSkip:"}, {"Search", "addHeaderSearch:"}}};
    all["Terminate UI"] = {"Import Special End when tag",
                           {layoutMenu("Choice", "End the data", {{1, "Never"}, {2, "At a line that starts with"}, {3, "At a line that contains"}}),
                            layoutField(ControlKind::Text, "Text", "Text")}};
    all["Sub Header UI"] = {"Import Special Sub header tag",
                            {layoutMenu("Choice", "Sub header",
                                  {{1, "None"}, {2, "Line starts with"}, {3, "Line contains"}, {4, "Line does not start with"}}),
                             layoutField(ControlKind::Text, "Text", "Text")},
                            kLayoutAddButtons};
    all["Record UI"] = {"Import Special Record tag", {layoutCheckBox("Skip Empty Lines", "Skip empty lines", false)}, kLayoutAddButtons};
    all["Mask UI"] = {"Import Special Mask tag",
                      {layoutMenu("Mask Type", "Keep a record when", {{1, "All pass"}, {2, "Any passes"}, {3, "None passes"}, {4, "Not all pass"}})},
                      {{"Add", "addMaskEntry:"}}};
    all["Header Skip"] = {"Import Special Header Skip Lines",
                          {layoutField(ControlKind::Number, "Lines", "Lines"), layoutField(ControlKind::Number, "Characters", "Characters")}};
    // The header's search stores its place under "Search Method", the search among the fields
    // under "Where", though both show the same menu.
    all["Header Search"] = {"Import Special Header Search",
                            {layoutMenu("Search Method", "Search", kLayoutWhere), layoutField(ControlKind::Text, "Search For", "For"),
                             layoutMenu("Then What", "Then go", kLayoutThenWhat, false, 2)}};
    all["Search"] = {"Import Special Search",
                     {layoutMenu("Where", "Search", kLayoutWhere), layoutField(ControlKind::Text, "Search For", "For"),
                      layoutMenu("Then What", "Then go", kLayoutThenWhat, false, 2)}};
    all["Skip"] = {"Import Special Skip", {layoutField(ControlKind::Number, "Lines", "Lines"), layoutField(ControlKind::Number, "Characters", "Characters")}};
    all["Number"] = valueLayout(
        "Import Special Add Number",
        {layoutMenu("Change", "Change", {{1, "None"}, {2, "Clean up the number"}, {3, "Hexadecimal to decimal"}}, true),
         layoutMenu("Decimal", "Decimal point", {{1, "Period"}, {2, "Comma"}}, true),
         layoutMenu("Converter", "Convert",
              {{1, "None"}, {2, "Unit"}, {3, "Time to seconds"}, {4, "Degrees and minutes"}, {5, "Scale"}}, true),
         layoutField(ControlKind::Number, "Scale by", "Scale by", true), layoutField(ControlKind::Text, "Unit", "Unit", true)});
    all["Text"] = valueLayout("Import Special Add Text",
                              {layoutCheckBox("Cross Line Boundary", "Fields may cross lines", false, true),
                               layoutMenu("Change", "Change", {{1, "None"}, {5, "Last name first to first name first"}}, true),
                               layoutCheckBox("Map Strings", "Map the texts", false, true)});
    // No controls of its own: the row adds the date column's format view below the shared ones
    // instead.
    all["Date"] = valueLayout("Import Special Add Date", {});
    EntryLayout mask{"Import Special Mask Entry",
                {layoutField(ControlKind::ColumnMenu, "Column", "Column"), layoutMenu("Number Options", "Number test", kLayoutNumberTests),
                 layoutMenu("Text Options", "Text test", kLayoutTextTests, false, 15), layoutMenu("Date Options", "Date test", kLayoutNumberTests),
                 layoutField(ControlKind::Text, "Text String", "Text"), layoutField(ControlKind::Text, "Text Match", "Pattern"),
                 layoutField(ControlKind::Number, "Number Value", "Value"), layoutField(ControlKind::Text, "Number Range", "Range"),
                 layoutField(ControlKind::Number, "Number Logical", "Expression in v")},
                {{"+", "addEntry:"}, {"-", "removeEntry:"}}};
    // The column menu's tags are indexes from 0, so 0 can be a real column and "none" needs the
    // tag -2. This line relies on the column menu staying the first control.
    mask.controls[0].defaultTag = -2;
    all["Mask"] = mask;
    return all;
}

}  // namespace

// A std::map never moves its nodes, so a reference returned earlier stays valid when another
// unknown type is added.
const DataDocumentTable_ImportEntryLayout& DataDocumentTable_ImportEntryLayout::forType(const std::string& type) {
    static const std::map<std::string, EntryLayout> layouts = makeLayouts();
    static std::map<std::string, EntryLayout> unknown;
    if (auto it = layouts.find(type); it != layouts.end()) return it->second;
    // A type met before finds its row again; a new one gets an empty layout and its name. With no
    // controls or buttons, such a row is closedHeight tall.
    auto [it, added] = unknown.try_emplace(type);
    if (added) it->second.name = type;
    return it->second;
}

// Gives null for a key the layout does not show, which the row uses as a test for action names and
// for the name field.
const DataDocumentTable_ImportEntryLayout::Control* DataDocumentTable_ImportEntryLayout::control(
    const std::string& key) const {
    for (const auto& c : controls)
        if (c.key == key) return &c;
    return nullptr;
}

// Each control takes a line and all buttons together one more. A number row has 13 controls: open
// it is 14 lines or 336 points, closed it shows 2 controls and the buttons, 3 lines or 72 points.
double DataDocumentTable_ImportEntryLayout::heightOf(bool open) const {
    size_t lines = 0;
    for (const auto& c : controls)
        if (open || !c.whileOpen) ++lines;
    if (!buttons.empty()) ++lines;
    return std::max(closedHeight, double(lines) * lineHeight);
}
