// "set KEY to VALUE": one setting of the focus controller changed inside one
// undo stream of the focused document, with the value syntax of its kind.
#include <algorithm>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingSettings.h"
#include "app/Services/Streaming/KRStreamingText.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// One undo stream of the focused document for its lifetime.
using Stream = KRUndoStreamScope;

// Null if the setting is not of this kind. A class derived from Kind matches as well, so the order
// of the tests in setSetting decides for related kinds.
template <class Kind>
Kind* as(KRInputController& setting) {
    return dynamic_cast<Kind*>(&setting);
}

// What a colour word sets: the colour type code, the explicit colour, or why not.
struct ColorWord {
    // Set for every word that could be read and left empty on error. The explicit colour below
    // accompanies it for "rgb" values alone.
    std::optional<int32_t> type;
    std::optional<VQColor> color;
    std::string result;
    bool error = false;
    bool outOfRange = false;  // "line N" or "fill N" with N outside 1 to 6
};

// Turns a colour word into codes without touching any setting, so callers can refuse bad text
// before opening an undo stream. Matching is exact and depends on case: "Pen" is an error.
ColorWord readColorWord(const std::string& value) {
    // These codes share one number space with the "line" and "fill" codes computed below: 11 to 16
    // and 18 to 23. A new word must not use a number from those ranges.
    static const std::map<std::string, std::pair<int32_t, const char*>> words = {
        {"pen", {1, "pen"}},         {"point", {2, "point"}}, {"axis", {3, "axis"}},
        {"error", {17, "error"}},    {"background", {24, "background"}},
        {"passthrough", {100, "passthrough"}}, {"none", {-1, "none"}},
    };
    ColorWord w;
    if (auto it = words.find(value); it != words.end()) {
        w.type = it->second.first;
        w.result = std::string("Set color to ") + it->second.second;
        return w;
    }
    for (const auto& [prefix, base, error] :
         {std::tuple{"line ", 10, "error: Invalid line color (should be in [1,6])."},
          std::tuple{"fill ", 17, "error: Invalid fill color, should be in [1,6]"}}) {
        if (!KRBeginsWith(value, prefix)) continue;
        // Both prefixes are five characters long, blank included, so the number starts at position
        // 5 for either.
        const int32_t n = KRLeadingInteger(value.substr(5));
        if (n < 1 || n > 6) {
            // Both flags are set, so callers that check error alone still refuse the value;
            // setLineStyle uses outOfRange to tell this case from unreadable text.
            w.error = w.outOfRange = true;
            w.result = error;
            return w;
        }
        w.type = base + n;
        w.result = "Set color to " + std::string(prefix).substr(0, 4) + " " + std::to_string(n);
        return w;
    }
    if (KRBeginsWith(value, "rgb ")) {
        // The text after "rgb " is evaluated as an expression giving an array, so its parts may be
        // calculated values. A failed evaluation becomes an empty list.
        const auto numbers = KRNumbersOfValue(VQExpression::evaluateArrayOfNumbersFromString(value.substr(4)))
                                 .value_or(std::vector<double>());
        // The start value is opaque black. Three numbers replace the colour parts and keep alpha
        // at 1, four replace alpha as well, and with another count the start value stays.
        double c[4] = {0, 0, 0, 1};
        if (numbers.size() == 3 || numbers.size() == 4)
            for (size_t i = 0; i < numbers.size(); ++i) c[i] = numbers[i];
        // NaN is replaced first because std::clamp would let it through. After that 1.5 becomes 1
        // and -0.2 becomes 0.
        for (double& v : c) v = std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0);
        // Type 0 goes together with an explicit colour; applyColorWord writes both.
        w.type = 0;
        w.color = VQColor::calibratedRGB(c[0], c[1], c[2], c[3]);
        w.result = "Set color to (" + VQDrawingNumber(c[0]) + "," + VQDrawingNumber(c[1]) + "," +
                   VQDrawingNumber(c[2]) + "," + VQDrawingNumber(c[3]) + ")";
        return w;
    }
    w.error = true;
    w.result = "error: Invalid color string";
    return w;
}

// Writes the type before the explicit colour, both with undo. It opens no undo stream itself, so
// the caller must hold one, and it does nothing for a word without a type.
void applyColorWord(KRColorSelectorController& selector, const ColorWord& w) {
    if (!w.type) return;
    selector.setColorTypeRecordUndo(*w.type, true);
    if (w.color) selector.setColorRecordUndo(*w.color, true);
}

}  // namespace

