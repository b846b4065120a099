#pragma once
// A menu item's key equivalent as GTK's accelerator: the models' Command
// key is GNOME's Ctrl, an upper-case letter adds Shift, and the function
// keys (the toolkit's private-use characters) are named as GTK names them.
// None for an empty or unusable equivalent.
#include <optional>
#include <string>

namespace platform {

std::optional<std::string> acceleratorOfKeyEquivalent(const std::string& key);

}  // namespace platform
