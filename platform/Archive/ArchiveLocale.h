#pragma once
// libarchive converts entry names to the character set of the current
// locale, which in a program that never called setlocale is ASCII: names in
// UTF-8 would be lost. File names here are UTF-8, so the calling thread reads
// and writes archives under a UTF-8 locale (never changing the process locale).
#include <locale.h>

namespace platform::Archive::detail {

class UTF8LocaleScope {
public:
    UTF8LocaleScope() {
        utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8_) old_ = uselocale(utf8_);
    }
    ~UTF8LocaleScope() {
        if (utf8_) {
            uselocale(old_);
            freelocale(utf8_);
        }
    }
    UTF8LocaleScope(const UTF8LocaleScope&) = delete;
    UTF8LocaleScope& operator=(const UTF8LocaleScope&) = delete;

private:
    locale_t utf8_ = static_cast<locale_t>(nullptr);
    locale_t old_ = static_cast<locale_t>(nullptr);
};

}  // namespace platform::Archive::detail
