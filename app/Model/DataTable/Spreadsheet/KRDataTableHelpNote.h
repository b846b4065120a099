#pragma once
// The note a new, empty table shows to a new user: what to do first, above
// its controls, a check box that keeps such notes coming for new documents,
// and buttons for the online help, the examples and the manual. Its controls send their actions to the
// spreadsheet's controller, its owner; the note goes away once the table
// has a column.
#include <memory>
#include <string>

#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/View.h"

class KRDataTable;

class KRDataTableHelpNote : public platform::View, private platform::ControlTarget {
public:
    static constexpr const char* kCommunityURL = "https://community.ambrel.org/";
    // Its actions.
    static constexpr const char* kTurnOff = "turnAutomaticPostItsOff:";
    static constexpr const char* kOnlineHelp = "showOnlineHelp:";
    static constexpr const char* kExamples = "showExamples:";
    static constexpr const char* kManual = "showManual:";

    explicit KRDataTableHelpNote(KRDataTable& owner);
    ~KRDataTableHelpNote() override;

    platform::Button& keepShowing() const { return *keepShowing_; }
    platform::Button& onlineHelp() const { return *onlineHelp_; }
    platform::Button& examples() const { return *examples_; }
    platform::Button& manual() const { return *manual_; }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    // The text's box: from above the buttons to the note's top, inset at the sides.
    static constexpr double kTextInset = 10, kTextBottom = 70;

    void performAction(const std::string& action, platform::ActionSender& sender) override;
    std::shared_ptr<platform::Button> button(const std::string& title, const char* action, platform::GraphicsRect frame);

    KRDataTable& owner_;
    std::shared_ptr<platform::Button> keepShowing_, onlineHelp_, examples_, manual_;
};
