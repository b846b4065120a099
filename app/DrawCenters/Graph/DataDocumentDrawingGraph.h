#pragma once
// A Cartesian graph: its command list starts with the style sheet, the
// canvas and the main axis; its commands are made from stored property
// lists through the command registry, an unknown "Type" becoming a
// placeholder that keeps the stored list.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/DrawCenters/Shared/DataDocumentDrawing.h"

class KRAxisSettings;
class KRDocumentLink;

class DataDocumentDrawingGraph : public DataDocumentDrawing {
public:
    std::string className() const override { return "DataDocumentDrawingGraph"; }
    // A new graph of a document with its head commands.
    static std::shared_ptr<DataDocumentDrawingGraph> createWithDocument(KRDocumentLink* document);

    // Style sheet, canvas and main axis, then their dependency links.
    void setTopCommands() override;
    // The index after the main axis (searched from index 2).
    std::optional<int64_t> whereDrawingCommandsStart() const override;
    KRAxisSettings* mainAxisCommand() const;
    // Removes one command with undo; the main axis, canvas and style sheet stay.
    void deleteCommandNumber(int64_t index) override;
    // A command for one stored list: none for a list without a text "Type";
    // "Analysis" is read as "Pivot", an empty type as "Main Axis".
    std::shared_ptr<DataDrawingCommand> controllerForPropertyList(const PropertyList& list,
                                                                  VQDataStorage* file) override;
    // Reads a stored graph: a reference to a graph file of the package, an
    // inline dictionary or a bare array of commands. A graph that cannot be
    // read gets the head commands.
    void fillFromPropertyList(const PropertyList& value, const std::optional<std::filesystem::path>& package,
                              VQDataStorage* file = nullptr);
};
