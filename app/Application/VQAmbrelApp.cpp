#include "app/Application/VQAmbrelApp.h"

#include "app/Document/AmbrelBatchDocument.h"
#include "app/Variables/Kinds/KRVariableKinds.h"
#include "app/Variables/Schemes/KRColorSchemeKinds.h"
#include "shared/Quartz/Text/VQDrawingTextLibrary.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"

void VQAmbrelApp::registerKinds() {
    VQDataFileFormats::registerAll();
    VQDrawingTextInitialization();
    KRVariableKinds::registerBuiltIn();
    KRColorSchemeKinds::registerKinds();
    AmbrelBatchDocument::registerOpener();
}
