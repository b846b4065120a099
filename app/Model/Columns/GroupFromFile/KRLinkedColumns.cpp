/*
 * Tells the shared column registry how to make an empty column for each kind of linked column,
 * keyed by its kind text. Most kinds go through the factory template, which ties the text to one
 * class; the file group instead hands over a function that also sees the stored property list.
 */
#include "app/Model/Columns/GroupFromFile/KRLinkedColumns.h"

#include <mutex>

#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileDate.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileMesh2D.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileText.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinDate.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinMesh2D.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinText.h"

namespace {
// Makes a function that builds an empty T and answers it as the base column type. T needs a static
// createEmptyFor taking the document link, and its result must convert to a shared AmbrelColumn
// pointer.
template <class T>
KRColumnRegistry::Factory factory() {
    return [](KRDocumentLink* d) -> std::shared_ptr<AmbrelColumn> { return T::createEmptyFor(d); };
}
}  // namespace

void KRLinkedColumns::registerKinds() {
    static std::once_flag once;
    // Threads that arrive during the first call wait until it is done, so none of them goes on
    // with a half-filled registry.
    std::call_once(once, [] {
        KRColumnRegistry& r = KRColumnRegistry::shared();
        r.registerKind("QXBin File", factory<KRDataColumnQXBinFile>(), factory<KRDataColumnQXBinFile>());
        r.registerKind("QXBin Table", factory<KRDataColumnQXBinTable>(), factory<KRDataColumnQXBinTable>());
        r.registerKind("QXBin Number", factory<KRDataColumnQXBinNumber>(), factory<KRDataColumnQXBinNumber>());
        r.registerKind("QXBin Date", factory<KRDataColumnQXBinDate>(), factory<KRDataColumnQXBinDate>());
        r.registerKind("QXBin Text", factory<KRDataColumnQXBinText>(), factory<KRDataColumnQXBinText>());
        r.registerKind("QXBin Mesh 2D", factory<KRDataColumnQXBinMesh2D>(), factory<KRDataColumnQXBinMesh2D>());
        // These kinds differ from the ones above by the word File and by class: QXBin Number makes
        // KRDataColumnQXBinNumber, QXBin File Number makes KRDataColumnFromFileNumber.
        r.registerKind("QXBin File Number", factory<KRDataColumnFromFileNumber>(), factory<KRDataColumnFromFileNumber>());
        r.registerKind("QXBin File Date", factory<KRDataColumnFromFileDate>(), factory<KRDataColumnFromFileDate>());
        r.registerKind("QXBin File Text", factory<KRDataColumnFromFileText>(), factory<KRDataColumnFromFileText>());
        r.registerKind("QXBin File Mesh 2D", factory<KRDataColumnFromFileMesh2D>(),
                       factory<KRDataColumnFromFileMesh2D>());
        // A file group's class depends on its stored "File Type".
        auto fileGroup = [](KRDocumentLink* d, const platform::PropertyList& stored) -> std::shared_ptr<AmbrelColumn> {
            return KRDataColumnGroupFromFile::createEmptyForPropertyList(d, stored);
        };
        r.registerKindChoosingByStored("Group for File", fileGroup, fileGroup);
    });
}
