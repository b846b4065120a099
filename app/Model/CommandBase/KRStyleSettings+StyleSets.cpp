// The style sets of a style sheet: one active, the others snapshots.
#include <algorithm>
#include <charconv>

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<KRStyleSettingsSingleLine> KRStyleSettings::newLine() {
    return KRStyleSettingsSingleLine::createNewFor(this);
}

// The qualified call goes past this class's own propertyList, so a snapshot holds the settings but
// not "Styles" or "Which Style Set".
platform::PropertyList KRStyleSettings::propertyListForSelectedStyle() { return DataDrawingCommand::propertyList(platform::PropertyList()); }

// Reports a wholesale change of the live settings: first the inputs one by one, then the sheet
// itself.
void KRStyleSettings::announceStyleChange(bool withNumberedColours) {
    std::vector<KRDependencyBase*> changed{lineWidth_.get(), lineColor_.get(), pointColor_.get(), markerSize_.get()};
    for (const auto& f : fonts_) changed.push_back(f.get());
    if (withNumberedColours)
        for (const auto& c : colors_) changed.push_back(c.get());
    for (KRDependencyBase* node : changed) node->thisControllerChanged();
    thisControllerChanged();
    entryChanged(this);
}

// Makes another set the active one. The live settings are stored in the set being left, then
// overwritten with the snapshot of the chosen one. A line the sheet does not hold is ignored.
void KRStyleSettings::selectStyleLine(KRStyleSettingsSingleLine* line) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [line](const auto& l) { return l.get() == line; });
    if (it == lines_.end() || whichIsSelected_ < 0 || whichIsSelected_ >= static_cast<int64_t>(lines_.size())) return;
    KRStyleSettingsSingleLine* active = lines_[static_cast<size_t>(whichIsSelected_)].get();
    // Taken before anything is loaded, since both the outgoing line and the undo step need the
    // values as they are now.
    platform::PropertyList snapshot = propertyListForSelectedStyle();
    if (active != line) {
        active->setPropertiesToSave(snapshot);
        active->setRadioSelection(false);
    }
    platform::PropertyList argument = platform::PropertyList::dictionary();
    argument.set("Dictionary", snapshot);
    argument.set("Which", platform::PropertyList::integer(whichIsSelected_));
    recordUndoFor(*this, "selectionUndo:", argument);
    // The override in this class would end in readStyleSets, which puts the active index back to 0
    // when the list has no "Which Style Set".
    DataDrawingCommand::fillFromPropertyListDataFile(line->propertiesToSave(), nullptr);
    whichIsSelected_ = it - lines_.begin();
    line->setRadioSelection(true);
    // The active set's values are the live settings, so its own snapshot is emptied.
    line->setPropertiesToSave(platform::PropertyList::dictionary());
    announceStyleChange(true);
}

// Serves as both undo and redo: it records the present state under its own operation name before
// it restores the given one. An argument without both keys, or with an index outside the list,
// changes nothing.
void KRStyleSettings::selectionUndo(const platform::PropertyList& argument) {
    const platform::PropertyList* dictionary = argument.get("Dictionary");
    const platform::PropertyList* which = argument.get("Which");
    if (!dictionary || !which) return;
    const int64_t w = which->asInteger();
    if (w < 0 || w >= static_cast<int64_t>(lines_.size())) return;
    platform::PropertyList snapshot = propertyListForSelectedStyle();
    platform::PropertyList redo = platform::PropertyList::dictionary();
    redo.set("Dictionary", snapshot);
    redo.set("Which", platform::PropertyList::integer(whichIsSelected_));
    if (whichIsSelected_ >= 0 && whichIsSelected_ < static_cast<int64_t>(lines_.size())) {
        lines_[static_cast<size_t>(whichIsSelected_)]->setPropertiesToSave(snapshot);
        lines_[static_cast<size_t>(whichIsSelected_)]->setRadioSelection(false);
    }
    recordUndoFor(*this, "selectionUndo:", redo);
    DataDrawingCommand::fillFromPropertyListDataFile(*dictionary, nullptr);
    whichIsSelected_ = w;
    lines_[static_cast<size_t>(w)]->setRadioSelection(true);
    lines_[static_cast<size_t>(w)]->setPropertiesToSave(platform::PropertyList::dictionary());
    announceStyleChange(false);
}

void KRStyleSettings::insertLine(const std::shared_ptr<KRStyleSettingsSingleLine>& line, int64_t index) {
    index = std::clamp<int64_t>(index, 0, static_cast<int64_t>(lines_.size()));
    lines_.insert(lines_.begin() + index, line);
    // Keeps the index on the same active set. With set 1 active, an insertion at 0 or 1 moves it
    // to 2, while one at 2 leaves it at 1.
    if (index <= whichIsSelected_ && lines_.size() > 1 && !line->isSelected()) ++whichIsSelected_;
    styleLinesChanged();
}

