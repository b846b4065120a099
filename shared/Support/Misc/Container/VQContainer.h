#pragma once
// The root of every data container: the object values (points, paths,
// regions, meshes, number lists, file names, ...) that columns, variables,
// drawing commands and expressions hand to each other.
//
// The root gives every kind two dictionaries of named parameters (those the
// kind offers, and extra ones attached to one value), a serial number that
// identifies the stored data a value shares with its copies, a fixed set of
// operations with a base behaviour, and the saving and reading back of the
// extra parameters next to the container's own entry in a data storage.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/Misc/Container/VQValue.h"

class VQArrayContainer;
class VQDataStorage;
namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
class PropertyList;
}  // namespace platform

class VQContainer : public std::enable_shared_from_this<VQContainer> {
public:
    VQContainer() = default;
    virtual ~VQContainer();
    VQContainer(const VQContainer&) = delete;
    VQContainer& operator=(const VQContainer&) = delete;

    // The class name ("VQContainerPath2D"); the type name is what follows the
    // leading "VQContainer" ("Path2D").
    virtual std::string className() const { return "VQContainer"; }
    std::string typeName() const;
    static std::string typeNameOfClass(const std::string& className);

    // Operations meant to be overridden.
    virtual bool isEmpty() const { return false; }
    virtual int64_t memoryUsed() const { return 0; }
    virtual bool isEqualTo(const VQContainer& other) const { return this == &other; }
    virtual std::shared_ptr<VQContainer> sharedPortion() const { return nullptr; }
    virtual int64_t sharedSize() const { return 0; }
    virtual std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared);
    virtual VQValue returnParameter(const std::optional<std::string>& name) const;
    virtual platform::PropertyList convertToRawFormat() const;  // none (Kind::None) at the root
    // Writes the extra parameters; subclasses call this first, then write
    // their own data under the name.
    virtual void saveIntoFile(VQDataStorage& storage, const std::string& name) const;
    // The archived form: the serial number under "SN"; subclasses add their keys.
    virtual void encodeWithCoder(platform::KeyedArchiver& coder) const { encodeSerialNumber(coder); }
    // A container that wraps an array container answers it (data storages write it).
    virtual std::shared_ptr<VQArrayContainer> numbersArray() const { return nullptr; }

    // Serial number of the stored data; none when the container has none.
    const std::optional<int64_t>& serialNumber() const { return serialNumber_; }
    void encodeSerialNumber(platform::KeyedArchiver& coder) const;
    // Reads "SN" into a serial number (as initWithSerialNumberCoder does).
    void initWithSerialNumberCoder(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<VQContainer> initWithCoder(const platform::KeyedUnarchiver& coder);
    static bool supportsSecureCoding() { return true; }

    // The parameters this kind offers: name -> type name ("Real Number", ...).
    std::shared_ptr<VQDictionary> possibleParameters() const;
    void setPossibleParameters(std::shared_ptr<VQDictionary> parameters);
    // Parameters attached to this value (read through returnParameter).
    void setExtraParameters(std::shared_ptr<VQDictionary> parameters);
    const std::shared_ptr<VQDictionary>& extraParameters() const { return extraParameters_; }

    // Reads saved extra parameters back from the storage.
    void readFromFile(VQDataStorage& storage, const std::string& name);

protected:
    void setSerialNumber(std::optional<int64_t> serial) { serialNumber_ = serial; }

private:
    std::shared_ptr<VQDictionary> possibleParameters_;
    std::shared_ptr<VQDictionary> extraParameters_;
    std::optional<int64_t> serialNumber_;
};

// The type name under which a value is saved as a parameter ("Real Number",
// "String", "Color" or a container's type name); none for other kinds.
std::optional<std::string> VQParameterTypeName(const VQValue& value);
