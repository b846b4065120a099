/*
 * Turns the stored list into the texts and the panel of the command's row. The explanation is
 * built anew on each call, and both the height and the panel come from it, so the two agree as
 * long as the settings do not change in between.
 */
#include <algorithm>

#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "platform/UI/TextField.h"

namespace {
constexpr double kLineHeight = 18, kMargin = 6;
constexpr size_t kListedSettings = 5;
}  // namespace

std::string KRUnknownCommand::rowTitle() const {
    return (myType_.empty() ? std::string("Command without a kind") : myType_) + " (not drawn)";
}

std::vector<std::string> KRUnknownCommand::rowExplanation() {
    const std::string kind = myType_.empty() ? std::string("a command without a kind") : "a \u201c" + myType_ + "\u201d command";
    // Its own settings: those the bases do not write (switches, axis, note and the like).
    const platform::PropertyList base = KRDrawingCommand::propertyList(platform::PropertyList::dictionary());
    std::string own;
    size_t listed = 0;
    if (propertyToReturn_.isDictionary())
        for (const auto& [key, value] : propertyToReturn_.entries()) {
            // The bases' own output decides what counts as shared, so a key they write is left out
            // here without a separate list of names.
            if (key == "Type" || base.contains(key)) continue;
            if (listed < kListedSettings) own += (listed ? ", " : "") + key;
            // Counts past the limit, so that the test below can tell that names were left out:
            // seven settings give five names and an ellipsis.
            ++listed;
        }
    if (listed > kListedSettings) own += ", \u2026";
    std::vector<std::string> lines{"This version cannot draw " + kind + ".",
                                   "It draws nothing and adds nothing to the axes."};
    if (own.empty()) return lines;
    lines.push_back("Its own settings are saved as they were read:");
    lines.push_back(own + ".");
    return lines;
}

// Two lines take 2 * 18 + 12 = 48; with settings to list there are four, which take 84.
double KRUnknownCommand::settingsAreaHeight() { return double(rowExplanation().size()) * kLineHeight + 2 * kMargin; }

std::shared_ptr<platform::View> KRUnknownCommand::settingsPanel() {
    // The row gives the panel its width; the lines follow it.
    const double width = 400;
    if (!panel_) panel_ = std::make_shared<platform::View>();
    // The panel is reused, so the lines of the previous call must go first. The loop runs over a
    // copy because each removal changes the panel's own list.
    for (const auto& old : std::vector<std::shared_ptr<platform::View>>(panel_->subviews())) old->removeFromSuperview();
    panel_->setFrame({0, 0, width, settingsAreaHeight()});
    const std::vector<std::string> lines = rowExplanation();
    // With four lines the first sits at y = 6 + 18 * 3 = 60 and the last at 6, just above the
    // bottom margin.
    for (size_t i = 0; i < lines.size(); ++i) {
        auto line = std::make_shared<platform::TextField>();
        line->setEditable(false);
        // The first line on top (y grows upward in the row).
        line->setFrame({30, kMargin + kLineHeight * double(lines.size() - 1 - i), std::max(40.0, width - 40), kLineHeight});
        line->setStringValue(lines[i]);
        line->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable);
        panel_->addSubview(line);
    }
    return panel_;
}
