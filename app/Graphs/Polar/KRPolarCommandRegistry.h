#pragma once
// The command kinds a polar graph rebuilds from a stored "Type": its head
// commands ("Style Settings", "Canvas Settings", "Main Axis"), the polar
// plot ("Plot"), group markers ("Open", "Close") and text blocks ("Text
// Block"). A name read from a file is only ever looked up here; the
// Cartesian registry is not consulted, so a Cartesian kind never enters a
// polar list.
#include <memory>
#include <string>

class DataDrawingCommand;
class DataDocumentDrawing;

class KRPolarCommandRegistry {
public:
    static bool knows(const std::string& type);
    // None for a type the polar graph does not know.
    static std::shared_ptr<DataDrawingCommand> create(const std::string& type, DataDocumentDrawing* graph);
};
