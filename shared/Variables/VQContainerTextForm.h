#pragma once
// The plain text forms of container values. Numbers are written as the C
// library's "%.16lg", "%.15e", "%g" and "%d" write them in the C locale, and
// read back as "%lg" and "%d" read them, whatever the locale of the process,
// so a file written under one locale reads back under any other.
#include <cstdio>
#include <string>

// "%.<precision>g" of the value ("inf", "-inf", "nan" for the others).
std::string VQTextG(double value, int precision = 6);
// "%.<precision>e" of the value.
std::string VQTextE(double value, int precision);
// "%.16lg": the form every container writes its doubles in.
inline std::string VQText16(double value) { return VQTextG(value, 16); }

// Writes the text; false when the stream refused it.
bool VQWriteText(FILE* stream, const std::string& text);

// Skips white space and reads one number as "%lg" does (sign, digits, point,
// exponent, "inf", "infinity", "nan"); false, with the stream after what was
// looked at, when there is none.
bool VQScanDouble(FILE* stream, double& value);
// Skips white space and reads one integer as "%d" does; false when there is
// none or it does not fit in 32 bits.
bool VQScanInt(FILE* stream, int& value);
// The bytes after the current position of a stream that can seek (a file);
// -1 for one that cannot (a pipe). Readers use it to size nothing past the data.
long VQBytesLeftInStream(FILE* stream);
// Reads `count` numbers in a row; false when one of them is missing.
bool VQScanDoubles(FILE* stream, double* values, int count);

// "[min,max]", each end with enough significant digits to tell the ends
// apart: ceil(−log10(|w| / (|min| + |max|))) + 2 for the width w, kept
// within 3 to 15 (3 for a width of 0 or one that is not finite).
std::string VQRangeText(double min, double max);
int VQRangeSignificantDigits(double min, double max);
