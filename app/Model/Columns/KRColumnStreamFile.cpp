/*
 * Makes sure the column has a cached file, writing the stream to a temporary one if needed, then
 * saves that file into the package under a name built from its UUID. Both failures are reported
 * and answered with none.
 */
#include "app/Model/Columns/KRColumnStreamFile.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/Files/AtomicFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

std::optional<std::string> KRSaveStreamAsPackageFile(AmbrelColumn& column,
                                                     const std::shared_ptr<VQCharacterArrayContainer>& stream,
                                                     KRSaveInfo& info, const std::string& fallbackMessage) {
    // With a cached file the stream is not read at all, so the cache must already match the
    // column's texts.
    if (column.cachedFileContainer()) {
        info.sharedColumnFiles += int64_t(column.cachedFileContainer()->fileSize());
    } else {
        std::string path = VQContainerFileName::checkOutTemporaryNameWithExtension("binary");
        size_t want = size_t(stream->length());
        std::string error;
        if (!platform::AtomicFile::writeWhole(path, stream->constCharPointer(), want, &error)) {
            VQMessageCenter::seriousErrorMessage("Could not create the file " + path);
            return std::nullopt;
        }
        info.createdColumnFiles += int64_t(want);
        // Cached before the package save, so a later save finds this file and takes the shared
        // branch instead of writing the stream again.
        column.setCachedFileCachedName(VQContainerFileName::createWithTemporaryFile(path), AmbrelColumn::newUUID());
    }
    std::string file = column.cacheFileUUID().value_or(AmbrelColumn::newUUID()) + ".binary";
    if (!column.saveCachedFileToDiskInfo(file, info)) {
        VQMessageCenter::seriousErrorMessage(fallbackMessage);
        return std::nullopt;
    }
    return file;
}
