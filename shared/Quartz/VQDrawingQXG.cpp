/*
 * Turns property-list entries into drawing nodes and wraps a group with its size as a qxg file. An
 * entry's "Type" text is looked up in a process-wide registry, and the reader found there builds
 * the node; readers of nodes with children, such as the repeated stamp, read further entries from
 * inside that call. File and memory input both decode to a property list first and then meet in
 * VQDrawingQXGFromFileForm. The registry and the type-name table are separate lists, so a new kind
 * needs an entry in both.
 */
#include "shared/Quartz/VQDrawingQXG.h"

#include <map>
#include <mutex>

#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPDF.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingPlaceholder.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// One reader per type name, shared by all threads; lock_ guards the map in set and find.
class Registry {
public:
    // The local static is built on the first call, and the language makes other threads wait for
    // it, which is why the constructor can fill the map without taking lock_.
    static Registry& shared() {
        static Registry registry;
        return registry;
    }

    void set(const std::string& type, VQDrawingQXGReader reader) {
        std::lock_guard<std::mutex> lock(lock_);
        // Assignment replaces a reader already there, so a library can take over "Text" from the
        // placeholder. Nodes read before that stay placeholders.
        readers_[type] = std::move(reader);
    }

    // Answers a copy of the reader, so it runs after the lock is released. A reader may look up
    // types for nested entries, and calling it under this non-recursive mutex would then deadlock.
    // An unknown type gives an empty function.
    VQDrawingQXGReader find(const std::string& type) {
        std::lock_guard<std::mutex> lock(lock_);
        auto it = readers_.find(type);
        return it == readers_.end() ? VQDrawingQXGReader() : it->second;
    }

private:
    Registry() {
        readers_["Group"] = [](const platform::PropertyList& e, VQDataStorage* f) { return VQDrawingGroup::createFromQXG(e, f); };
        readers_["Drawing Path"] = VQDrawingPathFromObj::createFromQXG;
        readers_["Bezier Path"] = VQDrawingPathBezier::createFromQXG;
        readers_["Bitmap"] = VQDrawingBitmap::createFromQXG;
        readers_["Circles"] = VQDrawingPathCircleCollection::createFromQXG;
        readers_["Circle"] = VQDrawingPathCircle::createFromQXG;
        readers_["Ellipse"] = VQDrawingPathEllipse::createFromQXG;
        readers_["Lines"] = VQDrawingPathLineCollection::createFromQXG;
        readers_["Rectangle"] = VQDrawingPathRectangle::createFromQXG;
        readers_["CGPath"] = VQDrawingPathFromCGPath::createFromQXG;
        readers_["Cubic Bezier"] = VQDrawingCubicBezier::createFromQXG;
        readers_["Repeated"] = VQDrawingRepeated::createFromQXG;
        readers_["Color Gradient"] = VQDrawingGradient::createFromQXG;
        readers_["Two Color Noise"] = VQDrawingTwoColorNoise::createFromQXG;
        readers_["PDF"] = VQDrawingPDF::createFromQXG;
        // Kinds drawn by nodes of later libraries; until one registers its
        // reader, their entries are kept as they are.
        for (const char* type : {"Text", "Expression Text"}) {
            // The captured pointer refers to a string literal, so it stays valid however long the
            // reader is kept.
            readers_[type] = [type](const platform::PropertyList& e, VQDataStorage*) -> VQDrawingBasic::Ptr {
                return std::make_shared<VQDrawingPlaceholder>(type, e);
            };
        }
    }

    std::mutex lock_;
    std::map<std::string, VQDrawingQXGReader> readers_;
};

} // namespace

