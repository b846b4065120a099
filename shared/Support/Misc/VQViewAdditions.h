#pragma once
// Finding a view by its identifier anywhere below another view.
#include <string>

namespace platform {
class View;
}

class VQViewAdditions {
public:
    // The first view below the root (depth first, in order) whose identifier
    // is the text; the root itself is not compared. None when there is none.
    static platform::View* viewWithIdentifier(const platform::View& root, const std::string& identifier);
};
