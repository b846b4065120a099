#pragma once
// The toolbar's two popover buttons ("Graph", "Annotate"): each shows a
// popover of further options whose buttons name document actions by their
// identifier, and help buttons that open the knowledge-base page of a topic.
// The popover's content lives from its showing to its closing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Control.h"

class KRToolbarView;

class KRToolbarButtonController : public platform::ControlTarget {
public:
    // Performs the named document action ("addPlot:"); false when the document has none of that name.
    using Responder = std::function<bool(const std::string& action)>;
    enum class Edge { MinX, MaxX };

    KRToolbarButtonController(std::string nibName, std::string imageName, Responder responder);

    const std::string& nibName() const { return nibName_; }
    const std::string& imageName() const { return imageName_; }

    // The view the toolbar item shows: a small toolbar view holding one
    // button with the controller's image, which opens the popover.
    std::shared_ptr<KRToolbarView> viewForToolbarItem();
    // Where the document's command list lies relative to the button (its
    // x in the button's coordinates), asked when the button is clicked.
    void setCommandListOffset(std::function<double()> offset) { commandListOffset_ = std::move(offset); }
    // "showWindowForButton:" from the button; "clickedOnToolbar:" does nothing.
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // The popover opens on the button's right edge when the command list
    // lies far to its left (more than 300 points), else on its left edge.
    void showWindowForButton(double commandListXInButton);
    bool popoverShown() const { return shown_; }
    std::optional<Edge> preferredEdge() const { return edge_; }
    int optionsLoads() const { return loads_; }
    void popoverDidClose();

    // A popover button: its identifier followed by ":" is the document's action.
    bool createButtonClicked(const std::string& identifier);
    // The knowledge-base address of the topic; none for an empty identifier
    // or without a support site.
    static std::optional<std::string> helpAddress(const std::string& identifier);
    // The support site's base address, a setting ("SupportSiteAddress").
    static constexpr const char* kSupportSiteSetting = "SupportSiteAddress";

private:
    std::string nibName_, imageName_;
    Responder responder_;
    bool shown_ = false;
    bool optionsLoaded_ = false;
    int loads_ = 0;
    std::optional<Edge> edge_;
    std::function<double()> commandListOffset_;
};