void KRStreamingCommunication::handleSetCommand(const KRStreamingEntry& entry) {
    const std::string& argument = entry.argument;
    // The first " to " splits the text, so a value may contain the words again but a key may not:
    // "Name to a to b" gives the key "Name" and the value "a to b".
    const size_t to = argument.find(" to ");
    if (to == std::string::npos)
        return recordError(entry, "error: Invalid format.  Needs to be \"set KEY to VALUE\"");
    const std::string key = argument.substr(0, to), value = argument.substr(to + 4);
    const KRStreamingFocusController f = getFocusController();
    if (!f.exists()) return recordError(entry, "error: No focus set yet");
    KRInputController* setting = f.setting(key);
    if (!setting) {
        // Variables are a fallback: the settings of the focus are searched first, and the
        // variable's own keys count if neither a command nor something inside one is in focus.
        if (f.variable && !f.inside && !f.command) return setVariableKey(entry, *f.variable, key, value);
        return recordError(entry, "error: Could not find the property " + key);
    }
    setSetting(entry, *setting, value);
}

void KRStreamingCommunication::setVariableKey(const KRStreamingEntry& entry, KRVariable& variable,
                                              const std::string& key, const std::string& value) {
    auto* slider = dynamic_cast<KRParameterSlider*>(&variable);
    auto* number = dynamic_cast<KRParameterValue*>(&variable);
    // Sliders and number values accept "Name" and "Value", and sliders also "Range". Other kinds
    // of variable are refused even for "Name". The check comes before the stream is opened, so a
    // refused key leaves no undo stream behind.
    if ((!slider && !number) || (key != "Name" && key != "Value" && (key != "Range" || !slider)))
        return recordError(entry, "error: Could not find the property " + key);
    Stream stream(currentFile());
    if (key == "Name") {
        variable.setNameField(value);
        return record(entry, "Changed the name", false);
    }
    if (key == "Range") {
        slider->setRangeStringRecordUndo(value, true);
        return record(entry, "Set the range", false);
    }
    // If it is not a slider, number cannot be null here, because the check above let one of the
    // two through.
    if (slider) slider->setValueStringRecordUndo(value, true);
    else number->setValueStringRecordUndo(value, true);
    record(entry, "Set the value", false);
}

// Finds the kind of the setting by trying one cast after another; the first match handles the
// value and returns. Most kinds compare with the current value first, so that setting the same
// value again opens no undo stream. A new kind needs its test before the final error, and ahead of
// any base class that is also tested.
void KRStreamingCommunication::setSetting(const KRStreamingEntry& entry, KRInputController& s,
                                          const std::string& value) {
    // A text setting changed the way each kind is: (read for "same", write, result).
    auto text = [&](const std::string& current, auto write, const char* changed, const char* same = "No change") {
        // The comparison is on the exact text, so "1.0" over "1" counts as a change even where
        // both mean the same number.
        if (value == current) return record(entry, same, false);
        Stream stream(currentFile());
        write();
        record(entry, changed, false);
    };
    if (as<KRColumnSelectorController>(s)) return setColumnSelector(entry, s, value);
    if (auto* b = as<KRButtonInputController>(s)) {
        // Any value other than "true", in whatever case, switches the box off; "yes" and "1" do
        // too.
        const bool on = platform::asciiEqualIgnoringCase(value, "true");
        if (on == b->selected()) return record(entry, "Check box did not need to be changed", false);
        Stream stream(currentFile());
        b->setSelectionRecordUndo(on, true);
        return record(entry, "Changed the check box", false);
    }
    if (as<KRAxisSelectorController>(s)) return setAxisSelector(entry, s, value);
    if (auto* p = as<KRPointInputController>(s))
        return text(p->currentString(), [&] { p->setPointStringRecordUndo(value, true); }, "Set point string",
                    "No change for point");
    if (auto* l = as<KRNumberListInputController>(s))
        return text(l->currentString(), [&] { l->setStringValueRecordUndo(value, true); }, "Changed the number list");
    if (auto* t = as<KRTokenInputController>(s))
        return text(t->xmlForm(), [&] { t->setXMLFormRecordUndo(value, true); }, "Changed the text field");
    if (auto* n = as<KRNumberInputController>(s))
        return text(n->currentString(), [&] { n->setNumberStringRecordUndo(value, true); }, "Changed the number");
    if (auto* r = as<KRRotationInputController>(s)) {
        const double angle = KRLeadingDouble(value);
        // The angles are compared as numbers, so "90" and "90.0" are the same here, unlike in the
        // text settings.
        if (angle == r->currentAngle()) return record(entry, "No change", false);
        Stream stream(currentFile());
        r->setAngleRecordUndo(angle, false);
        return record(entry, "Changed the angle", false);
    }
    if (auto* t = as<KRTextInputController>(s))
        return text(t->stringValue(), [&] { t->setStringValueRecordUndo(value, true); }, "Changed the text");
    if (auto* r = as<KRRangeInputController>(s))
        return text(r->currentString(), [&] { r->setRangeStringRecordUndo(value, true); }, "Changed the range");
    if (auto* f = as<KRFunctionInputController>(s))
        return text(f->stringInField(), [&] { f->setStringValueRecordUndo(value, true); }, "Changed the function");
    // Menus and segmented controls are both set by tag and share this branch. One of the two
    // pointers below is null, and menu is tested before each use.
    if (as<KRMenuInputController>(s) || as<KRSegmentedInputController>(s)) {
        auto* menu = as<KRMenuInputController>(s);
        auto* segments = as<KRSegmentedInputController>(s);
        const int32_t tag = KRLeadingInteger(value);
        // A tag of 0 is refused, so an entry carrying that tag cannot be chosen through "set".
        if (tag == 0) return record(entry, "error: Invalid tag", false);
        const int32_t current = menu ? menu->whichTagSelected() : segments->whichTagSelected();
        if (tag == current) return record(entry, "No change", false);
        Stream stream(currentFile());
        if (menu) menu->setTagRecordUndo(tag, true);
        else segments->setTagRecordUndo(tag, true);
        return record(entry, "Changed the tag", false);
    }
    if (as<KRLineStyleInputController>(s)) {
        setLineStyle(entry, s, value);
        return;
    }
    if (auto* c = as<KRColorSelectorController>(s)) {
        // The word is read before the stream is opened, so an invalid colour changes nothing.
        // Colours are not compared with the current one: a valid word is written even if it is
        // already set.
        const ColorWord w = readColorWord(value);
        if (w.error) return recordError(entry, w.result);
        Stream stream(currentFile());
        applyColorWord(*c, w);
        return record(entry, w.result, false);
    }
    if (auto* d = as<KRDynamicMenuInputController>(s)) {
        if (value == d->selectedEntry()) return record(entry, "no change", false);
        Stream stream(currentFile());
        d->setWhichEntryIsSelectedForUndo(value);
        return record(entry, "changed the selection", false);
    }
    if (as<KRDrawingCommandSelector>(s)) return setCommandSelector(entry, s, value);
    recordError(entry, "error: The type " + s.className() + " is not supported yet");
}

