#include "app/Foundation/Utilities/KRDateStringToNumber.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/Foundation/Utilities/KRDateTextReading.h"
#include "shared/Support/Misc/VQTimeParsing.h"

double KRDateStringToNumber::convertFromPointer(const char*) const { return krdate::kNaN; }

double KRDateStringToNumber::convertFromString(std::string_view text) const {
    if (text.size() > kMaxTextLength || text.find('\0') != std::string_view::npos) return krdate::kNaN;
    char buffer[kMaxTextLength + 1];
    if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return convertFromPointer(buffer);
}

bool KRDateStringToNumber::parseSpaces(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

double VQParseTime(int64_t timeTag, const char* text, const char** end) {
    if (end) *end = text;
    switch (timeTag) {
    case 1:
        return *text == 0 ? 0.0 : krdate::kNaN;
    case 2: return VQParseHHMMAMPM(text, end);
    case 3: return VQParseHHMM(text, end);
    case 4: return VQParseHH_c_MM_c_SS(text, end);
    case 5: return VQParseHH_c_MM_c_SSAMPM(text, end);
    case 6: return VQParseHH_c_MM_c_SSS(text, end);
    case 7: return VQParseKKMMSSS(text, end);
    case 8: return VQParseKKMMSSZ(text, end);
    case 9: return VQParseHHMMSS(text, end);
    case 10: return VQParseHH_s_MM(text, end);
    default: return krdate::kNaN;
    }
}

namespace krdate {

double readTimeAndEnd(int64_t timeTag, const char* p) {
    double fullTime = 0;
    if (timeTag == 4 && readFullTime(p, fullTime)) return fullTime;
    const char* end = p;
    double time = VQParseTime(timeTag, p, &end);
    if (!std::isfinite(time)) return kNaN;
    return *skipSpaces(end) == 0 ? time : kNaN;
}

}  // namespace krdate
