#pragma once
// One item of the document window's toolbar as a model: what it shows, what
// it sends, and how it behaves when the toolbar is too narrow.
#include <string>

// What a toolbar item becomes in the overflow menu or a text-only toolbar:
// a menu item with its label and action, no key equivalent, and its image
// drawn at 16 x 16 points.
struct KRToolbarMenuForm {
    std::string title;
    std::string action;
    std::string keyEquivalent;
    std::string imageName;
    double imageWidth = 16, imageHeight = 16;
};

struct KRToolbarItem {
    std::string identifier;
    std::string label;       // also the palette label and the title of its menu form
    std::string imageName;   // the application image, "24" added on newer systems
    std::string toolTip;
    std::string action;      // the document's action; empty for a popover button
    int visibilityPriority = 0;  // 1000: kept longest in a narrow toolbar
    bool popoverButton = false;  // "Graph" and "Annotate" inserted into a toolbar
    double minimumSize = 0, maximumSize = 0;  // of a popover button's view, in points
    bool enabled = true;
    // The menu form of an ordinary item (a popover button has none).
    KRToolbarMenuForm menuForm() const { return {label, action, "", imageName}; }
};
