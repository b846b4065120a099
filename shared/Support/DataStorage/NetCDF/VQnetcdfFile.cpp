// Opening a netCDF file and building its catalogue: dimensions, coordinate
// values, variables with their attributes and descriptions, and the time axis.
#include "shared/Support/DataStorage/NetCDF/VQnetcdfFile.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "platform/Compression/TextEncoding.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/DataStorage/NetCDF/VQStupidLockForNETCDF.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// With no NUL in the bytes, find gives npos and the whole string is kept; "m/s\0\0" becomes "m/s".
std::string upToNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

// The values are copied, so the vector may be changed or dropped afterwards. A failed allocation
// passes through as null, and an empty vector gives a container of length zero.
std::shared_ptr<VQDoubleArrayContainer> containerOf(const std::vector<double>& values) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(values.size());
    if (c && !values.empty()) std::copy(values.begin(), values.end(), c->mutableDoublePointer());
    return c;
}

std::vector<double> indexTimes(int64_t n) {
    std::vector<double> t(size_t(std::max<int64_t>(n, 0)));
    std::iota(t.begin(), t.end(), 0.0);
    return t;
}

// The cases are netCDF's external type numbers. A variable of a higher type is still catalogued,
// with "Unknown" in its description.
const char* typeName(int type) {
    switch (type) {
        case 1: return "Byte";
        case 2: return "Char";
        case 3: return "Short";
        case 4: return "Integer";
        case 5: return "Float";
        case 6: return "Double";
        default: return "Unknown";
    }
}

}  // namespace

// Taking the lock makes the close wait for a thread that is still inside lock() and unlock().
VQnetcdfFile::~VQnetcdfFile() {
    std::lock_guard<std::mutex> guard(accessLock_);
    file_.reset();
}

VQnetcdfFile::Ptr VQnetcdfFile::createWithFile(const std::optional<std::string>& path, bool useTimeValues,
                                               bool relativeToFirstTime) {
    if (!path) return nullptr;
    auto f = std::make_shared<VQnetcdfFile>();
    f->fileName_ = *path;
    {
        // The process-wide lock covers only the open itself; it is released before catalogue()
        // starts reading.
        std::lock_guard<std::recursive_mutex> opening(VQStupidLockForNETCDF::shared());
        // Receives the reason for a failed open. The rfind call with position 0 is a starts-with
        // test, so a message appears only for reasons that begin with the reader failure prefix.
        std::string why;
        f->file_ = platform::NetCDF::File::open(*path, &why);
        // A netCDF-4 file whose reader stopped is damaged, not merely of another format.
        if (!f->file_ && why.rfind(platform::NetCDF::kReaderFailure, 0) == 0)
            VQMessageCenter::addMessage("The file \"" + *path + "\" could not be read: " + why + ".");
    }
    if (!f->file_) return nullptr;
    if (!f->catalogue(useTimeValues, relativeToFirstTime)) return nullptr;
    return f;
}

// Null means the attribute is missing or its name is not UTF-8, and catalogue() then leaves it
// out. Otherwise the dictionary holds the name twice, the index, and a value whose form depends on
// the stored type.
std::shared_ptr<VQDictionary> VQnetcdfFile::attributeDictionary(int variableId, int index) {
    auto a = file_->attribute(variableId, index);
    if (!a || !platform::TextEncoding::isValidUTF8(a->name)) return nullptr;
    auto d = VQDictionary::create();
    d->set("Name", a->name);
    d->set("Short Name", a->name);
    if (a->type == platform::NetCDF::Char) {
        auto text = file_->attributeText(variableId, a->name, a->length);
        // The cut at the first NUL comes before the UTF-8 check, so padding bytes behind the text
        // cannot make it fail.
        const std::string value = text ? upToNul(*text) : std::string();
        d->set("Value", text && platform::TextEncoding::isValidUTF8(value) ? value : std::string("Could not parse string"));
    } else if (a->type >= platform::NetCDF::Short && a->type <= platform::NetCDF::Double) {
        // At most 1,048,576 elements are requested, whatever length the file states. Only the
        // first is kept: an attribute holding 0 and 100 is recorded as 0. If nothing could be
        // read, "Value" is not set.
        auto numbers = file_->attributeNumbers(variableId, a->name, a->type, std::min<size_t>(a->length, 1 << 20));
        if (numbers && !numbers->empty()) {
            const double v = numbers->front();
            // Short and Int values fit exactly in a double, so turning them back into integers
            // loses nothing.
            const bool integer = a->type == platform::NetCDF::Short || a->type == platform::NetCDF::Int;
            d->set("Value", integer ? VQNumber::integer(int64_t(v)) : VQNumber::real(v));
        }
    } else {
        d->set("Value", std::string("Attribute type I haven't seen yet."));
    }
    d->set("Number", VQNumber::integer(index));
    return d;
}

