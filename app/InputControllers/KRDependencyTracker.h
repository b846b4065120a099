#pragma once
// The dependency menus of a row's gear menu ("Suppliers", "Clients"): what
// a node reads from, or what reads it, through any number of links. The
// menu lists the commands, the columns and the variables reached, each
// under a disabled header ("Commands:", "Columns:", "Variables:"), the
// variables in the order of the document's list.
#include <memory>

#include "app/Utilities/Dependency/KRDependencyBase.h"
#include "platform/UI/Menu.h"

namespace KRDependencyTracker {

// Whether any node is reached (the node itself not counted).
bool reachesAny(const KRDependencyBase& origin, bool towardsSuppliers);
std::shared_ptr<platform::Menu> menuFor(const KRDependencyBase& origin, bool towardsSuppliers);

}  // namespace KRDependencyTracker
