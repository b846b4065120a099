#pragma once
// A setting's line brought into a row as a user brings it: the settings
// that govern the area or page holding it (the kind's layout, KRPanelLayout.h)
// given values that show it, the lines laid out again.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "platform/RunLoop/RunLoop.h"

namespace panel_layout_support {

// What a governor must read: one of `values`, or (unless) none of them.
struct Need {
    std::string governor;
    std::vector<std::string> values;
    bool unless = false;
};

inline bool findPath(const std::vector<KRPanelEntry>& entries, const std::string& setting, std::vector<Need>& path) {
    for (const KRPanelEntry& entry : entries) {
        if (entry.kind == KRPanelEntry::Kind::kSetting && entry.name == setting) return true;
        if (entry.kind == KRPanelEntry::Kind::kArea || entry.kind == KRPanelEntry::Kind::kSection) {
            if (entry.kind == KRPanelEntry::Kind::kArea) path.push_back({entry.name, entry.values, entry.unless});
            else path.push_back({entry.name, {KRPanelLayout::kSectionOpen}, false});
            if (findPath(entry.entries, setting, path)) return true;
            path.pop_back();
        }
        for (const KRPanelPage& page : entry.pages) {
            Need need{entry.name, page.values, false};
            // The page for every other value: none of the other pages' values.
            if (page.values.empty()) {
                need.unless = true;
                for (const KRPanelPage& other : entry.pages) need.values.insert(need.values.end(), other.values.begin(), other.values.end());
            }
            path.push_back(need);
            if (findPath(page.entries, setting, path)) return true;
            path.pop_back();
        }
    }
    return false;
}

inline bool wanted(const Need& need, const std::vector<std::string>& values) {
    const bool met = std::any_of(values.begin(), values.end(), [&](const std::string& v) {
        return std::find(need.values.begin(), need.values.end(), v) != need.values.end();
    });
    return met != need.unless;
}

// A governor the kind works out: the settings it reads tried in turn (each
// menu's items, a fill's kinds, a switch's other state, each column of the
// table) until it reads what the need wants.
inline void meetDerived(DataDrawingCommand& command, const Need& need, const KRPanelLayout::Derived& derived) {
    auto met = [&] { return wanted(need, command.governingValues(need.governor)); };
    for (const std::string& name : derived.dependsOn) {
        KRInputController* input = command.objectWithName(name);
        auto* menu = dynamic_cast<KRMenuInputController*>(input);
        if (auto* fill = dynamic_cast<KRFillStyleInputController*>(input)) menu = &fill->fillStyle();
        if (menu) {
            for (const KRMenuEntry& entry : *menu->currentMenuDescription())
                if (entry.title) {
                    menu->setTagRecordUndo(entry.tag, true);
                    if (met()) return;
                }
        } else if (auto* button = dynamic_cast<KRButtonInputController*>(input)) {
            button->setSelectionRecordUndo(!button->selected(), true);
            if (met()) return;
        } else if (auto* column = dynamic_cast<KRColumnSelectorController*>(input)) {
            KRDataTableLink* table = command.document() ? command.document()->table() : nullptr;
            for (int64_t c = 0; table && c < table->numberOfColumns(); ++c) {
                column->setSelectedColumn(table->columnNumber(c));
                if (met()) return;
            }
        }
    }
}

// Gives the governor a value that meets the need.
inline void meet(DataDrawingCommand& command, const Need& need) {
    if (wanted(need, command.governingValues(need.governor))) return;
    // A section: opened as its triangle opens it.
    if (command.panelLayout()->sectionOf(need.governor)) return command.setPanelSectionOpen(need.governor, true);
    if (const KRPanelLayout::Derived* derived = command.panelLayout()->derived(need.governor))
        return meetDerived(command, need, *derived);
    KRInputController* input = command.objectWithName(need.governor);
    if (auto* button = dynamic_cast<KRButtonInputController*>(input)) {
        button->setSelectionRecordUndo(!button->selected(), true);
    } else if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) {
        for (const KRMenuEntry& entry : *menu->currentMenuDescription())
            if (entry.title && wanted(need, {std::to_string(entry.tag), *entry.title})) {
                menu->setTagRecordUndo(entry.tag, true);
                return;
            }
    } else if (auto* segments = dynamic_cast<KRSegmentedInputController*>(input)) {
        for (const auto& [title, tag] : segments->segments())
            if (wanted(need, {std::to_string(tag)})) {
                segments->setTagRecordUndo(tag, true);
                return;
            }
    }
}

// The setting's line shown in the command's row, when its layout holds it
// in areas or pages; nothing for a setting every value shows.
inline void revealLine(DataDrawingCommand& command, const std::string& setting) {
    const KRPanelLayout* layout = command.panelLayout();
    if (!layout) return;
    std::vector<Need> path;
    for (const KRPanelGroupLayout& group : layout->groups())
        if (findPath(group.entries, setting, path)) break;
    for (const Need& need : path) meet(command, need);
    platform::RunLoop::main().drain();
}

}  // namespace panel_layout_support
