/*
 * Describes four file formats to the data-file opener, one record each: a type name, the file
 * endings and the functions that make a file object. The opener can then choose a format by ending
 * or by first bytes without knowing the classes behind it. Each record is filled completely before
 * it is handed to registerFormat.
 */
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"

#include "shared/Support/DataStorage/NetCDF/VQDataFileNetCDF.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileAscii.h"
#include "shared/Support/DataStorage/VQDataFileMatBinary.h"
#include "shared/Support/DataStorage/VQDataFileStack.h"

void VQDataFileFormats::registerAll() {
    VQDataFile::Format ascii;
    ascii.type = "Ascii";
    ascii.endings = {".ascii", ".qxascii"};
    // The functions capture nothing, so they stay valid after the local record is gone.
    ascii.openExisting = [](const std::string& path) { return VQDataFileAscii::initWithName(path, false); };
    ascii.createNew = [](const std::string& path) { return VQDataFileAscii::initNewFileWithName(path); };
    ascii.fromStructure = [](const VQDictionary& s) { return VQDataFileAscii::initWithStructure(s); };
    VQDataFile::registerFormat(ascii);

    VQDataFile::Format mat;
    mat.type = "MatBinary";
    mat.endings = {".mat"};
    mat.openExisting = [](const std::string& path) { return VQDataFileMatBinary::initWithName(path, false); };
    mat.createNew = [](const std::string& path) { return VQDataFileMatBinary::initNewFileWithName(path); };
    // The structure dictionary is handed on as it is; each class decides for itself what it needs
    // from it.
    mat.fromStructure = [](const VQDictionary& s) { return VQDataFileMatBinary::initWithStructure(s); };
    VQDataFile::registerFormat(mat);

    VQDataFile::Format stack;
    stack.type = "DataFileStack";
    stack.endings = {".qxdata"};
    stack.openExisting = [](const std::string& path) { return VQDataFileStack::initWithName(path); };
    // Creating and opening both go through initWithName, because a stack has no separate function
    // for a new file here.
    stack.createNew = [](const std::string& path) { return VQDataFileStack::initWithName(path); };
    stack.fromStructure = [](const VQDictionary& s) { return VQDataFileStack::initWithStructure(s); };
    // A folder is never recognised by its first bytes.
    stack.recognises = [](const uint8_t*) { return false; };
    VQDataFile::registerFormat(stack);

    VQDataFile::Format netcdf;
    netcdf.type = "netCDF";
    netcdf.endings = {".nc", ".nc4"};
    netcdf.openExisting = [](const std::string& path) { return VQDataFileNetCDF::initWithName(path); };
    netcdf.fromStructure = [](const VQDictionary& s) { return VQDataFileNetCDF::initWithStructure(s); };
    // netCDF files can be told by content, so one with another ending can still be found.
    // createNew is left at its default, as this format is read-only.
    netcdf.recognises = [](const uint8_t* first20) { return VQDataFileNetCDF::recognises(first20); };
    VQDataFile::registerFormat(netcdf);
}
