// The settings area's lines under their groups' headings: one tab a group,
// each page holding its group's lines, so a kind's thirty or sixty settings
// are a few tabs of a handful of lines, found under the same names for every
// kind. A kind with a layout description (KRPanelLayout.h) has its groups
// and lines as the description puts them, the lines of areas and pages its
// governing settings do not show left out; the settings it does not name
// follow in the groups their names give them.
#include <algorithm>
#include <cstring>
#include <set>
#include <typeinfo>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "platform/UI/TabView.h"

namespace {
}  // namespace

std::string DataDrawingCommand::settingGroupOf(const std::string& name) const { return KRSettingGroups::groupOf(name); }

namespace {
// What a style's parts are titled by: "Line Style" sets the "Line" colour and width, "Fill Style" the "Fill" colour
// (and a background's picture, "Background" the "Background Image").
std::string partTitleBase(const std::string& name) {
    for (const char* suffix : {" Style", " style"})
        if (name.size() > std::strlen(suffix) && name.ends_with(suffix)) return name.substr(0, name.size() - std::strlen(suffix));
    return name;
}
}  // namespace

std::vector<std::pair<std::string, KRInputController*>> DataDrawingCommand::settingPartLines(
    const std::string& name) const {
    std::vector<std::pair<std::string, KRInputController*>> parts;
    KRInputController* input = objectWithName(name);
    // A setting of the part's title that sets the same (a colour of the
    // kind's own) stands in for the part; one that sets something else (a
    // column of colours) leaves the part its style's whole name ("Line Style Color").
    auto add = [&](const std::string& title, KRInputController* part) {
        if (!part) return;
        KRInputController* same = objectWithName(title);
        const std::string whole = name + title.substr(title.rfind(' '));
        if (!same) parts.emplace_back(title, part);
        else if (typeid(*same) != typeid(*part) && !objectWithName(whole)) parts.emplace_back(whole, part);
    };
    if (auto* line = dynamic_cast<KRLineStyleInputController*>(input)) {
        const std::string base = partTitleBase(name);
        add(base + " Color", line->lineColorController());
        add(base + " Width", line->lineWidthController());
    } else if (auto* fill = dynamic_cast<KRFillStyleInputController*>(input)) {
        const std::string base = partTitleBase(name);
        add(base + " Color", &fill->fillColor());
        add(base + " Gradient", &fill->fillGradient());
        // A fill that may hold a picture (a background's) shows the picture's
        // line, under the name older documents kept it by.
        add(base + " Image", fill->imageSelector());
    }
    return parts;
}

KRInputController* DataDrawingCommand::lineInput(const std::string& name) const {
    if (KRInputController* input = objectWithName(name)) return input;
    for (const auto& [title, input] : rowSettingLines())
        if (title == name) return input;
    for (const std::string& setting : objectNames())
        for (const auto& [title, part] : settingPartLines(setting))
            if (title == name) return part;
    return nullptr;
}

std::string DataDrawingCommand::lineGroupOf(const std::string& name) const {
    if (const KRPanelLayout* layout = panelLayout())
        if (std::optional<std::string> group = layout->groupOf(name)) return *group;
    // A part's line goes with its setting's.
    for (const std::string& setting : objectNames())
        for (const auto& part : settingPartLines(setting))
            if (part.first == name && setting != name) return lineGroupOf(setting);
    return settingGroupOf(name);
}