void KRStreamingCommunication::setColumnSelector(const KRStreamingEntry& entry, KRInputController& s,
                                                 const std::string& value) {
    // The cast is dereferenced without a test because setSetting has already checked the kind. The
    // same holds for the other helpers below that take a KRInputController; do not call them with
    // an unchecked setting.
    auto& selector = *as<KRColumnSelectorController>(s);
    // "nothing" is reserved for clearing the choice, so a column of that name cannot be selected
    // this way.
    if (value == "nothing") {
        if (!selector.somethingSelected()) return record(entry, "Nothing was selected anyway (no effect)", false);
        Stream stream(currentFile());
        selector.setSelectedColumn(nullptr);
        return record(entry, "Now nothing is selected", false);
    }
    AmbrelDocument* document = currentFile();
    // Without a document the column is null as well, and the user gets the same message as for an
    // unknown name.
    AmbrelColumn* column = document ? columnWithNameInTable(value, document->dataTable()) : nullptr;
    if (!column) return recordError(entry, "error: Could not find a column with the name " + value);
    if (selector.selectedColumn() == column) return record(entry, "Was already selected", false);
    Stream stream(document);
    selector.setSelectedColumn(column);
    record(entry, "Selected the column", false);
}

void KRStreamingCommunication::setAxisSelector(const KRStreamingEntry& entry, KRInputController& s,
                                               const std::string& value) {
    auto& axis = *as<KRAxisSelectorController>(s);
    const size_t comma = value.find(',');
    if (comma == std::string::npos) return recordError(entry, "error: Should have two components");
    const int32_t x = KRLeadingInteger(value.substr(0, comma)), y = KRLeadingInteger(value.substr(comma + 1));
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(currentGraph());
    // Without a graph both counts are 0, and the tests below then let through "1,1" alone.
    const int64_t xAxes = graph ? graph->numberOfXAxisControllers() : 0;
    const int64_t yAxes = graph ? graph->numberOfYAxisControllers() : 0;
    // The text counts from 1 and the selector from 0. x - 1 may equal the count, so a count of 2
    // admits x from 1 to 3; "2,1" is stored as 1 and 0.
    if (x < 1 || x - 1 > xAxes) return recordError(entry, "error: x component out of bounds");
    if (y < 1 || y - 1 > yAxes) return recordError(entry, "error: y component out of bounds");
    if (axis.selectedX() == x - 1 && axis.selectedY() == y - 1) return record(entry, "No change", false);
    Stream stream(currentFile());
    axis.setSelectedXSelectedYRecordUndo(x - 1, y - 1, true);
    record(entry, "Changed the axis", false);
}

