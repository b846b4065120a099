#pragma once
// Where a netCDF read looks: the file within a stack, the time value of a
// time-dependent variable, and the time value's index inside its file (the
// stack fills the last one; a single file uses only the time number).
#include <cstdint>

struct VQnetCDFLocation {
    int32_t fileNumber = 0;
    int32_t timeNumber = 0;
    int32_t entryNumberInsideFile = 0;
};