// The order matters: dimension sizes come first because entries are described with them, and
// coordinates and times come after the variables because both look them up by name. An unusable
// dimension, variable or attribute is passed over without failing the whole catalogue.
bool VQnetcdfFile::catalogue(bool useTimeValues, bool relativeToFirstTime) {
    std::error_code ec;
    fileSize_ = std::filesystem::file_size(fileName_, ec);
    if (ec) fileSize_ = 0;
    // For a netCDF-4 file of 10,000 bytes the product is 10,320,000, so the floor of 16,777,216
    // applies; at 1,000,000 bytes the limit is 1,032,000,000. If the size query failed, a classic
    // file gets a limit of 0 and no coordinate values are loaded.
    maxValueBytes_ = file_->isClassic() ? fileSize_ : std::max<uint64_t>(fileSize_ * 1032, uint64_t(16) << 20);

    // Dimensions: sizes by number, and an info for every named one.
    const auto dims = file_->dimensions();
    // Starting at -1 makes the table empty when there are no dimensions. Sizes are indexed by id
    // rather than by position, and the table stops at 65,536 slots so that one large id cannot
    // force a huge allocation.
    int32_t largestId = -1;
    for (const auto& d : dims) largestId = std::max(largestId, int32_t(d.id));
    std::vector<int64_t> sizes(size_t(std::min(largestId + 1, int32_t(1 << 16))), 0);
    for (const auto& d : dims) {
        if (d.id < 0 || size_t(d.id) >= sizes.size()) continue;
        // The size is stored before the name test, so an unnamed dimension still counts in the
        // shapes of variables although it gets no info.
        sizes[size_t(d.id)] = int64_t(std::min<size_t>(d.length, size_t(INT64_MAX)));
        if (d.name.empty()) continue;
        auto info = VQDictionary::create();
        info->set("Number", VQNumber::integer(d.id));
        info->set("Size", VQNumber::integer(sizes[size_t(d.id)]));
        info->set("Name", d.name);
        dimensions_[d.name] = info;
    }

    // The time dimension, only by its name.
    std::string timeName;
    // The order is a preference: with both "T" and "time" present, "time" is used.
    for (const char* candidate : {"time", "Time", "T"})
        if (timeName.empty() && dimensions_.count(candidate)) timeName = candidate;
    // Stays -1 when no time axis is wanted or found, or when it exceeds the cap. Such a dimension
    // is then treated like any other, and readTimes() falls back to a single time.
    int32_t timeNumber = -1;
    if (useTimeValues && !timeName.empty()) {
        const auto& info = dimensions_[timeName];
        const int64_t size = VQAsNumber(*info->find("Size"))->int64Value();
        if (size > kMaxTimeValues)
            VQMessageCenter::addMessageLongVersion(
                "Too many time values",
                "Too many entries for the time dependence.  Cap at 1 million entries.  # of entries = " +
                    std::to_string(size));
        else
            timeNumber = int32_t(VQAsNumber(*info->find("Number"))->int64Value());
    }

    // Variables.
    std::vector<Entry::Ptr> entries;
    const int count = file_->variableCount();
    for (int i = 0; i < count; ++i) {
        auto v = file_->variable(i);
        if (!v || !platform::TextEncoding::isValidUTF8(v->name)) continue;
        auto e = Entry::createWithShortName(v->name);
        // The library's own index is kept, because later lookups pass it back to
        // file_->variable(). Skipped variables therefore leave gaps in the numbers.
        e->setNumber(i);
        std::vector<std::shared_ptr<VQDictionary>> list;
        std::map<std::string, std::shared_ptr<VQDictionary>> byName;
        for (int a = 0; a < v->attributeCount; ++a) {
            auto d = attributeDictionary(i, a);
            if (!d) continue;
            const std::string name = *VQAsString(*d->find("Name"));
            if (name == "long_name")
                if (const std::string* text = VQAsString(*d->find("Value"))) e->setLongVariableName(*text);
            list.push_back(d);
            byName[name] = d;
        }
        addDimensionInformationFor(*v, *e, sizes, timeNumber);
        e->setAttributesByName(std::move(list), std::move(byName));
        // The map and the vector share the same entry objects, so sorting the vector later does
        // not disturb lookups by name.
        variablesByName_[v->name] = e;
        entries.push_back(e);
    }
    readCoordinates();
    readTimes(timeNumber, timeName, relativeToFirstTime);

    // A stable sort keeps file order for names that compare equal, such as "U" and "u".
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry::Ptr& a, const Entry::Ptr& b) { return a->compareNames(*b) < 0; });
    variables_ = std::move(entries);
    // Both maps point to the same info objects, so the coordinate values are also found by number.
    for (const auto& [name, info] : dimensions_)
        dimensionByNumber_[int32_t(VQAsNumber(*info->find("Number"))->int64Value())] = info;
    return true;
}

