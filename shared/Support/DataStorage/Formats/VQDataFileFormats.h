#pragma once
// The one place where the data-file formats besides the binary one join the
// opener: ASCII, MATLAB version 4, folder stacks (".qxdata") and netCDF.
// Start-up calls registerAll once; until then those files answer "invalid
// format". Calling it again changes nothing.
class VQDataFileFormats {
public:
    static void registerAll();
};
