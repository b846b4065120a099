/*
 * Describes a settings panel as a tree of entries and works out which of them show for a command's
 * present values. The free functions build entries; a KRPanelLayout holds them in titled groups
 * and collects the names of settings and sections once. What is shown is not stored: each query
 * walks the tree and asks a Values function for the values of a governor, which is a setting or a
 * derived name. Layouts are registered per type in one locked table and can be made on first
 * request.
 */
#include "app/Model/CommandBase/KRPanelLayout.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"

KRPanelEntry::KRPanelEntry(const char* setting) : name(setting) {}
KRPanelEntry::KRPanelEntry(std::string setting) : name(std::move(setting)) {}
KRPanelEntry::KRPanelEntry(Kind k, std::string governor) : kind(k), name(std::move(governor)) {}

KRPanelEntry KRTitled(std::string setting, std::string title) {
    KRPanelEntry line(std::move(setting));
    line.title = std::move(title);
    return line;
}

KRPanelEntry KRSegments(std::string setting, std::string title) {
    KRPanelEntry line = KRTitled(std::move(setting), std::move(title));
    line.segments = true;
    return line;
}

KRPanelEntry KRShownWhen(std::string governor, std::vector<std::string> values, std::vector<KRPanelEntry> entries) {
    KRPanelEntry area(KRPanelEntry::Kind::kArea, std::move(governor));
    area.values = std::move(values);
    area.entries = std::move(entries);
    return area;
}

// Gives one area, hidden while the kind is "1", that holds the lines for the other kinds. For
// "Fill Style" these are "Fill Color" unless the kind is 1, 4, 5, 7 or 8, "Fill Gradient" for 5, 7
// or 8, and "Fill Image" for 4 if a picture is allowed. The kind is compared as text, in the form
// fillType answers it.
KRPanelEntry KRFillPartLines(const std::string& fill, const std::string& kind, bool withPicture,
                             const std::string& gradientTitle) {
    // "Fill Style" paints with "Fill Color": its name without " Style".
    const std::string base = fill.ends_with(" Style") ? fill.substr(0, fill.size() - 6) : fill;
    // Nothing and a picture paint with neither; a gradient (down, up or
    // across) takes its colours from its own strip.
    const std::vector<std::string> gradients{"5", "7", "8"};
    std::vector<std::string> colourless{"1", "4"};
    colourless.insert(colourless.end(), gradients.begin(), gradients.end());
    const KRPanelEntry gradient =
        gradientTitle.empty() ? KRPanelEntry(base + " Gradient") : KRTitled(base + " Gradient", gradientTitle);
    std::vector<KRPanelEntry> parts{KRShownUnless(kind, colourless, {base + " Color"}),
                                    KRShownWhen(kind, gradients, {gradient})};
    if (withPicture) parts.push_back(KRShownWhen(kind, {"4"}, {base + " Image"}));
    return KRShownUnless(kind, {"1"}, std::move(parts));
}

KRPanelEntry KRShownUnless(std::string governor, std::vector<std::string> values, std::vector<KRPanelEntry> entries) {
    KRPanelEntry area = KRShownWhen(std::move(governor), std::move(values), std::move(entries));
    area.unless = true;
    return area;
}

KRPanelEntry KRSwitchedBy(std::string governor, std::vector<KRPanelPage> pages) {
    KRPanelEntry view(KRPanelEntry::Kind::kSwitch, std::move(governor));
    view.pages = std::move(pages);
    return view;
}

KRPanelEntry KRButtonLine(std::string name, std::string title, std::string action) {
    KRPanelEntry line(KRPanelEntry::Kind::kButton, std::move(name));
    line.title = std::move(title);
    line.action = std::move(action);
    return line;
}

// Text and table lines are button entries with another element, so buttonOf finds them and the
// walk reports them just as it does buttons.
KRPanelEntry KRTextLine(std::string name, std::string title, std::string buttonTitle, std::string action) {
    KRPanelEntry line = KRButtonLine(std::move(name), std::move(title), std::move(action));
    line.element = KRPanelEntry::Element::kText;
    line.buttonTitle = std::move(buttonTitle);
    return line;
}

