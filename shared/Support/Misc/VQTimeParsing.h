#pragma once
// Parsers for the time-of-day, time-zone and month-name pieces of date texts.
// Each takes a NUL-terminated text and the address of an end pointer: the
// pointer is first set to the start of the text and, on success, moved past
// what was consumed. A text that does not match gives NaN (0 for months).
#include <cstdint>

// hours ":" minutes ":" seconds (a floating-point number); hours ≤ 23.
double VQParseHH_c_MM_c_SSS(const char* text, const char** end);
// The same with hours up to 24 (24 counts as 0).
double VQParseKKMMSSS(const char* text, const char** end);
// hours ":" minutes ":" and optional whole-second digits.
double VQParseHH_c_MM_c_SS(const char* text, const char** end);
// hours ":" and optional minute digits.
double VQParseHHMM(const char* text, const char** end);
// hours, one or more spaces, optional minute digits.
double VQParseHH_s_MM(const char* text, const char** end);
// exactly 5 (HMMSS) or 6 (HHMMSS) digits.
double VQParseHHMMSS(const char* text, const char** end);
// hours ":" minutes ":" optional seconds, optional spaces, then A or P; hours 1...12.
double VQParseHH_c_MM_c_SSAMPM(const char* text, const char** end);
// hours ":" optional minutes, optional spaces, then A or P; hours ≤ 23.
double VQParseHHMMAMPM(const char* text, const char** end);
// hours ":" minutes ":" seconds with an optional fraction, then a time zone;
// the result is UTC seconds (local seconds minus the zone's offset).
double VQParseKKMMSSZ(const char* text, const char** end);

// "Z", "+"/"-" followed by an offset, or "GMT" followed by a signed offset:
// the offset in seconds east of UTC.
double VQParseTimeZone(const char* text, const char** end);
// A signed offset at its sign: "+05:30", "-5:30:15", "+0530", "+123".
double VQParseTimeZoneTime(const char* text, const char** end);

// 1...12 for an English month name or its three-letter abbreviation (any case), else 0.
int32_t VQMonthNumberFromString(const char* text, const char** end);
