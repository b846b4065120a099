/*
 * Gives a host access by zero-based index to the lines of a colour scheme: reading, editing,
 * adding, moving, removing and binding controls. The scheme is looked up again from the variable
 * on each call, so nothing is cached here. Calls on a single entry go through line(), which
 * reports a bad index under the caller's own operation name. A line's match type, a tag from 1 to
 * 6, decides whether its number, range or match text counts, and both appending and the
 * description follow that split.
 */
#include "app/Services/MBSources/Variables/MBColorScheme.h"

#include <charconv>

#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"

// Null when there is no variable or it is not a colour scheme, so callers test the result before
// using it.
std::shared_ptr<KRColorScheme> MBColorScheme::colorScheme() const {
    return std::dynamic_pointer_cast<KRColorScheme>(variable());
}

std::string MBColorScheme::name() const {
    auto s = colorScheme();
    return s ? s->nameOfVariable() : std::string();
}

// No text is stored as an empty name; it does not leave the old name in place.
void MBColorScheme::setName(const std::optional<std::string>& text) {
    if (auto s = colorScheme()) s->setNameField(text.value_or(std::string()));
}

// True as soon as the scheme itself or a single one of its lines has a control bound.
bool MBColorScheme::hasConnectedUI() const {
    auto s = colorScheme();
    if (!s) return false;
    if (s->hasConnectedUI()) return true;
    for (const auto& l : s->allLines())
        if (l->hasConnectedUI()) return true;
    return false;
}

int32_t MBColorScheme::numberOfLines() const {
    auto s = colorScheme();
    return s ? int32_t(s->allLines().size()) : 0;
}

// Without a scheme the list is empty, so any index is reported as out of bounds. With three lines,
// 0 to 2 pass and 3 is reported. Callers get null after the report and need not report again.
std::shared_ptr<KRColorSchemeSingleLine> MBColorScheme::line(int32_t index, const char* operation) const {
    auto s = colorScheme();
    const auto lines = s ? s->allLines() : KRColorScheme::Lines();
    if (index < 0 || size_t(index) >= lines.size()) {
        MBErrorChannel::errorMessage(std::string(operation) + " index out of bounds");
        return nullptr;
    }
    return lines[size_t(index)];
}

// A result of 0 means there was no such line; it lies outside the tags 1 to 6 that appending
// accepts.
int32_t MBColorScheme::matchTypeForEntry(int32_t index) const {
    auto l = line(index, "matchTypeForEntry:");
    return l ? l->type().whichTagSelected() : 0;
}

// No value means no such line, while an empty string means the line exists and its field is empty.
// The field is read whatever the line's match type, so the text may be one the line does not
// currently use.
std::optional<std::string> MBColorScheme::valueStringForEntry(int32_t index) const {
    auto l = line(index, "valueStringForEntry:");
    return l ? std::optional<std::string>(l->value().currentString()) : std::nullopt;
}

std::optional<std::string> MBColorScheme::rangeStringForEntry(int32_t index) const {
    auto l = line(index, "rangeStringForEntry:");
    return l ? std::optional<std::string>(l->range().currentString()) : std::nullopt;
}

std::optional<std::string> MBColorScheme::matchStringForEntry(int32_t index) const {
    auto l = line(index, "matchStringForEntry:");
    return l ? std::optional<std::string>(l->match().stringValue()) : std::nullopt;
}

std::optional<VQColor> MBColorScheme::colorForEntry(int32_t index) const {
    auto l = line(index, "colorForEntry:");
    return l ? std::optional<VQColor>(l->colorValue()) : std::nullopt;
}

std::optional<std::string> MBColorScheme::titleStringForEntry(int32_t index) const {
    auto l = line(index, "titleStringForEntry:");
    return l ? std::optional<std::string>(l->titleValue()) : std::nullopt;
}

// The new content comes first and the index second. Here both are int32_t, so swapped arguments
// would compile without complaint.
void MBColorScheme::setMatchTypeForEntry(int32_t tag, int32_t index) {
    if (auto l = line(index, "setMatchType:forEntry:")) l->type().setTagRecordUndo(tag, true);
}

// Writes the number field only and leaves the match type alone. On a line of type 3 the
// description goes on showing the range, not this value.
void MBColorScheme::setValueStringForEntry(const std::string& text, int32_t index) {
    if (auto l = line(index, "setValueString:forEntry:")) l->value().setNumberStringRecordUndo(text, true);
}

void MBColorScheme::setRangeStringForEntry(const std::string& text, int32_t index) {
    if (auto l = line(index, "setRangeString:forEntry:")) l->range().setRangeStringRecordUndo(text, true);
}

