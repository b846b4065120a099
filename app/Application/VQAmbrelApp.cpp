/*
 * Runs the registrations in one fixed sequence, data-file formats first and the batch document's
 * opener last, then hands the list alerts a presenter: a lambda without captures, so it depends on
 * no application object being alive when a refusal is shown.
 */
#include "app/Application/VQAmbrelApp.h"

#include "app/Document/AmbrelBatchDocument.h"
#include "app/Variables/Kinds/KRVariableKinds.h"
#include "app/Variables/Schemes/KRColorSchemeKinds.h"
#include "app/Views/KRFloatingAlert.h"
#include "shared/Quartz/Text/VQDrawingTextLibrary.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DragSupport/VQListAlert.h"

void VQAmbrelApp::registerKinds() {
    VQDataFileFormats::registerAll();
    VQDrawingTextInitialization();
    KRVariableKinds::registerBuiltIn();
    KRColorSchemeKinds::registerKinds();
    AmbrelBatchDocument::registerOpener();
    // The lists show their refusals in the floating alert.
    VQListAlert::setPresenter([](const std::string& text, const platform::View* view) {
        KRFloatingAlert::createAlertWithStringForView(text, view);
    });
}
