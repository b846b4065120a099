// Pasting whole columns of the data table ("AmbrelData") into the table
// shown: each column whose name and kind the object's structure has
// replaces that column's values from row 0, in one undo step.
#include <cmath>
#include <limits>
#include <set>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

using platform::PropertyList;

namespace {

constexpr const char* kColumnDataType = "AmbrelData";

std::optional<std::vector<double>> pastedNumbers(const PropertyList& item) {
    const PropertyList* n = item.get("Numbers");
    const PropertyList* m = item.get("Mask");
    auto numbers = n ? VQDoubleArrayContainer::convertFromRawFormat(*n) : nullptr;
    auto mask = m ? VQCharacterArrayContainer::convertFromRawFormat(*m) : nullptr;
    if (!numbers || !mask || numbers->length() == 0 || numbers->length() != mask->length()) return std::nullopt;
    std::vector<double> out(numbers->constDoublePointer(), numbers->constDoublePointer() + numbers->length());
    for (size_t i = 0; i < out.size(); ++i)
        if (mask->constCharPointer()[i] == 0) out[i] = std::numeric_limits<double>::quiet_NaN();
    return out;
}

std::optional<std::vector<std::string>> pastedTexts(const PropertyList& item) {
    const PropertyList* s = item.get("Strings");
    std::optional<PropertyList> list;
    if (s && s->isArray()) list = *s;
    else if (s && s->isData()) list = platform::SequentialArchive::decode(s->asData());
    if (!list || !list->isArray() || list->asArray().empty()) return std::nullopt;
    std::vector<std::string> out;
    for (const PropertyList& t : list->asArray()) out.push_back(t.isString() ? t.asString() : std::string());
    return out;
}

}  // namespace

void KRDataObjectDocument::paste() { pasteFrom(*platform::Pasteboard::generalPasteboard()); }

void KRDataObjectDocument::pasteFrom(const platform::Pasteboard& pasteboard) {
    if (!viewing_ || !viewingLast_ || !displayed_ || !structure_) return;
    const std::optional<platform::Pasteboard::Bytes> data = pasteboard.dataForType(kColumnDataType);
    const std::optional<PropertyList> items = data ? platform::PropertyListCodec::fromData(*data) : std::nullopt;
    if (!items || !items->isArray()) return;
    std::vector<std::pair<std::string, Values>> columns;
    std::set<std::string> pasted;
    for (const PropertyList& item : items->asArray()) {
        const PropertyList* properties = item.isDictionary() ? item.get("Properties") : nullptr;
        const PropertyList* name = properties && properties->isDictionary() ? properties->get("Name") : nullptr;
        if (!name || !name->isString() || pasted.count(name->asString())) continue;
        const PropertyList* type = properties->get("Type");
        const std::string kind = type && type->isString() ? type->asString() : "";
        const bool numbers = kind == "Binary" || kind == "Expression" || kind == "Data Object Binary";
        if (numbers ? !structure_->containsBinaryColumn(name->asString()) : !structure_->containsStringColumn(name->asString()))
            continue;
        if (numbers) {
            if (auto v = pastedNumbers(item)) columns.emplace_back(name->asString(), std::move(*v));
        } else if (auto t = pastedTexts(item)) {
            columns.emplace_back(name->asString(), std::move(*t));
        }
        if (!columns.empty() && columns.back().first == name->asString()) pasted.insert(name->asString());
    }
    if (!columns.empty()) setColumns(columns, whichSequence_, namesInElements_);
}

void KRDataObjectDocument::setColumns(const std::vector<std::pair<std::string, Values>>& columns, int64_t n,
                                      const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, Values>> earlier;
    for (const auto& [name, values] : columns) {
        Values* copy = workingCopy(name, n);
        if (copy && copy->index() != values.index()) continue;
        earlier.emplace_back(name, copy ? *copy : (values.index() == 0 ? Values(std::vector<double>())
                                                                        : Values(std::vector<std::string>())));
        if (copy) *copy = values;
        else mutableData_[size_t(n)][name] = values;
    }
    if (earlier.empty()) return;
    step([this, earlier, n, names] { setColumns(earlier, n, names); });
    if (n == whichSequence_) recomputeNumberOfRows();
    updateElement(n, names);
}