// A coordinate variable is a one-dimensional variable with the name of a dimension. Whenever a
// test or the read fails, the info simply stays without "Values".
void VQnetcdfFile::readCoordinates() {
    for (auto& [name, info] : dimensions_) {
        auto it = variablesByName_.find(name);
        if (it == variablesByName_.end()) continue;
        auto v = file_->variable(it->second->number());
        if (!v || v->dimensionIds.size() != 1) continue;
        const int64_t size = VQAsNumber(*info->find("Size"))->int64Value();
        if (size > kMaxCoordinateValues) {
            VQMessageCenter::addMessageLongVersion(
                "Too many entries in a netCDF dimension",
                "Too many entries in a netCDF dimension.  Variable = " + name +
                    ", # of entries = " + std::to_string(size));
            continue;
        }
        if (v->type != platform::NetCDF::Float && v->type != platform::NetCDF::Double) continue;
        // Tested before the buffers are allocated, so a size the file could not back costs no
        // memory: 1,000 doubles need a limit of at least 8,000 bytes.
        if (uint64_t(size) * platform::NetCDF::sizeOfType(v->type) > maxValueBytes_) continue;
        std::vector<double> values(static_cast<size_t>(size));
        bool ok;
        if (v->type == platform::NetCDF::Float) {
            // The read fills a buffer of the stored type, so floats go through their own buffer
            // and are widened afterwards.
            std::vector<float> f(static_cast<size_t>(size));
            ok = file_->read(v->id, {0}, {size_t(size)}, platform::NetCDF::Float, f.data());
            std::copy(f.begin(), f.end(), values.begin());
        } else {
            ok = file_->read(v->id, {0}, {size_t(size)}, platform::NetCDF::Double, values.data());
        }
        if (!ok) continue;
        info->set("Values", std::static_pointer_cast<VQArrayContainer>(containerOf(values)));
        // Taken from the first two values alone: 10, 12.5, 15 gives start 10 and stride 2.5. Even
        // spacing is not checked, and shorter axes get neither key.
        if (values.size() >= 3) {
            info->set("start", VQNumber::real(values[0]));
            info->set("stride", VQNumber::real(values[1] - values[0]));
        }
    }
}