KRPanelEntry KRTableLine(std::string name, std::string title) {
    KRPanelEntry line = KRButtonLine(std::move(name), std::move(title), {});
    line.element = KRPanelEntry::Element::kTable;
    return line;
}

// The title is also the section's name: sectionOf looks it up, and the walk asks for the section's
// open state under it. Two sections of one layout therefore need different titles.
KRPanelEntry KRSection(std::string title, std::vector<KRPanelEntry> entries, bool openAtFirst, std::string action) {
    KRPanelEntry section(KRPanelEntry::Kind::kSection, std::move(title));
    section.entries = std::move(entries);
    section.openAtFirst = openAtFirst;
    section.action = std::move(action);
    return section;
}
KRPanelEntry KRRowLinesHere() { return KRPanelEntry(KRPanelLayout::kRowLinesPlace); }

namespace {

// Goes into nested entries and pages whether they show or not. Areas and switches add no name of
// their own, since their name is only that of their governor.
void nameAll(const std::vector<KRPanelEntry>& entries, std::set<std::string>& named, std::set<std::string>& sections) {
    for (const KRPanelEntry& entry : entries) {
        if (entry.kind == KRPanelEntry::Kind::kSetting) named.insert(entry.name);
        if (entry.kind == KRPanelEntry::Kind::kSection) sections.insert(entry.name);
        nameAll(entry.entries, named, sections);
        for (const KRPanelPage& page : entry.pages) nameAll(page.entries, named, sections);
    }
}

// Searches depth first and returns the first match, a pointer into the given entries that lives
// only as long as they do. The kind is compared too, so a section or button that shares a
// setting's name is not mistaken for it.
const KRPanelEntry* lineIn(const std::vector<KRPanelEntry>& entries, const std::string& setting,
                           KRPanelEntry::Kind kind = KRPanelEntry::Kind::kSetting) {
    for (const KRPanelEntry& entry : entries) {
        if (entry.kind == kind && entry.name == setting) return &entry;
        if (const KRPanelEntry* inside = lineIn(entry.entries, setting, kind)) return inside;
        for (const KRPanelPage& page : entry.pages)
            if (const KRPanelEntry* inside = lineIn(page.entries, setting, kind)) return inside;
    }
    return nullptr;
}

// One common value is enough. An empty list on either side meets nothing, which pageShown relies
// on for its fallback page.
bool meets(const std::vector<std::string>& wanted, const std::vector<std::string>& now) {
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](const std::string& value) { return std::find(now.begin(), now.end(), value) != now.end(); });
}

// Walks what the values show: each setting shown (governors of areas and
// views among them, as they have lines of their own), and each page shown
// with its view's governor.
struct ShownWalk {
    // Held by reference, so a walk must not outlive the values function it was made with.
    const KRPanelLayout::Values& values;
    std::function<void(const std::string& setting)> setting;
    // May be left empty by callers that only want the lines; the walk tests it before calling.
    std::function<void(const std::string& governor, const std::string& page)> page = nullptr;

    void walk(const std::vector<KRPanelEntry>& entries) const {
        for (const KRPanelEntry& entry : entries) switch (entry.kind) {
                case KRPanelEntry::Kind::kSetting:
                case KRPanelEntry::Kind::kButton: setting(entry.name); break;
                case KRPanelEntry::Kind::kSection: {
                    // Its header's line, then its entries while it is open.
                    setting(entry.name);
                    const std::vector<std::string> state = values(entry.name);
                    if (std::find(state.begin(), state.end(), KRPanelLayout::kSectionOpen) != state.end())
                        walk(entry.entries);
                    break;
                }
                case KRPanelEntry::Kind::kArea:
                    // The area itself is not reported, only what it holds.
                    if (KRPanelLayout::shows(entry, values)) walk(entry.entries);
                    break;
                case KRPanelEntry::Kind::kSwitch:
                    // With no matching page and no fallback, the view adds nothing.
                    if (const KRPanelPage* shown = KRPanelLayout::pageShown(entry, values)) {
                        if (page) page(entry.name, shown->title);
                        walk(shown->entries);
                    }
                    break;
            }
    }
};

}  // namespace

