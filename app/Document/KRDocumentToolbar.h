#pragma once
// The document window's toolbar: its identifiers and the item made for
// each, as the document answers the toolbar's delegate questions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Document/KRToolbarItem.h"

namespace KRDocumentToolbar {
constexpr const char* kIdentifier = "Commands-5.1";
constexpr const char* kFlexibleSpace = "NSToolbarFlexibleSpaceItem";
constexpr const char* kSpace = "NSToolbarSpaceItem";
constexpr const char* kShowColors = "NSToolbarShowColorsItem";
constexpr const char* kShowFonts = "NSToolbarShowFontsItem";
constexpr const char* kPrint = "NSToolbarPrintItem";
std::vector<std::string> defaultItemIdentifiers();
// Pre-release builds also offer "Scalar Field" and "Color Ramp Legend".
std::vector<std::string> allowedItemIdentifiers(bool preRelease);
// The items that add a command, as the menu bar's Commands menu offers them:
// the palette's, then the kinds only the menu adds; each action once, its
// label the name the kind's rows and undo names give it ("Multivariable Fit").
std::vector<KRToolbarItem> addCommandItems(bool preRelease);
// None for an identifier the table does not hold. `inserted`: the item goes
// into a toolbar (popover buttons get their view), else it is for the palette.
std::optional<KRToolbarItem> itemForIdentifier(const std::string& identifier, bool inserted);
// The image an item shows: from system version 11 on, the image named so
// with "24" added when the application has it; otherwise the image named so.
std::string imageForItem(const KRToolbarItem& item, int systemMajorVersion,
                         const std::function<bool(const std::string&)>& applicationHasImage);
// The loupe's and hover tool's images follow their state; every item is enabled.
bool validateToolbarItem(KRToolbarItem& item, bool loupeOn, bool hoverOn);
}  // namespace KRDocumentToolbar
