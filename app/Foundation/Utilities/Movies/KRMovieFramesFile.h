#pragma once
// The entry names of a frames file, shared by its writer and its reader.
#include <string>

namespace KRMovieFramesFile {

inline constexpr const char* kKind = "Seq_image";
inline constexpr const char* kBox = "SeqInfo_image_BBox";
inline constexpr const char* kTimes = "SeqInfo_image_TimeValues";
// Read before kTimes when present; never written here.
inline constexpr const char* kSeriesTimes = "SeqSeriesInfo_image_TimeValues";

inline std::string frameName(long i) { return "image_" + std::to_string(i); }
inline std::string frameTimeName(long i) { return frameName(i) + "_time"; }

}  // namespace KRMovieFramesFile
