/*
 * Gives access by line index to the color scheme held in a variable, with failures reported
 * through an error channel. Each call looks the scheme up again through colorScheme(), so nothing
 * is cached here and a variable of another kind reads as having no scheme. An index is a position
 * in the list that allLines() returns at that moment, so adding, moving or removing a line can
 * change what an index means. The getters and setters for one entry share line() for the bounds
 * check, while the append, move and remove calls check their own arguments.
 */
#include "app/MBSources/Variables/MBColorScheme.h"

#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "app/MBSources/Actions/MBErrorChannel.h"
#include "app/Variables/Schemes/KRColorScheme.h"
#include "app/Variables/Schemes/KRColorSchemeSingleLine.h"

// The dynamic cast gives null both for a missing variable and for one that is not a color scheme,
// so callers test the result before using it.
std::shared_ptr<KRColorScheme> MBColorScheme::colorScheme() const {
    return std::dynamic_pointer_cast<KRColorScheme>(variable());
}

std::string MBColorScheme::name() const {
    auto s = colorScheme();
    return s ? s->nameOfVariable() : std::string();
}

// A missing text is stored as an empty name, not ignored.
void MBColorScheme::setName(const std::optional<std::string>& text) {
    if (auto s = colorScheme()) s->setNameField(text.value_or(std::string()));
}

bool MBColorScheme::hasConnectedUI() const {
    auto s = colorScheme();
    return s && s->hasConnectedUI();
}

int32_t MBColorScheme::numberOfLines() const {
    auto s = colorScheme();
    return s ? int32_t(s->allLines().size()) : 0;
}

// Shared lookup behind the calls for one entry. Without a scheme the list is empty, so any index
// takes the same out of bounds path. The operation text starts the error message, which lets the
// reader tell which call failed. Callers must handle the null result.
std::shared_ptr<KRColorSchemeSingleLine> MBColorScheme::line(int32_t index, const char* operation) const {
    auto s = colorScheme();
    const auto lines = s ? s->allLines() : KRColorScheme::Lines();
    if (index < 0 || size_t(index) >= lines.size()) {
        MBErrorChannel::errorMessage(std::string(operation) + " index out of bounds");
        return nullptr;
    }
    return lines[size_t(index)];
}

// The 0 returned for a bad index cannot be confused with a type that the append call accepts,
// since those run from 1 to 6.
int32_t MBColorScheme::matchTypeForEntry(int32_t index) const {
    auto l = line(index, "matchTypeForEntry:");
    return l ? l->type().whichTagSelected() : 0;
}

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

void MBColorScheme::setMatchTypeForEntry(int32_t tag, int32_t index) {
    if (auto l = line(index, "setMatchType:forEntry:")) l->type().setTagRecordUndo(tag, true);
}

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

// Arguments are checked before anything is added, so a rejected call leaves no half-filled line
// behind. The field writes pass false for the undo flag, where the setters for a single entry pass
// true.
void MBColorScheme::appendLineWithTypeValueColorTitle(int32_t tag, const std::optional<std::string>& value,
                                                      const std::optional<VQColor>& color,
                                                      const std::optional<std::string>& title) {
    const char* op = "appendLineWithType:value:color:title:";
    if (tag < 1 || tag > 6) return MBErrorChannel::errorMessage(std::string(op) + " Invalid type");
    if (!value || !color || !title) return MBErrorChannel::errorMessage(std::string(op) + " Invalid argument");
    auto scheme = colorScheme();
    if (!scheme) return;
    const auto lines = scheme->allLines();
    // Calling back() on an empty vector is undefined, so an empty scheme passes null as the line
    // to add after.
    auto added = scheme->addLineAfter(lines.empty() ? nullptr : lines.back().get());
    if (!added) return;
    added->type().setTagRecordUndo(tag, false);
    // The type decides which input receives the value text: 1 fills the number value, 2 to 5 the
    // range and 6 the match string. With type 3 and value "1-5", for example, the text goes to the
    // range.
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
    if (!valid(from) || !valid(to)) return MBErrorChannel::errorMessage("moveLineFrom:to: Index out of range");
    if (from == to) return;
    // Both positions are turned into the scheme's own numbering through indexOfLine before the
    // move, because moveLineFrom is not given positions from allLines().
    scheme->moveLineFrom(int32_t(scheme->indexOfLine(lines[size_t(from)].get())),
                         int32_t(scheme->indexOfLine(lines[size_t(to)].get())));
}

void MBColorScheme::removeLine(int32_t index) {
    auto scheme = colorScheme();
    if (!scheme) return;
    const auto lines = scheme->allLines();
    if (index < 0 || size_t(index) >= lines.size()) return MBErrorChannel::errorMessage("removeLine: Index out of range");
    // The local list still holds a shared pointer to the line, so the object outlives the removal
    // until this method returns.
    scheme->removeLine(lines[size_t(index)]);
}