std::vector<KRSettingGroup> DataDrawingCommand::settingGroups(const std::vector<std::string>& asked) const {
    // Each setting's line, then the lines of its parts; none for a setting kept out for now.
    std::vector<std::string> names = asked;
    std::erase_if(names, [this](const std::string& name) { return settingLineKeptOut(name); });
    const std::set<std::string> given(names.begin(), names.end());
    const KRPanelLayout* layout = panelLayout();
    // A part's line the layout names goes where the layout puts it, while
    // what it shows takes it (a fill's colour only for a fill that has one).
    auto addLines = [this, layout](std::vector<std::string>& lines, const std::string& name) {
        lines.push_back(name);
        for (const auto& part : settingPartLines(name))
            if (!layout || !layout->namedSettings().count(part.first)) lines.push_back(part.first);
    };
    auto isPartLine = [this](const std::string& name) { return !objectWithName(name) && lineInput(name); };
    std::vector<KRSettingGroup> groups;
    if (layout)
        for (const KRSettingGroup& shown :
             layout->shownGroups([this](const std::string& governor) { return governingValues(governor); })) {
            KRSettingGroup group{shown.title, {}};
            for (const std::string& name : shown.names)
                if (name == KRPanelLayout::kRowLinesPlace) group.names.push_back(name);
                else if (given.count(name) ? !isRowSwitch(name)
                                           : layout->buttonOf(name) || layout->sectionOf(name) || isPartLine(name))
                    addLines(group.names, name);
            groups.push_back(std::move(group));
        }
    // The settings the layout does not name, by their names' groups; the
    // lines of the kind's rows where the layout puts them (KRRowLinesHere),
    // else before the button that adds a row.
    std::set<std::string> ofRows;
    for (const auto& line : rowSettingLines()) ofRows.insert(line.first);
    std::vector<std::string> rest;
    for (const std::string& name : names)
        if (!isRowSwitch(name) && (!layout || !layout->namedSettings().count(name))) addLines(rest, name);
    auto join = [&](KRSettingGroup& group, const std::string& name) {
        auto at = group.names.end();
        if (ofRows.count(name) && layout) {
            at = std::find(group.names.begin(), group.names.end(), KRPanelLayout::kRowLinesPlace);
            auto isButton = [&](const std::string& line) { return !given.count(line) && layout->buttonOf(line); };
            if (at == group.names.end()) at = std::find_if(group.names.begin(), group.names.end(), isButton);
        }
        group.names.insert(at, name);
    };
    auto groupTitled = [&groups](const std::string& title) {
        return std::find_if(groups.begin(), groups.end(), [&](const KRSettingGroup& group) { return group.title == title; });
    };
    // A line the kind puts in a group of its layout's own (a custom legend's
    // "Entries") goes there; the others by the common groups.
    const std::vector<std::string>& common = KRSettingGroups::titles();
    std::erase_if(rest, [&](const std::string& name) {
        const std::string title = settingGroupOf(name);
        if (std::find(common.begin(), common.end(), title) != common.end()) return false;
        auto own = groupTitled(title);
        if (own == groups.end()) return false;
        join(*own, name);
        return true;
    });
    for (KRSettingGroup& guessed :
         KRSettingGroups::grouped(rest, [this](const std::string& name) { return settingGroupOf(name); })) {
        auto same = groupTitled(guessed.title);
        if (same == groups.end()) {
            groups.push_back(std::move(guessed));
            continue;
        }
        for (const std::string& name : guessed.names) join(*same, name);
    }
    for (KRSettingGroup& group : groups) std::erase(group.names, std::string(KRPanelLayout::kRowLinesPlace));
    std::erase_if(groups, [](const KRSettingGroup& group) { return group.names.empty(); });
    return groups;
}

std::vector<std::string> DataDrawingCommand::linesTheGroupMayShow(const std::string& group) const {
    std::vector<std::string> lines;
    if (const KRPanelLayout* layout = panelLayout())
        for (const std::string& name : layout->namedSettings())
            if (objectWithName(name) && layout->groupOf(name) == group) lines.push_back(name);
    return lines;
}

double DataDrawingCommand::groupedLinesHeight(const std::vector<KRSettingGroup>& groups, double width,
                                              const std::string& shown) const {
    if (groups.empty()) return 0;
    const auto shownGroup = std::find_if(groups.begin(), groups.end(),
                                         [&shown](const KRSettingGroup& group) { return group.title == shown; });
    const KRSettingGroup& group = shownGroup == groups.end() ? groups.front() : *shownGroup;
    const double lines = settingLinesHeight(group.names, width);
    if (groups.size() <= 1) return lines;
    std::vector<std::string> titles;
    for (const KRSettingGroup& each : groups) titles.push_back(each.title);
    return lines + platform::TabView::stripHeight(titles, width);
}