// Built once on the first call; the reference stays valid afterwards. Each class occurs once, so
// the reverse lookup has a single answer.
const std::vector<std::pair<std::string, std::string>>& VQDrawingQXGTypeNames() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"Group", "VQDrawingGroup"},
        {"Text", "VQDrawingText"},
        {"Drawing Path", "VQDrawingPathFromObj"},
        {"Cubic Bezier", "VQDrawingCubicBezier"},
        {"Bezier Path", "VQDrawingPathBezier"},
        {"Bitmap", "VQDrawingBitmap"},
        {"PDF", "VQDrawingPDF"},
        {"Circles", "VQDrawingPathCircleCollection"},
        {"Repeated", "VQDrawingRepeated"},
        {"Circle", "VQDrawingPathCircle"},
        {"Ellipse", "VQDrawingPathEllipse"},
        {"Lines", "VQDrawingPathLineCollection"},
        {"Expression Text", "VQDrawingExpressionText"},
        {"Color Gradient", "VQDrawingGradient"},
        {"Rectangle", "VQDrawingPathRectangle"},
        {"Two Color Noise", "VQDrawingTwoColorNoise"},
        {"CGPath", "VQDrawingPathFromCGPath"},
    };
    return table;
}

// A linear search by class name. "VQDrawingPathCircle" gives "Circle"; "VQDrawingPlaceholder" is
// not in the table and gives the empty string.
std::string VQDrawingQXGTypeNameForClass(const std::string& className) {
    for (const auto& [type, cls] : VQDrawingQXGTypeNames())
        if (cls == className) return type;
    return "";
}

void VQDrawingQXGRegisterReader(const std::string& typeName, VQDrawingQXGReader reader) {
    Registry::shared().set(typeName, std::move(reader));
}

VQDrawingBasic::Ptr VQDrawingQXGReadNode(const platform::PropertyList& entry, VQDataStorage* file) {
    if (!entry.isDictionary()) return nullptr;
    const platform::PropertyList* type = entry.get("Type");
    // A malformed entry is dropped silently, while a well-formed one of unknown type also adds a
    // message below.
    if (!type || !type->isString()) return nullptr;
    auto reader = Registry::shared().find(type->asString());
    if (!reader) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    // The reader may still answer null, and that is passed on.
    return reader(entry, file);
}

std::optional<platform::PropertyList> VQDrawingQXGFileForm(const VQDrawingGroup& group, double width, double height) {
    auto entry = group.qxgDescription();
    // Without a description of the group there is no form at all, rather than one lacking its
    // "Graphic".
    if (!entry) return std::nullopt;
    platform::PropertyList form = platform::PropertyList::dictionary();
    form.set("Size", platform::PropertyList::string(VQDrawingSizeText(width, height)));
    form.set("Graphic", std::move(*entry));
    return form;
}

bool VQDrawingWriteQXGFile(const std::filesystem::path& path, const VQDrawingGroup& group, double width,
                           double height) {
    auto form = VQDrawingQXGFileForm(group, width, height);
    // The test of form comes first, so a group that cannot be described never reaches the writer
    // and no file is touched.
    return form && platform::PropertyListCodec::writeFile(path, *form, platform::PropertyListCodec::Format::XML);
}

// "Graphic" is required, "Size" is not: when it is absent, not text or does not parse, the group
// is still returned and size stays unset, so callers must test it.
std::optional<VQQXGContents> VQDrawingQXGFromFileForm(const platform::PropertyList& form) {
    const platform::PropertyList* graphic = form.get("Graphic");
    if (!graphic) return std::nullopt;
    auto group = VQDrawingGroup::createFromQXG(*graphic);
    if (!group) return std::nullopt;
    VQQXGContents contents{group, std::nullopt};
    if (const platform::PropertyList* size = form.get("Size"); size && size->isString())
        contents.size = VQDrawingPointFromText(size->asString());
    return contents;
}

std::optional<VQQXGContents> VQDrawingReadQXGFile(const std::filesystem::path& path) {
    auto form = platform::PropertyListCodec::readFile(path);
    if (!form) return std::nullopt;
    return VQDrawingQXGFromFileForm(*form);
}

std::optional<VQQXGContents> VQDrawingReadQXGData(const void* bytes, size_t length) {
    auto form = platform::PropertyListCodec::fromData(bytes, length);
    if (!form) return std::nullopt;
    return VQDrawingQXGFromFileForm(*form);
}
