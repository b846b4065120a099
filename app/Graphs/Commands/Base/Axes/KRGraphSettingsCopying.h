#pragma once
// What the style sheet and the canvas of a Cartesian graph share when they
// copy their settings: picking keys out of a property list, putting a list
// on the general pasteboard under the command's type, and applying a list
// to the matching command of every other Cartesian graph of the document in
// one undo stream (polar graphs skipped).
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/PropertyList/PropertyList.h"

class DataDocumentDrawing;
class DataDrawingCommand;
namespace platform {
class ControlTarget;
class MenuItem;
}  // namespace platform

namespace KRGraphSettingsCopying {

// The command's self-contained stored form (its list "For a Dictionary"):
// what is copied and what is applied to the other graphs.
platform::PropertyList selfContainedList(DataDrawingCommand& command);
// An item of a gear menu sending the action to the target.
std::shared_ptr<platform::MenuItem> gearItem(const std::string& title, const std::string& action,
                                             platform::ControlTarget* target);
// The values of the list under the keys; keys without a value are left out.
platform::PropertyList pick(const platform::PropertyList& list, const std::set<std::string>& keys);
// Declares the single type on the general pasteboard and stores the list as
// a binary property list; false when it cannot be stored.
bool putOnPasteboard(const platform::PropertyList& list, const std::string& type);
// Sets the command chosen by `pick` in every other Cartesian graph of the
// source's document from the list, with undo, in one undo stream.
void applyToOtherGraphs(DataDrawingCommand& source, const platform::PropertyList& list,
                        const std::function<DataDrawingCommand*(DataDocumentDrawing&)>& target);
// More than one graph of the document is drawn in a canvas.
bool documentHasSeveralGraphs(DataDrawingCommand& command);

}  // namespace KRGraphSettingsCopying
