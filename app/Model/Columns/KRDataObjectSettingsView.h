#pragma once
// The settings view of the data-store columns, as a model: a line for the
// state above the settings ("Not Connected"), the "Column Name" menu, and
// one labelled control per setting of the kind (a pop-up for a menu, a
// field for a text, a date picker for a date), top to bottom.
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class AmbrelColumn;
class KRDependencyBase;
class KRInputController;

namespace krdataobject {
// The view with the controls of the keys connected to the column's inputs;
// with `top`, the state line (put into it) and "Column Name" come first.
std::shared_ptr<platform::View> settingsView(AmbrelColumn& column, const std::vector<std::string>& keys,
                                             std::shared_ptr<platform::TextField>* top);
// The control of each key (and "Column Name") goes from one column's input
// to the other's; an input of `from` without controls moves nothing.
void moveSettingsUI(AmbrelColumn& to, AmbrelColumn& from, const std::vector<std::string>& keys);
void disconnectSettingsUI(AmbrelColumn& column, const std::vector<std::string>& keys);
// A label that is not edited, and the control for one input connected to it
// (a pop-up for a menu, a field for a text or a number, a token field for
// a token text, a date picker for a date); none for an input of another kind.
std::shared_ptr<platform::TextField> label(const std::string& text, const platform::GraphicsRect& frame);
std::shared_ptr<platform::View> controlFor(KRInputController* input, const platform::GraphicsRect& frame);
// The height of one line of the view.
inline constexpr double kLineHeight = 24;
}  // namespace krdataobject