double DataDrawingCommand::shownGroupedLinesHeight(const std::vector<std::string>& names, double width) const {
    return groupedLinesHeight(settingGroups(names), width, *shownGroup_);
}

double DataDrawingCommand::addGroupedSettingLines(platform::View& area, const std::vector<std::string>& names,
                                                  double top) {
    const std::vector<std::shared_ptr<platform::View>> before = area.subviews();
    const double bottom = addGroupedLines(area, names, top);
    rememberLinesLaidOut(area, names, top, bottom, before);
    return bottom;
}

double DataDrawingCommand::addGroupedLines(platform::View& area, const std::vector<std::string>& names, double top) {
    const std::vector<KRSettingGroup> groups = settingGroups(names);
    releaseGroupTabs();
    if (groups.size() <= 1) return addSettingLines(area, groups.empty() ? std::vector<std::string>{} : groups.front().names, top);
    auto tabs = std::make_shared<platform::TabView>();
    tabs->setShowsTabs(true);
    // As tall as the page shown: a short group is followed by what lies
    // under the tabs, not by an empty stretch. A kind that lays its panel
    // out by fixed heights has the tallest page's height throughout.
    const bool fits = settingTabsFitTheirPage();
    tabs->setFitsShownPage(fits);
    std::vector<std::string> titles;
    double most = 0;
    for (const KRSettingGroup& group : groups) {
        titles.push_back(group.title);
        most = std::max(most, settingLinesHeight(group.names, area.width()));
    }
    const double tallest = platform::TabView::stripHeight(titles, area.width()) + most;
    tabs->setFrame({0, top - (fits ? 0 : tallest), area.width(), fits ? 0 : tallest});
    tabs->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin | platform::AutoresizingMask::kWidthSizable);
    for (const KRSettingGroup& group : groups) {
        auto page = std::make_shared<platform::View>();
        const double pageHeight = settingLinesHeight(group.names, area.width());
        page->setFrame({0, 0, area.width(), pageHeight});
        addSettingLines(*page, group.names, pageHeight, linesTheGroupMayShow(group.title));
        tabs->addTab(group.title, group.title, page);
    }
    // Read out as what it offers: "Settings: Data, Markers, Line".
    std::string described = "Settings: ";
    for (size_t i = 0; i < groups.size(); ++i) described += (i ? ", " : "") + groups[i].title;
    tabs->setAccessibilityLabel(described);
    if (const int chosen = tabs->indexOfTabWithIdentifier(*shownGroup_); chosen >= 0) tabs->selectTabAtIndex(chosen);
    // The user's choice stays while the row is closed and opened again.
    tabs->setDidSelect([shown = shownGroup_](platform::TabView& view, int index) {
        *shown = view.tabAtIndex(index).identifier.value_or(std::string());
    });
    area.addSubview(tabs);
    // Another page shown: the area, and the row holding it, follow the tab view's new height.
    // (The command lets go of the tab view when it goes: releaseGroupTabs.)
    tabs->setDidResize([this](platform::TabView& view, double grown) { settingsAreaGrew(view.superview(), grown); });
    groupTabs_ = tabs;
    return top - tabs->height();
}

void DataDrawingCommand::settingsAreaGrew(platform::View* area, double grown) {
    // Up from the area to the row's settings view, each view growing keeping
    // its top, what lies under it following; the row's box then takes the
    // settings view's new height. A panel not in a row just grows.
    KRCommandView* row = rowView();
    for (platform::View* view = area; view; view = view->superview()) {
        if (row && row->viewToToggle().get() == view) {
            row->changeToggleViewSizeBy(grown);
            return;
        }
        if (!view->superview()) {
            view->setFrameSize(view->width(), view->height() + grown);
            return;
        }
        platform::TabView::growKeepingTop(*view, grown);
    }
}

void DataDrawingCommand::releaseGroupTabs() {
    if (std::shared_ptr<platform::TabView> tabs = groupTabs_.lock()) tabs->setDidResize(nullptr);
    groupTabs_.reset();
}
