#pragma once
// Packing a file or folder into a zip archive and unpacking one, in-process
// through the archive library (no outside program is ever run). Every
// failure is reported and answered with false; unpacking never writes
// outside the destination folder.
#include <string>

class VQZipArchive {
public:
    // The source's parent folder is the root of the names: packing
    // "/x/y/Doc" gives entries "Doc", "Doc/a.txt", ...
    static bool compressInto(const std::string& source, const std::string& destination);
    // Unpacks into the folder (made when missing); entries that would land
    // outside it, links leading out, special files and archives past the
    // unpacking limits are refused and reported.
    static bool uncompressIntoDirectory(const std::string& archive, const std::string& destination);
};
