/*
 * Searches a view's subtree recursively, testing each subview before its descendants; the returned
 * pointer stays owned by the view tree.
 */
#include "shared/Support/Misc/VQViewAdditions.h"

#include "platform/UI/View.h"

platform::View* VQViewAdditions::viewWithIdentifier(const platform::View& root, const std::string& identifier) {
    for (const auto& s : root.subviews()) {
        if (s->identifier() == identifier) return s.get();
        if (platform::View* found = viewWithIdentifier(*s, identifier)) return found;
    }
    return nullptr;
}