// Takes "integer;color;width" and changes the parts one by one. Returns false if a semicolon is
// missing, and true otherwise, even if nothing changed or the colour could not be read.
bool KRStreamingCommunication::setLineStyle(const KRStreamingEntry& entry, KRInputController& s,
                                            const std::string& value) {
    auto& line = *as<KRLineStyleInputController>(s);
    if (value == KRStreamingLineStyleText(s)) {
        record(entry, "No change", false);
        return true;
    }
    const size_t first = value.find(';');
    // If there is no first semicolon the search is skipped, because first + 1 would wrap around to
    // 0 and start again at the beginning. One test of second then covers both missing semicolons.
    const size_t second = first == std::string::npos ? first : value.find(';', first + 1);
    if (second == std::string::npos) {
        record(entry, "error: Needs to have the format integer;color;width", false);
        return false;
    }
    // "3;pen;1.5" has its semicolons at 1 and 5, so the colour starts at 2 with length 3. Any
    // further semicolon stays in the width.
    const std::string style = value.substr(0, first), color = value.substr(first + 1, second - first - 1),
                      width = value.substr(second + 1);
    // One stream spans all three parts, so they belong to the same undo stream. A line style may
    // lack any of the three controllers; the others are still set.
    Stream stream(currentFile());
    if (KRMenuInputController* type = line.lineTypeController()) {
        const int32_t tag = KRLeadingInteger(style);
        if (tag != type->whichTagSelected()) type->setTagRecordUndo(tag, true);
    }
    if (KRColorSelectorController* selector = line.lineColorController()) {
        const ColorWord w = readColorWord(color);
        // A number outside 1 to 6 is passed over without a message, while an unreadable word is
        // recorded as an error. In both cases the colour stays as it is and the width is still
        // handled.
        if (w.error && !w.outOfRange) recordError(entry, "error: Invalid color string (second component)");
        if (!w.error) applyColorWord(*selector, w);
    }
    if (KRNumberInputController* lineWidth = line.lineWidthController())
        if (width != lineWidth->currentString()) lineWidth->setNumberStringRecordUndo(width, true);
    record(entry, "Changed the line style", false);
    return true;
}

// Accepts "nothing", a command number, or "graph,command" if the selector allows commands of all
// graphs. Numbers count from 1. All checks are done before the stream is opened, so a refused
// value changes nothing.
void KRStreamingCommunication::setCommandSelector(const KRStreamingEntry& entry, KRInputController& s,
                                                  const std::string& value) {
    auto& selector = *as<KRDrawingCommandSelector>(s);
    if (value == "nothing") {
        if (!selector.selectedCommand()) return record(entry, "no change", false);
        Stream stream(currentFile());
        selector.selectThisCommand(nullptr);
        return record(entry, "changed the selection", false);
    }
    // Checks the first number of either form, which is the command in the short one and the graph
    // in the long one.
    if (KRLeadingInteger(value) < 1) return recordError(entry, "error: index needs to be >=1");
    KRGraphLink* graph = nullptr;
    int32_t c = KRLeadingInteger(value);
    if (selector.allowAllCommands()) {
        const size_t comma = value.find(',');
        if (comma == std::string::npos)
            return recordError(entry, "error: Need to have two components (graph #,command #).");
        const int32_t g = KRLeadingInteger(value);
        c = KRLeadingInteger(value.substr(comma + 1));
        AmbrelDocument* document = currentFile();
        if (!document || g < 1 || g > document->numberOfGraphs())
            return recordError(entry, "error: graph index (first index) out of bounds.");
        // The document's list can hold entries that are not graphs. For those the cast gives null,
        // and the message is the one about the command index.
        auto* listed = dynamic_cast<KRGraphEntry*>(document->graphNumber(g - 1));
        graph = listed ? listed->drawing() : nullptr;
        if (!graph || c < 1 || c > graph->numberOfCommandsInList())
            return recordError(entry, "error: command index (second index) out of bounds.");
    } else {
        graph = selector.insideDrawing();
        // No test for c < 1 is needed, as the check on the first number above has already ruled it
        // out.
        if (!graph || c > graph->numberOfCommandsInList()) return recordError(entry, "error: index out of bounds");
    }
    // "2,3" thus means graph number 1 and command link 2, counted from 0.
    KRCommandLink* candidate = graph->commandLinkAtIndex(c - 1);
    // Being in range is not enough: the selector has the last word on which commands it accepts.
    if (!candidate || !selector.allowCommand(candidate)) return recordError(entry, "error: command can not be selected.");
    if (selector.selectedCommand() == candidate) return record(entry, "no change", false);
    Stream stream(currentFile());
    selector.selectThisCommand(candidate);
    record(entry, "changed the selection", false);
}
