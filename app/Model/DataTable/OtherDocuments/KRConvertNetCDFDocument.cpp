#include "app/Model/DataTable/OtherDocuments/KRConvertNetCDFDocument.h"

#include <filesystem>

#include "app/Model/DataTable/OtherDocuments/KRNetCDFValues.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/NetCDF/NetCDF.h"
#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

using Mask = std::vector<uint8_t>;

// A variable's values as they are meant (missing ones masked, packed ones
// unpacked); none when it does not read.
struct Values {
    KRImportedColumns::Numbers numbers;
    Mask mask;
};

std::optional<Values> valuesOf(VQnetcdfFile& file, const std::string& name) {
    const platform::NetCDF::File& library = *file.filePointer();
    const auto id = library.variableIdByName(name);
    auto variable = id ? library.variable(*id) : std::nullopt;
    auto array = variable ? file.readFlatDoubleArray(name, VQnetCDFLocation{}) : nullptr;
    if (!array) return std::nullopt;
    const double* p = array->constDoublePointer();
    Values values{KRImportedColumns::Numbers(p, p + array->length()), {}};
    KRNetCDFValues::ofVariable(library, *variable).apply(values.numbers, values.mask);
    return values;
}

// A dimension's name and the values of its coordinate variable.
struct Axis {
    std::string name;
    Values coordinates;
};

// A dimension's coordinates: its coordinate variable's values or, without
// one, the positions along it (0, 1, 2, ...) under the dimension's name.
std::optional<Axis> axisOf(VQnetcdfFile& file, int32_t number) {
    auto info = file.infoForDimensionNumber(number);
    const VQValue* name = info ? info->find("Name") : nullptr;
    const std::string* text = name ? VQAsString(*name) : nullptr;
    if (!text) return std::nullopt;
    if (auto entry = file.entryWithName(*text); entry && entry->numberOfDimensions() == 1) {
        auto values = valuesOf(file, *text);
        if (!values || values->numbers.empty()) return std::nullopt;
        return Axis{*text, std::move(*values)};
    }
    const VQValue* size = info->find("Size");
    const VQNumber* count = size ? VQAsNumber(*size) : nullptr;
    if (!count || count->int64Value() < 1 || count->int64Value() > kNetCDFMostRows) return std::nullopt;
    Axis axis{*text, {}};
    axis.coordinates.numbers.resize(size_t(count->int64Value()));
    for (size_t i = 0; i < axis.coordinates.numbers.size(); ++i) axis.coordinates.numbers[i] = double(i);
    return axis;
}

// Copies of v: each element `inner` times, the whole run `outer` times.
template <class T>
std::vector<T> repeated(const std::vector<T>& v, int64_t inner, int64_t outer) {
    std::vector<T> out;
    out.reserve(v.size() * size_t(inner * outer));
    for (int64_t o = 0; o < outer; ++o)
        for (const T& x : v) out.insert(out.end(), size_t(inner), x);
    return out;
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
        rows *= int64_t(axis->coordinates.numbers.size());
        if (rows > kNetCDFMostRows) {
            VQMessageCenter::addMessage("The netCDF variable \"" + entry.shortName() + "\" has more than " +
                                        std::to_string(kNetCDFMostRows) + " grid points; it is left out");
            return;
        }
        axes.push_back(std::move(*axis));
    }
    auto values = valuesOf(file, entry.shortName());
    if (!values || int64_t(values->numbers.size()) != rows) return;
    // Dimension k repeats each coordinate once per point of the faster
    // dimensions before it, and the whole run once per point of the slower ones.
    int64_t inner = 1;
    for (const Axis& axis : axes) {
        const int64_t count = int64_t(axis.coordinates.numbers.size()), outer = rows / (inner * count);
        result.add(axis.name, repeated(axis.coordinates.numbers, inner, outer),
                   repeated(axis.coordinates.mask, inner, outer));
        inner *= count;
    }
    result.add(entry.longVariableName(), std::move(values->numbers), std::move(values->mask));
}

// The most characters a character variable may hold to be read.
constexpr size_t kMostCharacters = size_t(1) << 28;

// A text of a character variable: up to its first NUL, without the blanks that pad it.
std::string textOfRow(const char* p, size_t length) {
    size_t n = 0;
    while (n < length && p[n] != '\0') ++n;
    while (n > 0 && p[n - 1] == ' ') --n;
    std::string text(p, n);
    if (platform::TextEncoding::isValidUTF8(text)) return text;
    return platform::TextEncoding::convertToUTF8(text, "ISO-8859-1").value_or(std::string());
}

void addText(KRImportedColumns& result, const platform::NetCDF::File& library,
             const platform::NetCDF::Variable& variable, const std::string& name) {
    auto length = library.dimension(variable.dimensionIds[0]);
    if (!length || length->length == 0) return;
    if (length->length > kMostCharacters) {
        VQMessageCenter::addMessage("The netCDF character variable \"" + variable.name + "\" is too large; it is left out");
        return;
    }
    std::string characters(length->length, '\0');
    if (!library.read(variable.id, {0}, {length->length}, platform::NetCDF::Char, characters.data())) return;
    result.add(name, KRImportedColumns::Texts{textOfRow(characters.data(), characters.size())}, Mask(1, 1));
}

// A character variable of one dimension (one text) as a column of one text
// cell, and one of two dimensions (texts along the first, their characters
// along the second) as a text column; others are left out with a message.
void addTexts(KRImportedColumns& result, const platform::NetCDF::File& library,
              const platform::NetCDF::Variable& variable, const std::string& name) {
    if (variable.dimensionIds.size() == 1) return addText(result, library, variable, name);
    auto rows = variable.dimensionIds.size() == 2 ? library.dimension(variable.dimensionIds[0]) : std::nullopt;
    auto length = rows ? library.dimension(variable.dimensionIds[1]) : std::nullopt;
    if (!rows || !length) {
        VQMessageCenter::addMessage("The netCDF character variable \"" + variable.name + "\" has " +
                                    std::to_string(variable.dimensionIds.size()) +
                                    " dimensions; only texts along one dimension are read, so it is left out");
        return;
    }
    if (rows->length < 2 || length->length == 0) return;
    if (rows->length > kMostCharacters / length->length) {
        VQMessageCenter::addMessage("The netCDF character variable \"" + variable.name + "\" is too large; it is left out");
        return;
    }
    std::string characters(rows->length * length->length, '\0');
    if (!library.read(variable.id, {0, 0}, {rows->length, length->length}, platform::NetCDF::Char, characters.data()))
        return;
    KRImportedColumns::Texts texts;
    texts.reserve(rows->length);
    for (size_t r = 0; r < rows->length; ++r) texts.push_back(textOfRow(characters.data() + r * length->length, length->length));
    result.add(name, std::move(texts), Mask(rows->length, 1));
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
        if (variable->type == platform::NetCDF::Char) {
            addTexts(result, library, *variable, entry->longVariableName());
            continue;
        }
        const int d = entry->numberOfDimensions();
        if (d <= 1) {
            // A scalar and a variable of one value are columns of one row.
            auto values = valuesOf(*file, entry->shortName());
            if (values && !values->numbers.empty())
                result.add(entry->longVariableName(), std::move(values->numbers), std::move(values->mask));
        } else if (d >= 2 && d <= 4) {
            addLongForm(result, *file, *entry);
        }
    }
    return result;
}