KRPanelLayout::KRPanelLayout(std::vector<KRPanelGroupLayout> groups, std::vector<Derived> derived)
    : groups_(std::move(groups)), derived_(std::move(derived)) {
    for (const KRPanelGroupLayout& group : groups_) nameAll(group.entries, named_, sections_);
}

const KRPanelLayout::Derived* KRPanelLayout::derived(const std::string& name) const {
    const auto found = std::find_if(derived_.begin(), derived_.end(), [&](const Derived& d) { return d.name == name; });
    return found == derived_.end() ? nullptr : &*found;
}

bool KRPanelLayout::followsGraph() const {
    return std::any_of(derived_.begin(), derived_.end(), [](const Derived& d) { return d.followsGraph; });
}

// Lists the settings whose change can alter what shows. A derived governor is replaced by the
// settings it is computed from: an area governed by a name from fillType("Fill Style", ...) yields
// "Fill Style", not the derived name. The set removes duplicates and sorts. Sections are left out,
// as their open state is not a governor, though their contents are visited.
std::vector<std::string> KRPanelLayout::governingSettings() const {
    std::set<std::string> governors;
    std::function<void(const std::vector<KRPanelEntry>&)> visit = [&](const std::vector<KRPanelEntry>& entries) {
        for (const KRPanelEntry& entry : entries) {
            if (entry.kind == KRPanelEntry::Kind::kArea || entry.kind == KRPanelEntry::Kind::kSwitch) {
                if (const Derived* d = derived(entry.name))
                    governors.insert(d->dependsOn.begin(), d->dependsOn.end());
                else
                    governors.insert(entry.name);
            }
            visit(entry.entries);
            for (const KRPanelPage& page : entry.pages) visit(page.entries);
        }
    };
    for (const KRPanelGroupLayout& group : groups_) visit(group.entries);
    return {governors.begin(), governors.end()};
}

// Finds setting lines only, shown or hidden; the name of a button or section gives none.
std::optional<std::string> KRPanelLayout::groupOf(const std::string& setting) const {
    for (const KRPanelGroupLayout& group : groups_)
        if (lineIn(group.entries, setting)) return group.title;
    return std::nullopt;
}

// An untitled line does not end the search: a later group may still give the title. Within one
// group only the first line of that name is looked at.
std::optional<std::string> KRPanelLayout::titleOf(const std::string& setting) const {
    for (const KRPanelGroupLayout& group : groups_)
        if (const KRPanelEntry* line = lineIn(group.entries, setting); line && !line->title.empty()) return line->title;
    return std::nullopt;
}

// Unlike titleOf, the first line found decides, even when it says no. Settings segmented in every
// kind come before any layout's own word.
bool KRPanelLayout::showsAsSegments(const std::string& setting) const {
    if (segmentedInEveryKind(setting)) return true;
    for (const KRPanelGroupLayout& group : groups_)
        if (const KRPanelEntry* line = lineIn(group.entries, setting)) return line->segments;
    return false;
}

namespace {
// Setting name to line title. An entry here gives the setting both its segments and its title in
// every kind, through the two functions below.
const std::map<std::string, std::string>& segmentedInEveryKindTitles() {
    static const std::map<std::string, std::string> titles{{"Magnify Option", "Magnify"}};
    return titles;
}
}  // namespace

bool KRPanelLayout::segmentedInEveryKind(const std::string& setting) {
    return segmentedInEveryKindTitles().count(setting) > 0;
}

std::optional<std::string> KRPanelLayout::everyKindsTitleOf(const std::string& setting) {
    const auto found = segmentedInEveryKindTitles().find(setting);
    if (found == segmentedInEveryKindTitles().end()) return std::nullopt;
    return found->second;
}

// The pointer leads into this layout's own entries and must not be kept longer than the layout.
const KRPanelEntry* KRPanelLayout::buttonOf(const std::string& name) const {
    for (const KRPanelGroupLayout& group : groups_)
        if (const KRPanelEntry* line = lineIn(group.entries, name, KRPanelEntry::Kind::kButton)) return line;
    return nullptr;
}

