// Interim: the array parts of the base wait for the array containers.
#include "shared/Support/DataStorage/VQDataStorage.h"

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Only reports and returns. The caller then hands back null or false, so an operation that a
// subclass left out shows up as a message and a failed result.
void needToOverwrite(const char* what) { VQMessageCenter::addMessage(std::string("Need to overwrite ") + what); }
}  // namespace

// The entry name is ignored and the result is null whether or not such an entry exists, so a
// caller has to test the pointer before using it.
std::shared_ptr<VQFloatArrayContainer> VQDataStorage::readFloatArray(const std::string&) {
    needToOverwrite("readFloatArray");
    return nullptr;
}
std::shared_ptr<VQDoubleArrayContainer> VQDataStorage::readDoubleArray(const std::string&) {
    needToOverwrite("readDoubleArray");
    return nullptr;
}
std::shared_ptr<VQIntArrayContainer> VQDataStorage::readIntArray(const std::string&) {
    needToOverwrite("readIntArray");
    return nullptr;
}
std::shared_ptr<VQShortArrayContainer> VQDataStorage::readShortArray(const std::string&) {
    VQMessageCenter::addMessage("Need to overwrite readShortArray (a subclass must provide it)");
    return nullptr;
}
std::shared_ptr<VQUShortArrayContainer> VQDataStorage::readUShortArray(const std::string&) {
    needToOverwrite("readUShortArray");
    return nullptr;
}
std::shared_ptr<VQCharacterArrayContainer> VQDataStorage::readCharacterArray(const std::string&) {
    needToOverwrite("readCharacterArray");
    return nullptr;
}
std::shared_ptr<VQUCharArrayContainer> VQDataStorage::readUCharArray(const std::string&) {
    needToOverwrite("readUCharArray");
    return nullptr;
}
std::shared_ptr<VQArrayContainer> VQDataStorage::readNativeArray(const std::string&) {
    needToOverwrite("readNativeArray");
    return nullptr;
}

// Holds accessLock_ for the whole inner call. A std::mutex cannot be locked twice by one thread,
// so an override of writeFloatArrayInsideLock must neither take this lock again nor call
// writeFloatArray.
bool VQDataStorage::writeFloatArray(const VQFloatArrayContainer& a, const std::string& name) {
    std::lock_guard<std::mutex> guard(accessLock_);
    return writeFloatArrayInsideLock(a, name);
}
// The part to override for float arrays: it runs with accessLock_ held when it comes from
// writeFloatArray, and its result is passed on unchanged as the result of that method.
bool VQDataStorage::writeFloatArrayInsideLock(const VQFloatArrayContainer&, const std::string&) {
    needToOverwrite("writeFloatArrayInsideLock");
    return false;
}
// Unlike writeFloatArray, this and the typed writers below take no lock before the work, so an
// override that needs accessLock_ has to take it itself.
bool VQDataStorage::writeDoubleArray(const VQDoubleArrayContainer&, const std::string&) {
    needToOverwrite("writeDoubleArray");
    return false;
}
bool VQDataStorage::writeIntArray(const VQIntArrayContainer&, const std::string&) {
    needToOverwrite("writeIntArray");
    return false;
}
bool VQDataStorage::writeShortArray(const VQShortArrayContainer&, const std::string&) {
    needToOverwrite("writeShortArray");
    return false;
}
bool VQDataStorage::writeUShortArray(const VQUShortArrayContainer&, const std::string&) {
    needToOverwrite("writeUShortArray");
    return false;
}
bool VQDataStorage::writeCharacterArray(const VQCharacterArrayContainer&, const std::string&) {
    needToOverwrite("writeCharacterArray");
    return false;
}
bool VQDataStorage::writeUCharArray(const VQUCharArrayContainer&, const std::string&) {
    VQMessageCenter::addMessage("Need to overwrite writeUCharArray (a subclass must provide it)");
    return false;
}

// From here on the fallbacks fail without a message: the writers return false and the readers a
// default VQValue, so the return value is the one sign that nothing was stored or found.
bool VQDataStorage::writeArray(const VQValue&, const std::string&) { return false; }
bool VQDataStorage::writeArray(const VQArrayContainer&, const std::string&) { return false; }
bool VQDataStorage::writeNumber(const VQValue&, const std::string&) { return false; }
bool VQDataStorage::writeObject(const VQValue&, const std::string&) { return false; }
VQValue VQDataStorage::readObject(const std::string&) { return {}; }
bool VQDataStorage::saveRecursively(const VQValue&, const std::string&, int) { return false; }
VQValue VQDataStorage::readObjectRecursively(const std::vector<std::string>&, const std::string&) { return {}; }
