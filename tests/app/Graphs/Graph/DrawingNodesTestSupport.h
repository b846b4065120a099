#pragma once
// Every node of a kind below a drawing, in drawing order: what the drawing
// tests of the commands look for in a command's output.
#include <memory>
#include <vector>

#include "shared/Quartz/VQDrawingGroup.h"

namespace drawing_test {

template <class T>
void collect(const VQDrawingBasic::Ptr& node, std::vector<std::shared_ptr<T>>& out) {
    if (auto leaf = std::dynamic_pointer_cast<T>(node)) out.push_back(leaf);
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node))
        for (const auto& child : group->children()) collect(child, out);
}

template <class T>
std::vector<std::shared_ptr<T>> all(const VQDrawingBasic::Ptr& node) {
    std::vector<std::shared_ptr<T>> out;
    collect(node, out);
    return out;
}

}  // namespace drawing_test
