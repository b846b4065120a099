#pragma once
// The control beside a setting's name in a command's settings lines, made
// for the setting's kind through the setting's own hooks (its pop-up, field,
// well, check box or font button), so that every change the user makes in it
// goes through the setting: one undo step, and the graph redrawn.
#include <memory>

class KRInputController;
namespace platform {
class View;
}

namespace KRSettingControls {
// The setting's control: one it already holds is taken over (out of the
// view that held it); none for a kind that has nothing to show.
std::shared_ptr<platform::View> controlFor(KRInputController* input);
}  // namespace KRSettingControls
