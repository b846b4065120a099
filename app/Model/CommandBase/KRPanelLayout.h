#pragma once
// A kind's settings panel as data: its groups in order, each a list of
// entries, an entry being
//   - a setting's line, by the setting's name;
//   - an area whose entries show only while a governing setting has one of
//     the given values (the polynomial order only for a polynomial fit);
//   - a switching view: a governing setting whose value picks one of its
//     pages (a histogram's bins, or its smooth curve's slider or field);
//   - a button's line: a push button sending an action to the command
//     (an axis's button that removes its crop);
//   - a result's line: a text the kind gives under the line's title, with
//     a button beside the title where one is named (a fitted function and
//     its Edit), or a table of names and values under it, whose rows can
//     be chosen and copied (a fit's parameters);
//   - a section: a titled header with a disclosure triangle over entries
//     that show only while the section is open (a scalar field's
//     colouring, grid, values and contours); a closed section keeps its
//     header, and what lies under it moves up.
// A governing value is a menu's chosen title or its tag as digits, a
// switch's "On" or "Off", or a value the kind works out itself (a derived
// governor: an axis is a number, date or category axis).
//
// The panel builder (DataDrawingCommand+SettingGroups.cpp) lays out what
// the values show; a kind's settings the layout does not name keep their
// lines in the groups their names give them, so that nothing gets lost. A
// new setting appears where its kind's layout names it.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Model/CommandBase/KRSettingGroups.h"

class DataDrawingCommand;
struct KRPanelPage;

struct KRPanelEntry {
    enum class Kind { kSetting, kArea, kSwitch, kButton, kSection };
    // A setting's line: "X" is KRPanelEntry("X").
    // Defined where KRPanelPage is complete: a constructor's cleanup of
    // `pages` needs its element's destructor.
    KRPanelEntry(const char* setting);  // NOLINT: a name reads as its line
    KRPanelEntry(std::string setting);  // NOLINT
    KRPanelEntry(Kind k, std::string governor);

    Kind kind = Kind::kSetting;
    // The setting; for an area or a switching view, the governing setting.
    std::string name;
    // A setting's line's title where its name does not do (none: its name in
    // words); a button's title.
    std::string title;
    // A menu setting's line shows its choices as segments, not a pop-up.
    bool segments = false;
    // A button's action, sent to the command; a section's disclosure sends
    // it as the user opens or closes the section (none: the command's
    // togglePanelSection:).
    std::string action;
    // A button line's element: a push button, or a result's text or table
    // (KRTextLine, KRTableLine), whose button (a text's) is `buttonTitle`.
    enum class Element { kPushButton, kText, kTable };
    Element element = Element::kPushButton;
    std::string buttonTitle;
    // A section of a command that has not said otherwise is open.
    bool openAtFirst = true;
    // An area's governing values; shown for every other value instead when `unless`.
    std::vector<std::string> values;
    bool unless = false;
    // An area's or a section's entries.
    std::vector<KRPanelEntry> entries;
    // A switching view's pages.
    std::vector<KRPanelPage> pages;
};

struct KRPanelPage {
    std::string title;
    // The governing values that pick the page; none: every value no other page takes.
    std::vector<std::string> values;
    std::vector<KRPanelEntry> entries;
};

struct KRPanelGroupLayout {
    std::string title;
    std::vector<KRPanelEntry> entries;
};

// A setting's line under a title of its own: a shorter one where the
// group, area or page it is on says the rest.
KRPanelEntry KRTitled(std::string setting, std::string title);
// A menu setting's line with its choices as segments side by side, under
// its name or the title given.
KRPanelEntry KRSegments(std::string setting, std::string title = {});
// The area of the entries shown while the governor has one of the values.
KRPanelEntry KRShownWhen(std::string governor, std::vector<std::string> values, std::vector<KRPanelEntry> entries);
// The area shown while the governor has none of the values.
KRPanelEntry KRShownUnless(std::string governor, std::vector<std::string> values, std::vector<KRPanelEntry> entries);
// The lines of a fill's colour and gradient (its parts, DataDrawingCommand::
// settingPartLines), each shown only for the fill kinds, governed by
// `kind` (a KRPanelLayout::fillType), that paint with it; a fill that may
// hold a picture (a background's) also its picture's line, for the picture
// kind alone. `gradientTitle`: the gradient line's title, when not its name.
KRPanelEntry KRFillPartLines(const std::string& fill, const std::string& kind, bool withPicture = false,
                             const std::string& gradientTitle = {});
// The lines of a line style's colour and width (its parts), shown only
// while the line is drawn, governed by `drawn` (a KRPanelLayout::lineDrawn).
KRPanelEntry KRLinePartLines(const std::string& line, const std::string& drawn);
// The switching view of the pages the governor picks between.
KRPanelEntry KRSwitchedBy(std::string governor, std::vector<KRPanelPage> pages);
// The line of a push button titled `title` that sends `action` to the
// command; `name` tells it from the settings' lines.
KRPanelEntry KRButtonLine(std::string name, std::string title, std::string action);
// The line of a text the kind gives (DataDrawingCommand::panelLineText)
// under the title, read-only; with `buttonTitle`, a button beside the title
// sending `action` to the command. `name` tells it from the other lines.
KRPanelEntry KRTextLine(std::string name, std::string title, std::string buttonTitle = {}, std::string action = {});
// The line of a table of names and values the kind gives
// (DataDrawingCommand::panelTableSource) under the title, as tall as its
// rows; its rows chosen by clicks and copied as "name<TAB>value" lines.
KRPanelEntry KRTableLine(std::string name, std::string title);
// The section titled `title` (also its name: no setting may have it) over
// the entries, open at first unless said; its disclosure sends `action`
// when given (a kind that keeps the section's state itself).
KRPanelEntry KRSection(std::string title, std::vector<KRPanelEntry> entries, bool openAtFirst = true,
                       std::string action = {});
