#pragma once
// The drawing description (qxg): the table of node types, the reader that
// picks a node class by an entry's "Type", and the qxg file.
//
// Types whose nodes this program does not draw yet are read as placeholders
// that keep their entries; entries of unknown types are skipped.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Quartz/VQDrawingBasic.h"

class VQDrawingGroup;

using VQDrawingQXGReader = std::function<VQDrawingBasic::Ptr(const platform::PropertyList& entry, VQDataStorage* file)>;

// The 17 type names with the node classes they select, in the table's order.
const std::vector<std::pair<std::string, std::string>>& VQDrawingQXGTypeNames();
// The type name of a node class; empty for classes without an entry.
std::string VQDrawingQXGTypeNameForClass(const std::string& className);
// Installs the reader of a type (the node classes of later libraries do).
void VQDrawingQXGRegisterReader(const std::string& typeName, VQDrawingQXGReader reader);
// The node of an entry; none when it is not a dictionary with a known
// text "Type" or its reader refuses it.
VQDrawingBasic::Ptr VQDrawingQXGReadNode(const platform::PropertyList& entry, VQDataStorage* file);

// The qxg file: {"Size": size text, "Graphic": the group's entry}.
struct VQQXGContents {
    std::shared_ptr<VQDrawingGroup> graphic;
    std::optional<_Point2D> size;  // width, height
};
std::optional<platform::PropertyList> VQDrawingQXGFileForm(const VQDrawingGroup& group, double width, double height);
// Written whole through the property-list codec (replacing an old file only on success).
bool VQDrawingWriteQXGFile(const std::filesystem::path& path, const VQDrawingGroup& group, double width,
                           double height);
std::optional<VQQXGContents> VQDrawingQXGFromFileForm(const platform::PropertyList& form);
std::optional<VQQXGContents> VQDrawingReadQXGFile(const std::filesystem::path& path);
std::optional<VQQXGContents> VQDrawingReadQXGData(const void* bytes, size_t length);
