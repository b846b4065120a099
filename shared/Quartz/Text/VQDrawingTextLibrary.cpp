/*
 * Runs the text start-up behind one flag, so a later or concurrent call returns only once the
 * symbol table and both readers are in place.
 */
#include "shared/Quartz/Text/VQDrawingTextLibrary.h"

#include <mutex>

#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingQXG.h"

void VQDrawingTextInitialization() {
    static std::once_flag once;
    std::call_once(once, [] {
        VQDrawingText::initialize();
        VQDrawingQXGRegisterReader("Text", VQDrawingText::createFromQXG);
        VQDrawingQXGRegisterReader("Expression Text", VQDrawingExpressionText::createFromQXG);
    });
}