void MBColorScheme::setMatchStringForEntry(const std::string& text, int32_t index) {
    if (auto l = line(index, "setMatchString:forEntry:")) l->match().setStringValueRecordUndo(text, true);
}

void MBColorScheme::setColorForEntry(const VQColor& color, int32_t index) {
    if (auto l = line(index, "setColor:forEntry:")) l->setColorRecordUndo(color, true);
}

void MBColorScheme::setTitleStringForEntry(const std::string& text, int32_t index) {
    if (auto l = line(index, "setTitleString:forEntry:")) l->setTitleRecordUndo(text, true);
}

// Appends a complete line. All arguments are checked before the scheme is touched, so a refused
// call adds nothing. The value must be present but may be an empty string.
void MBColorScheme::appendLineWithTypeValueColorTitle(int32_t tag, const std::optional<std::string>& value,
                                                      const std::optional<VQColor>& color,
                                                      const std::optional<std::string>& title) {
    const char* op = "appendLineWithType:value:color:title:";
    if (tag < 1 || tag > 6) return MBErrorChannel::errorMessage(std::string(op) + " Invalid type");
    if (!value || !color || !title) return MBErrorChannel::errorMessage(std::string(op) + " Invalid argument");
    auto scheme = colorScheme();
    if (!scheme) return;
    const auto lines = scheme->allLines();
    // The new line goes after the last one; an empty scheme has none, so null is passed as the
    // predecessor.
    auto added = scheme->addLineAfter(lines.empty() ? nullptr : lines.back().get());
    if (!added) return;
    added->type().setTagRecordUndo(tag, false);
    // The single value string goes to the field its tag reads: 1 fills the number, 2 to 5 the
    // range, 6 the match text. With tag 4, for example, only the range is written. schemeLineText
    // makes the same choice, so the two must change together.
    if (tag == 1) {
        added->value().setNumberStringRecordUndo(*value, false);
    } else if (tag <= 5) {
        added->range().setRangeStringRecordUndo(*value, false);
    } else {
        added->match().setStringValueRecordUndo(*value, false);
    }
    added->setColorRecordUndo(*color, false);
    added->setTitleRecordUndo(*title, false);
}

void MBColorScheme::moveLineFromTo(int32_t from, int32_t to) {
    auto scheme = colorScheme();
    if (!scheme) return;
    const auto lines = scheme->allLines();
    const auto valid = [&](int32_t i) { return i >= 0 && size_t(i) < lines.size(); };
    // Both ends are checked before anything moves. A missing scheme has already returned without a
    // report, unlike in the calls that use line().
    if (!valid(from) || !valid(to)) return MBErrorChannel::errorMessage("moveLineFrom:to: Index out of range");
    // Comes after the range check, so moving 9 to 9 in a scheme of three lines is still reported,
    // while 1 to 1 quietly does nothing.
    if (from == to) return;
    // The host's indices count positions in allLines(). Each is turned into the line itself and
    // then into the scheme's own index for it, so the two numberings need not agree.
    scheme->moveLineFrom(int32_t(scheme->indexOfLine(lines[size_t(from)].get())),
                         int32_t(scheme->indexOfLine(lines[size_t(to)].get())));
}

void MBColorScheme::removeLine(int32_t index) {
    auto scheme = colorScheme();
    if (!scheme) return;
    const auto lines = scheme->allLines();
    if (index < 0 || size_t(index) >= lines.size()) return MBErrorChannel::errorMessage("removeLine: Index out of range");
    // The line is passed as an object, not as an index, and the local copy of the list keeps it
    // alive until this method returns.
    scheme->removeLine(lines[size_t(index)]);
}

// The index is checked before the control, so a bad index is reported even with a null control; a
// null control on a valid line is ignored silently. The other connect methods keep the same order.
void MBColorScheme::connectMatchTypeForEntry(const std::shared_ptr<platform::PopUpButton>& menu, int32_t index) {
    if (auto l = line(index, "connectMatchType:forEntry:"); l && menu) l->type().connectPopUpMenu(menu);
}

void MBColorScheme::connectValueFieldForEntry(const std::shared_ptr<platform::TextField>& field, int32_t index) {
    if (auto l = line(index, "connectValueField:forEntry:"); l && field) l->value().connectField(field);
}

void MBColorScheme::connectRangeFieldForEntry(const std::shared_ptr<platform::TextField>& field, int32_t index) {
    if (auto l = line(index, "connectRangeField:forEntry:"); l && field) l->range().connectField(field);
}