// Where the lines of the kind's own rows (DataDrawingCommand::rowSettingLines)
// go in their group: without it, before the group's first button line, or last.
KRPanelEntry KRRowLinesHere();

class KRPanelLayout {
public:
    // The governing values of a governor now (KRPanelLayout::Values).
    using Values = std::function<std::vector<std::string>(const std::string& governor)>;
    // A governor that is no setting: its value as the kind works it out,
    // and the settings whose changes may change it.
    struct Derived {
        std::string name;
        std::vector<std::string> dependsOn;
        std::function<std::string(const DataDrawingCommand&)> value;
        // The value reads the graph's other commands too (an axis is a date
        // axis while a plot on it draws dates): any change of the graph may change it.
        bool followsGraph = false;
    };

    explicit KRPanelLayout(std::vector<KRPanelGroupLayout> groups, std::vector<Derived> derived = {});
    // The governor "Fill Type": the tag of the fill style the setting "Fill"
    // chose (or another fill setting's, under another governor's name).
    static Derived fillType(std::string setting = "Fill", std::string governor = "Fill Type");
    // A governor "On" while the column selector `setting` has a column, "Off" without one.
    static Derived columnChosen(std::string governor, std::string setting);
    // A governor "On" while the line style `setting` draws a line, "Off" for no line.
    static Derived lineDrawn(std::string setting = "Line Style", std::string governor = "Line Drawn");

    const std::vector<KRPanelGroupLayout>& groups() const { return groups_; }
    const Derived* derived(const std::string& name) const;
    // Every setting the layout gives a line (in an area or a page too); a
    // governor it gives none keeps the line its name's group gives it.
    const std::set<std::string>& namedSettings() const { return named_; }
    // The settings whose changes may show, hide or switch something: the
    // governors that are settings and what the derived ones depend on.
    std::vector<std::string> governingSettings() const;
    // Whether a governor's value may change with any change of the graph (Derived::followsGraph).
    bool followsGraph() const;
    // The group the layout puts the setting's line in; none for a setting it does not name.
    std::optional<std::string> groupOf(const std::string& setting) const;
    // The title the layout gives the setting's line; none where it gives none.
    std::optional<std::string> titleOf(const std::string& setting) const;
    // Whether the setting's line shows its menu's choices as segments: where
    // the layout says so, and for the settings every kind shows that way.
    bool showsAsSegments(const std::string& setting) const;
    // The settings every kind's line shows as segments (the magnify option),
    // with a layout or without, and the short title such a line takes to
    // leave its segments the room of a row ("Magnify").
    static bool segmentedInEveryKind(const std::string& setting);
    static std::optional<std::string> everyKindsTitleOf(const std::string& setting);
    // The name of the place KRRowLinesHere marks.
    static constexpr const char* kRowLinesPlace = "(the kind's rows)";
    // The button line of that name; none when the layout has no such button.
    const KRPanelEntry* buttonOf(const std::string& name) const;
    // The section of that name; none when the layout has no such section.
    const KRPanelEntry* sectionOf(const std::string& name) const;
    bool hasSections() const { return !sections_.empty(); }
    // What a section's state reads as a governing value (Values): a section
    // shows its entries while its name reads kSectionOpen.
    static constexpr const char* kSectionOpen = "Open";
    static constexpr const char* kSectionClosed = "Closed";
    // The groups of a layout that keeps the common groups (KRSettingGroups)
    // in their order, each with the entries given for its title, the other
    // groups given after them: the settings the layout does not name then
    // join their groups where a user looks for them.
    static std::vector<KRPanelGroupLayout> commonGroupsAnd(std::vector<KRPanelGroupLayout> groups);

    // Whether the area shows with these values; the page of a switching view they pick (none: no page).
    static bool shows(const KRPanelEntry& area, const Values& values);
    static const KRPanelPage* pageShown(const KRPanelEntry& view, const Values& values);
    // The settings of each group shown with these values, in the layout's order.
    std::vector<KRSettingGroup> shownGroups(const Values& values) const;
    // The title of the page a switching view governed by that setting shows;
    // none when the layout has no such view or it is itself out of sight.
    std::optional<std::string> shownPage(const std::string& governor, const Values& values) const;
    // What the values show, as one text: two values showing the same lines
    // and pages give the same text.
    std::string shownSummary(const Values& values) const;

    // The layouts by a kind's stored type ("Fit"); a later one for a type replaces the earlier.
    static void setLayoutForType(const std::string& type, std::shared_ptr<const KRPanelLayout> layout);
    // The same, the layout made by `make` when it is first asked for: a job
    // without panels (the batch mode) never builds the kinds' layouts.
    static void setLayoutForType(const std::string& type, std::shared_ptr<const KRPanelLayout> (*make)());
    static const KRPanelLayout* layoutForType(const std::string& type);

private:
    std::vector<KRPanelGroupLayout> groups_;
    std::vector<Derived> derived_;
    std::set<std::string> named_;
    std::set<std::string> sections_;
};
