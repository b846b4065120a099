#pragma once
// The picture of an example that keeps none, for the preview beside Help ›
// Examples: the graph a saved document's picture shows (the one it opens
// on, at the size it keeps) as this program's batch mode draws it, in a
// process of its own (a document is opened on the main thread only, and
// the menu must not wait for one); read back from a temporary file, which
// goes afterwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KRDesktopExamplePictures {

// The PNG bytes; none when the batch mode could not draw the document or
// took longer than half a minute (the process is then ended).
std::optional<std::vector<uint8_t>> drawnByTheBatchMode(const std::string& document);
// Makes it the folder menus' drawer of missing pictures.
void install();

}  // namespace KRDesktopExamplePictures