// Fills nativeTimes_ with the times before any shift and times_ with those after it. Stored times
// of 5, 6, 8 read relative to the first give 5, 6, 8 and 0, 1, 3.
void VQnetcdfFile::readTimes(int32_t timeNumber, const std::string& timeName, bool relativeToFirstTime) {
    std::optional<std::vector<double>> values, native;
    if (!timeName.empty() && timeNumber >= 0) {
        const int64_t n = VQAsNumber(*dimensions_[timeName]->find("Size"))->int64Value();
        auto it = variablesByName_.find(timeName);
        auto v = it == variablesByName_.end() ? std::nullopt : file_->variable(it->second->number());
        // A time dimension without a variable is accepted silently and counted 0, 1, 2.
        if (it == variablesByName_.end()) {
            values = indexTimes(n);
            native = values;
        } else if (!v || v->dimensionIds.size() != 1 || v->dimensionIds[0] != timeNumber) {
            VQMessageCenter::addMessage("Time needs to be defined, and be one dimensional.");
            values = indexTimes(n);
            native = values;
        } else {
            // Only Float and Double are read. Other types leave the zeros, which the check below
            // replaces by indices once there are two or more.
            std::vector<double> t(static_cast<size_t>(n), 0.0);
            bool ok = true;
            if (v->type == platform::NetCDF::Float) {
                std::vector<float> f(static_cast<size_t>(n));
                ok = n == 0 || file_->read(v->id, {0}, {size_t(n)}, platform::NetCDF::Float, f.data());
                std::copy(f.begin(), f.end(), t.begin());
            } else if (v->type == platform::NetCDF::Double) {
                ok = n == 0 || file_->read(v->id, {0}, {size_t(n)}, platform::NetCDF::Double, t.data());
            }
            if (!ok) t = indexTimes(n);  // values that could not be read are never used
            // Equal neighbours fail too, so 0, 1, 1 is replaced as a whole by 0, 1, 2. The loop
            // stops at the first failure, which gives one message per file.
            for (size_t i = 1; i < t.size(); ++i)
                if (t[i - 1] >= t[i]) {
                    VQMessageCenter::addMessageLongVersion(
                        "Time needs to be strictly increasing.",
                        "Time values need to be increasing in the file \n\"" + fileName_ +
                            "\"\nReverting to the times 0,1,2,...");
                    t = indexTimes(n);
                    break;
                }
            // Must be copied before the shift below, or the original times would be lost.
            native = t;
            if (!t.empty()) {
                // Held in its own variable because the loops overwrite t[0] first. Times of -2, 0,
                // 3 become 0, 2, 5.
                const double first = t[0];
                if (relativeToFirstTime) {
                    for (double& x : t) x -= first;
                } else if (first < 0) {
                    VQMessageCenter::addMessageLongVersion(
                        "First time value needs to be >=0.",
                        "First time value in \"" + fileName_ + "\" needs to be >=0, shifting time to start at 0.");
                    for (double& x : t) x -= first;
                }
            }
            values = t;
        }
    } else {
        // Without a time axis there is still one time, 0.
        values = std::vector<double>{0.0};
        native = values;
    }
    if (native) nativeTimes_ = containerOf(*native);
    // With a time dimension of length zero, times_ stays null while nativeTimes_ is built from the
    // empty list.
    if (values && !values->empty()) {
        times_ = containerOf(*values);
        if (!nativeTimes_) nativeTimes_ = times_;
    }
}