const KRPanelEntry* KRPanelLayout::sectionOf(const std::string& name) const {
    // The names gathered at construction spare a search of the whole tree for a name that is no
    // section.
    if (!sections_.count(name)) return nullptr;
    for (const KRPanelGroupLayout& group : groups_)
        if (const KRPanelEntry* section = lineIn(group.entries, name, KRPanelEntry::Kind::kSection)) return section;
    return nullptr;
}

// Puts the common groups first, in the order of KRSettingGroups::titles() and with no entries
// where none were given, then the remaining groups in the order they came. Give each common title
// once, as a later group of that title replaces the entries of an earlier one.
std::vector<KRPanelGroupLayout> KRPanelLayout::commonGroupsAnd(std::vector<KRPanelGroupLayout> groups) {
    std::vector<KRPanelGroupLayout> all;
    for (const std::string& title : KRSettingGroups::titles()) {
        KRPanelGroupLayout common{title, {}};
        for (KRPanelGroupLayout& given : groups)
            if (given.title == title) common.entries = std::move(given.entries);
        all.push_back(std::move(common));
    }
    for (KRPanelGroupLayout& given : groups)
        if (std::find(KRSettingGroups::titles().begin(), KRSettingGroups::titles().end(), given.title) ==
            KRSettingGroups::titles().end())
            all.push_back(std::move(given));
    return all;
}

bool KRPanelLayout::shows(const KRPanelEntry& area, const Values& values) {
    // The comparison turns the answer round for an "unless" area: with values {"5"} and a governor
    // at "5", a plain area gives true != false and shows, an "unless" area gives true != true and
    // hides.
    return meets(area.values, values(area.name)) != area.unless;
}

// The first page that lists a present value wins. A page without values is the fallback wherever
// it stands, because it can never match in the loop; the first such page is taken.
const KRPanelPage* KRPanelLayout::pageShown(const KRPanelEntry& view, const Values& values) {
    const std::vector<std::string> now = values(view.name);
    const KRPanelPage* otherwise = nullptr;
    for (const KRPanelPage& page : view.pages) {
        if (page.values.empty() && !otherwise) otherwise = &page;
        if (meets(page.values, now)) return &page;
    }
    return otherwise;
}

// Each group stays in the result even when none of its lines show, so positions match those of the
// layout's groups.
std::vector<KRSettingGroup> KRPanelLayout::shownGroups(const Values& values) const {
    std::vector<KRSettingGroup> shown;
    for (const KRPanelGroupLayout& group : groups_) {
        KRSettingGroup lines{group.title, {}};
        ShownWalk{values, [&](const std::string& setting) { lines.names.push_back(setting); }}.walk(group.entries);
        shown.push_back(std::move(lines));
    }
    return shown;
}

// Gives none when the view lies in a hidden area, a closed section or a page not shown, since the
// walk does not reach it. If several views with this governor show, the last one's page is
// returned.
std::optional<std::string> KRPanelLayout::shownPage(const std::string& governor, const Values& values) const {
    std::optional<std::string> found;
    ShownWalk walk{values, [](const std::string&) {},
                   [&](const std::string& name, const std::string& page) {
                       if (name == governor) found = page;
                   }};
    for (const KRPanelGroupLayout& group : groups_) walk.walk(group.entries);
    return found;
}

// Writes what shows as text, one item a line: "[Title]" for a group, the bare name for a line,
// "governor > page" for a page. The same visible lines and pages give the same text, so two
// summaries can be compared to see whether the panel has to change.
std::string KRPanelLayout::shownSummary(const Values& values) const {
    std::string summary;
    ShownWalk walk{values, [&](const std::string& setting) { summary += setting + '\n'; },
                   [&](const std::string& governor, const std::string& page) {
                       summary += governor + " > " + page + '\n';
                   }};
    for (const KRPanelGroupLayout& group : groups_) {
        summary += "[" + group.title + "]\n";
        walk.walk(group.entries);
    }
    return summary;
}

