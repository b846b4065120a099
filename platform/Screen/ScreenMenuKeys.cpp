#include "platform/Screen/ScreenMenuKeys.h"

#include <gtk/gtk.h>

namespace platform {

namespace {
// The toolkit's function-key characters (U+F704 is F1) and the keys with names.
constexpr gunichar kFirstFunctionKey = 0xF704;
constexpr gunichar kLastFunctionKey = 0xF726;  // F35
}  // namespace

std::optional<std::string> acceleratorOfKeyEquivalent(const std::string& key) {
    if (key.empty() || !g_utf8_validate(key.c_str(), static_cast<gssize>(key.size()), nullptr)) return std::nullopt;
    if (g_utf8_strlen(key.c_str(), static_cast<gssize>(key.size())) != 1) return std::nullopt;
    const gunichar c = g_utf8_get_char(key.c_str());
    if (c >= kFirstFunctionKey && c <= kLastFunctionKey) return "F" + std::to_string(c - kFirstFunctionKey + 1);
    std::string modifiers = "<Control>";
    gunichar base = c;
    if (g_unichar_isupper(c)) {
        modifiers = "<Shift><Control>";
        base = g_unichar_tolower(c);
    }
    const guint keyval = gdk_unicode_to_keyval(base);
    const char* name = gdk_keyval_name(keyval);
    // Characters without a key of their own have no accelerator.
    if (!name || keyval == GDK_KEY_VoidSymbol || (keyval & 0x01000000)) return std::nullopt;
    return modifiers + name;
}

}  // namespace platform
