#include "app/Model/DataTable/OtherDocuments/KRConvertNetCDFDocument.h"

#include <filesystem>

#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

KRImportedColumns::Numbers valuesOf(const std::shared_ptr<VQDoubleArrayContainer>& array) {
    if (!array) return {};
    const double* p = array->constDoublePointer();
    return KRImportedColumns::Numbers(p, p + array->length());
}

// A dimension's name and the values of its coordinate variable.
struct Axis {
    std::string name;
    KRImportedColumns::Numbers coordinates;
};

std::optional<Axis> axisOf(VQnetcdfFile& file, int32_t number) {
    auto info = file.infoForDimensionNumber(number);
    const VQValue* name = info ? info->find("Name") : nullptr;
    const std::string* text = name ? VQAsString(*name) : nullptr;
    if (!text || !file.entryWithName(*text)) return std::nullopt;
    Axis axis{*text, valuesOf(file.readFlatDoubleArray(*text, VQnetCDFLocation{}))};
    if (axis.coordinates.empty()) return std::nullopt;
    return axis;
}

void addLongForm(KRImportedColumns& result, VQnetcdfFile& file, const VQDataFile_netCDFEntry& entry) {
    const std::vector<int32_t>& numbers = entry.dimensionNumbers();
    const size_t d = size_t(entry.numberOfDimensions());
    if (numbers.size() != d) return;
    std::vector<Axis> axes;
    int64_t rows = 1;
    for (int32_t number : numbers) {
        auto axis = axisOf(file, number);
        if (!axis) return;
        rows *= int64_t(axis->coordinates.size());
        if (rows > kNetCDFMostRows) {
            VQMessageCenter::addMessage("The netCDF variable \"" + entry.shortName() + "\" has more than " +
                                        std::to_string(kNetCDFMostRows) + " grid points; it is left out");
            return;
        }
        axes.push_back(std::move(*axis));
    }
    KRImportedColumns::Numbers values = valuesOf(file.readFlatDoubleArray(entry.shortName(), VQnetCDFLocation{}));
    if (int64_t(values.size()) != rows) return;
    // Dimension k repeats each coordinate once per point of the faster
    // dimensions before it, and the whole run once per point of the slower ones.
    int64_t inner = 1;
    for (const Axis& axis : axes) {
        const int64_t count = int64_t(axis.coordinates.size());
        KRImportedColumns::Numbers column;
        column.reserve(size_t(rows));
        for (int64_t outer = 0; outer < rows / (inner * count); ++outer)
            for (double c : axis.coordinates) column.insert(column.end(), size_t(inner), c);
        result.addNumbers(axis.name, std::move(column));
        inner *= count;
    }
    result.addNumbers(entry.longVariableName(), std::move(values));
}

}  // namespace

std::optional<KRImportedColumns> KRConvertNetCDFDocument(const std::string& path) {
    auto file = VQnetcdfFile::createWithFile(path, false, false);
    if (!file) return std::nullopt;
    if (!file->isOpen()) file->openFile();
    if (!file->filePointer()) return std::nullopt;
    KRImportedColumns result;
    const platform::NetCDF::File& library = *file->filePointer();
    // In the file's order of variables.
    for (int id = 0; id < library.variableCount(); ++id) {
        auto variable = library.variable(id);
        auto entry = variable ? file->entryWithName(variable->name) : nullptr;
        if (!entry) continue;
        const int d = entry->numberOfDimensions();
        if (d == 1) {
            KRImportedColumns::Numbers values = valuesOf(file->readFlatDoubleArray(entry->shortName(), VQnetCDFLocation{}));
            if (values.size() > 1) result.addNumbers(entry->longVariableName(), std::move(values));
        } else if (d >= 2 && d <= 4) {
            addLongForm(result, *file, *entry);
        }
    }
    return result;
}