// The index must be in range, as it is not checked here. The raw pointer leaves selectedLines_
// before the list gives up its share of the line.
void KRStyleSettings::eraseLine(int64_t index) {
    std::erase(selectedLines_, lines_[static_cast<size_t>(index)].get());
    lines_[static_cast<size_t>(index)]->clearView();
    lines_.erase(lines_.begin() + index);
    // The radio flags, not arithmetic, give the new active index: with set 2 active, erasing set 0
    // makes it 1.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i]->isSelected()) whichIsSelected_ = static_cast<int64_t>(i);
    styleLinesChanged();
}

// Rows that are not in lines_ or are already selected are passed over, so selectedLines_ holds no
// duplicates and no foreign pointers.
void KRStyleSettings::selectStyleLineRows(const std::vector<const KRStyleSettingsSingleLine*>& rows, bool extend) {
    if (!extend) selectedLines_.clear();
    for (const KRStyleSettingsSingleLine* row : rows) {
        const bool held = std::any_of(lines_.begin(), lines_.end(), [row](const auto& l) { return l.get() == row; });
        if (held && std::find(selectedLines_.begin(), selectedLines_.end(), row) == selectedLines_.end())
            selectedLines_.push_back(row);
    }
    if (!selectedLines_.empty()) selection_.selectionStarted();
}

// Puts a new set below the given one, or at the end if that one is not in the list, and makes it
// active. A read-only document is left as it is.
void KRStyleSettings::addLineAfter(KRStyleSettingsSingleLine* after) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    auto it = std::find_if(lines_.begin(), lines_.end(), [after](const auto& l) { return l.get() == after; });
    const int64_t index = it == lines_.end() ? static_cast<int64_t>(lines_.size()) : (it - lines_.begin()) + 1;
    startingAnUndoStream();
    auto line = newLine();
    insertLine(line, index);
    if (undoManager()) {
        std::weak_ptr<KRDependencyBase> self = weak_from_this();
        KRStyleSettingsSingleLine* raw = line.get();
        // Registered ahead of makeThisSelected, so on undo any step recorded by the selection runs
        // first. The erase happens only if the line is no longer active. The raw pointer is used
        // only once it has matched a line in the list.
        undoManager()->registerUndo([self, raw] {
            auto style = std::dynamic_pointer_cast<KRStyleSettings>(self.lock());
            if (!style) return;
            for (size_t i = 0; i < style->lines_.size(); ++i)
                if (style->lines_[i].get() == raw && !raw->isSelected()) style->eraseLine(static_cast<int64_t>(i));
        });
    }
    line->makeThisSelected();
    endingAnUndoStream();
}

// The last set and the active set cannot be removed; such a request, like one for an unknown line,
// ends in a beep. Thus a sheet keeps at least one set.
void KRStyleSettings::removeLine(KRStyleSettingsSingleLine* line) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [line](const auto& l) { return l.get() == line; });
    if (it == lines_.end() || lines_.size() <= 1 || line->isSelected()) {
        VQMessageCenter::addMessage(std::nullopt);
        platform::Application::beep();
        return;
    }
    startingAnUndoStream();
    // This copy is passed on to the undo step, which keeps the line alive after the list has
    // dropped it.
    auto keep = *it;
    const int64_t index = it - lines_.begin();
    keep->setDocument(nullptr);
    eraseLine(index);
    if (undoManager()) {
        std::weak_ptr<KRDependencyBase> self = weak_from_this();
        undoManager()->registerUndo([self, keep, index] {
            auto style = std::dynamic_pointer_cast<KRStyleSettings>(self.lock());
            if (!style) return;
            // The removal cut the line off from its document, so that and the supplier links are
            // restored before it goes back in the list.
            keep->setDocument(style->document());
            keep->connectAsSupplier(keep->text());
            style->connectAsSupplier(keep.get());
            style->insertLine(keep, index);
        });
    }
    entryChanged(this);
    endingAnUndoStream();
}

// A set's text is keyed by its position counted from 1, so the key changes when sets are inserted
// or removed above it. targetForKey does the reverse.
std::optional<std::string> KRStyleSettings::findKeyFor(const KRDependencyBase& object) {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i]->text() == &object) return std::to_string(i + 1);
    return DataDrawingCommand::findKeyFor(object);
}

KRDependencyBase* KRStyleSettings::targetForKey(const std::string& key) {
    if (KRDependencyBase* found = DataDrawingCommand::targetForKey(key)) return found;
    int64_t n = 0;
    // The whole key must be a number: "2" finds the second set's text, while "2a" and an empty key
    // give null.
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (error != std::errc() || end != key.data() + key.size()) return nullptr;
    if (n < 1 || n > static_cast<int64_t>(lines_.size())) return nullptr;
    return lines_[static_cast<size_t>(n - 1)]->text();
}
