#pragma once
// Class state of the message centre that its source files share.
#include <optional>
#include <string>

class VQMessageCenter;

namespace vqmessages {

std::optional<std::string> descriptionForApp();
std::optional<std::string> tableFont();
bool isSharedCenter(const VQMessageCenter* center);

}  // namespace vqmessages