// The file lists the slowest-varying dimension first, and the entry stores them reversed. A Float
// with time 12, then 90, then 180 gets dimensions 180, 90, the size text "2D Array" and the
// description "180 x 90 array - Float - 12 time values".
void VQnetcdfFile::addDimensionInformationFor(const platform::NetCDF::Variable& variable, Entry& entry,
                                              const std::vector<int64_t>& dimensionSizes, int32_t timeNumber) {
    const std::string type = typeName(variable.type);
    entry.setType(variable.type);
    // An id outside the table counts as size 0 instead of being read out of bounds.
    auto sizeOf = [&dimensionSizes](int id) {
        return id >= 0 && size_t(id) < dimensionSizes.size() ? dimensionSizes[size_t(id)] : int64_t(0);
    };
    const auto& ids = variable.dimensionIds;
    if (ids.empty()) {
        entry.setVariableDescription("Single Value - " + type);
        entry.setSizeDescription("Single Value");
        entry.setDimensions({});
        entry.setDimensionNumbers({});
        return;
    }
    std::string timeText;
    size_t skip = 0;
    // Time counts only as the first dimension; in any other position it is an ordinary part of the
    // shape.
    if (ids[0] == timeNumber) {
        const int64_t n = sizeOf(ids[0]);
        entry.setDependsOnTime(true);
        entry.setNumberOfTimeValues(int32_t(std::min<int64_t>(n, INT32_MAX)));
        timeText = n == 1 ? "1 time value" : std::to_string(n) + " time values";
        skip = 1;
    }
    const size_t k = ids.size() - skip;
    entry.setSizeDescription(k == 0 ? "Number" : k == 1 ? "List of Numbers" : std::to_string(k) + "D Array");
    std::vector<int64_t> sizes;
    std::vector<int32_t> numbers;
    std::string shape;
    for (size_t i = 0; i < k; ++i) {
        const int id = ids[skip + i];
        const int64_t size = sizeOf(id);
        // Both lists are filled from the front, so the same index in each refers to the same
        // dimension.
        sizes.insert(sizes.begin(), size);
        numbers.insert(numbers.begin(), id);
        if (i == 0)
            shape = k == 1 ? (size == 1 ? "1 entry" : std::to_string(size) + " entries") : std::to_string(size) + " array";
        else
            shape = std::to_string(size) + " x " + shape;
    }
    if (!timeText.empty())
        entry.setVariableDescription(shape.empty() ? type + " - " + timeText : shape + " - " + type + " - " + timeText);
    else
        entry.setVariableDescription(shape.empty() ? "Empty" : shape + " - " + type);
    entry.setDimensions(std::move(sizes));
    entry.setDimensionNumbers(std::move(numbers));
}

// Null for an unknown number, and for a dimension without a name, since only named ones have an
// info.
std::shared_ptr<VQDictionary> VQnetcdfFile::infoForDimensionNumber(int32_t number) const {
    auto it = dimensionByNumber_.find(number);
    return it == dimensionByNumber_.end() ? nullptr : it->second;
}

VQnetcdfFile::Entry::Ptr VQnetcdfFile::entryWithName(const std::string& name) const {
    auto it = variablesByName_.find(name);
    return it == variablesByName_.end() ? nullptr : it->second;
}

// An unknown name gives false, the same as a variable without time.
bool VQnetcdfFile::entryDependsOnTime(const std::string& name) const {
    auto e = entryWithName(name);
    return e && e->dependsOnTime();
}

// The mutex is not recursive, so a thread that already holds lock() must not call this or
// closeFile().
bool VQnetcdfFile::isOpen() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return file_ != nullptr;
}

void VQnetcdfFile::closeFile() {
    std::lock_guard<std::mutex> guard(accessLock_);
    file_.reset();
}

// Does nothing when already open. The catalogue is not rebuilt, so its numbers are applied to
// whatever the path now holds. A failed open gives no message and leaves the handle null, which
// isOpen() reports.
void VQnetcdfFile::openFile() {
    if (file_) return;
    std::lock_guard<std::recursive_mutex> opening(VQStupidLockForNETCDF::shared());
    file_ = platform::NetCDF::File::open(fileName_);
}

std::optional<std::string> VQnetcdfFile::readAttribute(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (!file_) {
        VQMessageCenter::addMessage("netCDF File is closed");
        return std::nullopt;
    }
    auto a = file_->attribute(platform::NetCDF::File::kGlobal, name);
    if (!a || a->type != platform::NetCDF::Char) return std::nullopt;
    auto text = file_->attributeText(platform::NetCDF::File::kGlobal, name, a->length);
    if (!text) return std::nullopt;
    // Cut at the NUL before the UTF-8 check, as for catalogued attributes, but invalid text gives
    // none here instead of a placeholder.
    const std::string value = upToNul(*text);
    if (!platform::TextEncoding::isValidUTF8(value)) return std::nullopt;
    return value;
}
