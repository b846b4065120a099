#pragma once
// Plain-function entry points through which the value-type code of the shared
// library (arrays, geometry, meshes, statistics) reports failures. They never
// throw; each forwards to the message centre as a serious message.
#include <string>

void VQPutErrorMessage(const char* text);
void VQPutOutOfRangeError1D(int index, int length);
void VQErrorMessage(const char* where, const char* what);
void VQErrorOutOfRange(const char* name, long i, long length);
void VQErrorOutOfRange(const char* name, long i, long j, long m, long n);
void VQErrorOutOfRange(const char* name, long i, long j, long k, long m, long n, long o);
std::string VQInt2String(int value);
