#pragma once
// What the dependency menus (KRDependencyTracker) ask of the nodes they
// list and look through. Columns, drawing commands and variables are listed
// (KRTrackedObject); the settings that choose a column or a command stand
// for their choice (KRTrackedSelector); other settings stand for the object
// they are used inside (KRTrackedSetting). A node that is none of these
// (a graph, the table) is never listed.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class View;
}
class KRDependencyBase;
class KRDependencyTracker;

enum class KRTrackedKind { Command, Column, Variable };

class KRTrackedObject {
public:
    virtual ~KRTrackedObject() = default;
    virtual KRTrackedKind trackedKind() const = 0;
    // The tag of its menu items: a command's or a variable's serial number,
    // a column's column serial number.
    virtual int64_t trackedTag() = 0;
    // Its title in the menus (the kind's text when it has no name).
    virtual std::string trackedTitle() = 0;
    // Its place in the menu, smaller first: commands by graph and position,
    // columns in table order, variables in list order.
    virtual int64_t trackedOrder() = 0;
    // The icon of a command's item; none for the other kinds.
    virtual std::optional<std::string> trackedImage() { return std::nullopt; }
    virtual KRDependencyTracker& supplierTracker() = 0;
    virtual KRDependencyTracker& clientTracker() = 0;
    // A command that reads a node directly is listed among its clients only
    // when it is a graph command (not the style, the canvas or a group marker).
    virtual bool trackedAsDirectClient() const { return true; }

    // Pointing at it on screen: its row in its list (none when no row shows
    // it, as inside a closed group), the view the arrow points at (the icon
    // of a command or column, the name field of a variable), and the group
    // it lies in.
    virtual platform::View* trackedRowView() { return nullptr; }
    virtual platform::View* trackedPointView() { return nullptr; }
    virtual KRTrackedObject* trackedGroup() { return nullptr; }
    // A command: whether its graph is the current one, and that graph's row in the graph list.
    virtual bool trackedInCurrentGraph() { return true; }
    virtual platform::View* trackedGraphRowView() { return nullptr; }
    // A variable: whether it drives the document's animation.
    virtual bool trackedIsAnimation() { return false; }
    // A column, for the menu of its gear button: whether its row's origin
    // lies in the visible part of the column list.
    virtual bool trackedRowInVisiblePart() { return true; }
    // Its item was chosen: a column or command is selected; a variable is
    // only looked up.
    virtual void trackedSelect() {}
};

// A setting that chooses a column or a command: the choice, none without one.
class KRTrackedSelector {
public:
    virtual ~KRTrackedSelector() = default;
    virtual KRDependencyBase* trackedSelection() = 0;
};

// A setting used inside an owner (a column, a command, a variable or
// another setting); some also know the command they belong to.
class KRTrackedSetting {
public:
    virtual ~KRTrackedSetting() = default;
    virtual KRDependencyBase* trackedOwner() = 0;
    virtual bool answersTrackedCommand() { return false; }
    virtual KRDependencyBase* trackedCommand() { return nullptr; }
};
