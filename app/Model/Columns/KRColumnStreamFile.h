#pragma once
// How a text-holding column (text, number, date) stores a long UTF-8 stream
// in the package being written: as a file of its own.
#include <memory>
#include <optional>
#include <string>

class AmbrelColumn;
class VQCharacterArrayContainer;
struct KRSaveInfo;

// Saves the column's stream into the package as "<uuid>.binary": the file
// the column caches when it has one (counted as shared), else a new
// temporary file of the stream that the column then caches. Answers the
// file's name in the package, or none after "Could not create the file …"
// when the temporary file cannot be written, or after `fallbackMessage` when
// the file cannot go into the package; the caller then stores the texts inline.
std::optional<std::string> KRSaveStreamAsPackageFile(AmbrelColumn& column,
                                                     const std::shared_ptr<VQCharacterArrayContainer>& stream,
                                                     KRSaveInfo& info, const std::string& fallbackMessage);