void MBColorScheme::connectMatchFieldForEntry(const std::shared_ptr<platform::TextField>& field, int32_t index) {
    if (auto l = line(index, "connectMatchField:forEntry:"); l && field) l->match().connectField(field);
}

void MBColorScheme::connectColorWellForEntry(const std::shared_ptr<KRColorWell>& well, int32_t index) {
    auto l = line(index, "connectColorWell:forEntry:");
    if (!l || !well) return;
    // The well is freed from its former target before it is bound to this line. This must follow
    // the null checks, because the well is dereferenced here.
    MBEntrySettings::releaseFromTarget(*well);
    l->connectColorWell(well);
}

void MBColorScheme::connectTitleFieldTokenButtonForEntry(const std::shared_ptr<platform::TokenField>& field,
                                                         const std::shared_ptr<KRAddTokenButton>& button,
                                                         int32_t index) {
    auto l = line(index, "connectTitleField:forEntry:");
    if (!l) return;
    // Field and button are independent: either may be null and the other is still connected. The
    // button is pointed at the same title controller that the field is bound to.
    if (field) l->title().connectField(field);
    if (button) button->setTokenController(&l->title());
}

namespace {

// The colour as its space and components read ("NSDeviceRGBColorSpace 1 0 0 1").
std::string colorText(const VQColor& color) {
    std::string text = color.spaceName();
    // Only a named colour adds its catalog and name, between the space name and the numbers.
    if (!color.colorName().empty()) text += " " + color.catalogName() + " " + color.colorName();
    // Locale-free digits: the description reads the same in every locale.
    auto append = [&text](double value) {
        // The shortest exact form of a double takes at most 24 characters, so 40 always suffice
        // and the error code of to_chars need not be read. 0.5 is written as "0.5" and 1.0 as "1".
        char number[40];
        text += ' ';
        text.append(number, std::to_chars(number, number + sizeof number, value).ptr);
    };
    for (double c : color.components()) append(c);
    append(color.alpha());
    return text;
}

const char* matchLabel(int32_t tag) {
    static const char* const labels[] = {"   Value : ", " a< v< b : ", " a<=v< b : ", " a< v<=b : ", " a<=v<=b : ",
                                         "   Match : "};
    // Tags start at 1 and the array at 0, so tag 2 reads labels[1], " a< v< b : ". The range test
    // keeps other tags, 0 included, from indexing outside the array. All labels, the fallback too,
    // are 11 characters wide to keep the columns in line.
    return tag >= 1 && tag <= 6 ? labels[tag - 1] : " Unknown : ";
}

std::string schemeLineText(KRColorSchemeSingleLine& line) {
    const int32_t tag = line.type().whichTagSelected();
    // Shows only the text the match type uses; an unknown tag shows an empty column.
    const std::string used = tag == 1                ? line.value().currentString()
                             : tag >= 2 && tag <= 5 ? line.range().currentString()
                             : tag == 6             ? line.match().stringValue()
                                                    : std::string();
    const bool bound = line.hasConnectedUI();
    // A bound line starts with a star and others with a space, so the columns after it do not
    // shift.
    std::string text = std::string(bound ? "*" : " ") + matchLabel(tag) + MBEntrySettings::padded(used, 10) + " : " +
                       MBEntrySettings::padded(colorText(line.colorValue()), 25) + " : " +
                       MBEntrySettings::padded(line.titleValue(), 19);
    if (bound) {
        // Gathered in a list first because any of the controls may be missing; the separator can
        // then go before each one but the first.
        std::vector<std::string> controls;
        if (const void* menu = line.type().popUpMenu().get())
            controls.push_back(MBEntrySettings::addressOf(menu, "menu = (0x"));
        const void* others[] = {line.value().field().get(), line.range().field().get(), line.match().field().get(),
                                line.colorWell().get(), line.title().field().get()};
        for (const void* control : others)
            if (control) controls.push_back(MBEntrySettings::addressOf(control, "color = (0x"));
        for (size_t i = 0; i < controls.size(); ++i) text += (i ? ", " : "") + controls[i];
    }
    return text + "\n";
}

}  // namespace

std::string MBColorScheme::description() const {
    std::string text = MBEntrySettings::addressOf(this, "<0x", "> MBColorScheme\n");
    auto scheme = colorScheme();
    const auto lines = scheme ? scheme->allLines() : KRColorScheme::Lines();
    // A missing scheme and a scheme without lines read the same: the heading, then "Empty" with no
    // line break after it.
    if (lines.empty()) return text + "Empty";
    for (const auto& l : lines) text += schemeLineText(*l);
    return text;
}