namespace {
// A kind's layout, or what makes it on first use.
struct StoredLayout {
    std::shared_ptr<const KRPanelLayout> made;
    std::shared_ptr<const KRPanelLayout> (*make)() = nullptr;
};
// The lock and the table are made inside functions, so a layout can be registered while another
// file's statics are still being set up.
std::mutex& layoutsLock() {
    static std::mutex lock;
    return lock;
}
std::map<std::string, StoredLayout>& layouts() {
    static std::map<std::string, StoredLayout> all;
    return all;
}
}  // namespace

// Replaces whatever the type had. A pointer handed out earlier by layoutForType stays good only if
// someone else shares the old layout.
void KRPanelLayout::setLayoutForType(const std::string& type, std::shared_ptr<const KRPanelLayout> layout) {
    std::lock_guard<std::mutex> guard(layoutsLock());
    layouts()[type] = {std::move(layout), nullptr};
}

// Stores the function without running it, so registering costs no building of entries.
void KRPanelLayout::setLayoutForType(const std::string& type, std::shared_ptr<const KRPanelLayout> (*make)()) {
    std::lock_guard<std::mutex> guard(layoutsLock());
    layouts()[type] = {nullptr, make};
}

const KRPanelLayout* KRPanelLayout::layoutForType(const std::string& type) {
    std::lock_guard<std::mutex> guard(layoutsLock());
    const auto found = layouts().find(type);
    if (found == layouts().end()) return nullptr;
    StoredLayout& stored = found->second;
    if (!stored.made && stored.make) {
        // The maker runs while the lock is held, and the lock cannot be taken twice by one thread:
        // a maker must not register or look up a layout. It is dropped after one run, so a maker
        // that answers null is not asked again.
        stored.made = stored.make();
        stored.make = nullptr;
    }
    return stored.made.get();
}

// Makes a governor out of a fill setting: its value is the tag as text, such as "5", which is what
// KRFillPartLines tests. The setting is also listed as what the value depends on, so
// governingSettings can name it.
KRPanelLayout::Derived KRPanelLayout::fillType(std::string setting, std::string governor) {
    // The tag of the fill's kind (solid, pattern, ..., colour scheme, by sign).
    return {std::move(governor), {setting}, [setting](const DataDrawingCommand& command) {
                // The function outlives this call and so keeps its own copy of the setting's name.
                // A name that stands for no fill controller gives an empty text instead of
                // failing.
                auto* fill = dynamic_cast<KRFillStyleInputController*>(command.objectWithName(setting));
                return fill ? std::to_string(fill->fillStyle().whichTagSelected()) : std::string();
            }};
}

// Answers "On" only for a line controller whose style is specified, and "Off" otherwise, a wrong
// or unknown name included. KRLinePartLines waits for exactly this "On".
KRPanelLayout::Derived KRPanelLayout::lineDrawn(std::string setting, std::string governor) {
    return {std::move(governor), {setting}, [setting](const DataDrawingCommand& command) {
                auto* line = dynamic_cast<KRLineStyleInputController*>(command.objectWithName(setting));
                return std::string(line && line->lineStyleSpecified() ? "On" : "Off");
            }};
}

// Pass as drawn the governor name given to lineDrawn. A line name that does not end in " Style" is
// used whole, so "Border" leads to "Border Color" and "Border Width".
KRPanelEntry KRLinePartLines(const std::string& line, const std::string& drawn) {
    // "Line Style" draws with "Line Color" and "Line Width": its name without " Style".
    const std::string base = line.ends_with(" Style") ? line.substr(0, line.size() - 6) : line;
    return KRShownWhen(drawn, {"On"}, {base + " Color", base + " Width"});
}

// Here the governor comes first and the setting second, the reverse of fillType and lineDrawn;
// both are strings, so the compiler will not notice a swap.
KRPanelLayout::Derived KRPanelLayout::columnChosen(std::string governor, std::string setting) {
    return {std::move(governor), {setting}, [setting](const DataDrawingCommand& command) {
                auto* column = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(setting));
                return std::string(column && column->somethingSelected() ? "On" : "Off");
            }};
}
