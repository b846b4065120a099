#pragma once
// The groups a command's settings lines are shown in, under headings a user
// recognises, in the same order and with the same names for every kind:
// Data (which columns go where, and what the command computes), Markers,
// Line, Fill, Error bars, Labels, Legend, Axes. A setting's group follows
// from the name it is saved under; a kind may place a setting elsewhere
// (DataDrawingCommand::settingGroupOf).
#include <string>
#include <vector>

struct KRSettingGroup {
    std::string title;
    std::vector<std::string> names;  // in the order given

    bool operator==(const KRSettingGroup&) const = default;
};

class KRSettingGroups {
public:
    static constexpr const char* kData = "Data";
    static constexpr const char* kMarkers = "Markers";
    static constexpr const char* kLine = "Line";
    static constexpr const char* kFill = "Fill";
    static constexpr const char* kErrorBars = "Error bars";
    static constexpr const char* kLabels = "Labels";
    static constexpr const char* kLegend = "Legend";
    static constexpr const char* kAxes = "Axes";

    // Every group's title, in the order they are shown.
    static const std::vector<std::string>& titles();
    // The group of a setting by its name; Data for a name no other group takes.
    static std::string groupOf(const std::string& name);
    // The groups that hold any of the names, in the groups' order, each
    // with its names in the order given. A name whose group is none of the
    // titles goes to Data.
    template <class GroupOf>
    static std::vector<KRSettingGroup> grouped(const std::vector<std::string>& names, GroupOf groupOfName) {
        std::vector<KRSettingGroup> groups;
        for (const std::string& title : titles()) groups.push_back({title, {}});
        for (const std::string& name : names) groups[indexOf(groupOfName(name))].names.push_back(name);
        std::erase_if(groups, [](const KRSettingGroup& group) { return group.names.empty(); });
        return groups;
    }
    static std::vector<KRSettingGroup> grouped(const std::vector<std::string>& names) {
        return grouped(names, [](const std::string& name) { return groupOf(name); });
    }
    // The most lines any of the groups holds.
    static size_t mostLines(const std::vector<KRSettingGroup>& groups);

private:
    static size_t indexOf(const std::string& title);
};
