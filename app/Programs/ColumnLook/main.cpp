// Writes the "Column Look" template documents of the column preview into
// the folder given: ambrel-columnlook <folder>.
#include <iostream>
#include <string>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Services/ColumnPreview/KRColumnLook.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ambrel-columnlook <folder>\n";
        return 2;
    }
    VQTemporaryArea::initializeTemporary();
    VQAmbrelApp::registerKinds();
    std::string error;
    const bool written = KRColumnLook::writeTemplates(argv[1], &error);
    VQTemporaryArea::removeTemporaryDirectory();
    if (!written) {
        std::cerr << "ambrel-columnlook: " << error << "\n";
        return 1;
    }
    return 0;
}
