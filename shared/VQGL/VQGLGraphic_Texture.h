#pragma once
// The registry of texture numbers by object serial number that a drawing
// information may carry. Nothing in the scene fills or carries one; it
// answers what it holds and reports the numbers it does not know.
#include <cstdint>
#include <map>
#include <string>

class VQGLGraphic;

class VQGLGraphic_Texture {
public:
    // The number kept for the serial number; 0 after "Internal error, could
    // not find texture" when there is none.
    int64_t openGLNumberForSerialNumber(int64_t serialNumber) const;
    // Does nothing.
    void updateWith(const VQGLGraphic&) {}
    const std::map<int64_t, int64_t>& serialNumberToOpenGLNumber() const { return serialNumberToOpenGLNumber_; }
    const std::map<int64_t, std::string>& openGLNumberToDataStorage() const { return openGLNumberToDataStorage_; }

private:
    std::map<int64_t, int64_t> serialNumberToOpenGLNumber_;
    std::map<int64_t, std::string> openGLNumberToDataStorage_;
};
