// The settings area's lines under their groups' headings: one tab a group,
// each page holding its group's lines, so a kind's thirty or sixty settings
// are a few tabs of a handful of lines, found under the same names for every
// kind.
#include <algorithm>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/UI/TabView.h"

namespace {
constexpr double kGroupedLineHeight = 22;
}  // namespace

std::string DataDrawingCommand::settingGroupOf(const std::string& name) const { return KRSettingGroups::groupOf(name); }

std::vector<KRSettingGroup> DataDrawingCommand::settingGroups(const std::vector<std::string>& names) const {
    std::vector<std::string> lines = names;
    std::erase_if(lines, [this](const std::string& name) { return isRowSwitch(name); });
    return KRSettingGroups::grouped(lines, [this](const std::string& name) { return settingGroupOf(name); });
}

double DataDrawingCommand::groupedLinesHeight(const std::vector<KRSettingGroup>& groups) {
    const double lines = static_cast<double>(KRSettingGroups::mostLines(groups)) * kGroupedLineHeight;
    return groups.size() > 1 ? lines + platform::TabView::kTabStripHeight : lines;
}

double DataDrawingCommand::addGroupedSettingLines(platform::View& area, const std::vector<std::string>& names,
                                                  double top) {
    const std::vector<KRSettingGroup> groups = settingGroups(names);
    groupTabs_.reset();
    if (groups.size() <= 1) return addSettingLines(area, groups.empty() ? names : groups.front().names, top);
    const double height = groupedLinesHeight(groups);
    auto tabs = std::make_shared<platform::TabView>();
    tabs->setShowsTabs(true);
    tabs->setFrame({0, top - height, area.width(), height});
    tabs->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin | platform::AutoresizingMask::kWidthSizable);
    const double pageHeight = tabs->contentRect().height;
    for (const KRSettingGroup& group : groups) {
        auto page = std::make_shared<platform::View>();
        page->setFrame({0, 0, area.width(), pageHeight});
        addSettingLines(*page, group.names, pageHeight);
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
    groupTabs_ = tabs;
    return top - height;
}
