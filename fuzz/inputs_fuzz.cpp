// Restores a setting of every input kind from arbitrary bytes read as a
// property list (the way a document's saved settings reach the inputs),
// then reads every value and writes the saved form again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRFileInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleDefinition.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

#include "fuzz/FuzzFonts.h"
#include "fuzz/FuzzMessages.h"

// Text is measured on these paths: the fonts are loaded before the first
// input, and fontconfig's own allocations stay out of the leak checks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto plist = platform::PropertyListCodec::fromData(data, size);
    if (!plist) return 0;
    auto all = std::make_shared<KRInputController>();
    auto title = std::make_shared<KRTextInputController>();
    auto grid = std::make_shared<KRButtonInputController>();
    auto width = std::make_shared<KRNumberInputController>();
    auto dashes = std::make_shared<KRNumberListInputController>();
    auto offset = std::make_shared<KRPointInputController>();
    auto crop = std::make_shared<KRRangeInputController>();
    auto formula = std::make_shared<KRFunctionInputController>();
    auto scale = std::make_shared<KRMenuInputController>(1);
    all->connectWithName(title, "Title");
    all->connectWithName(grid, "Grid");
    all->connectWithName(width, "Width");
    all->connectWithName(dashes, "Dashes");
    all->connectWithName(offset, "Offset");
    all->connectWithName(crop, "Crop");
    all->connectWithName(formula, "Formula");
    all->connectWithName(scale, "Scale");
    // The style and reference settings.
    auto color = std::make_shared<KRColorSelectorController>();
    auto line = std::make_shared<KRLineStyleInputController>(2);
    auto lines = std::make_shared<KRLineStyleDefinition>();
    auto font = std::make_shared<KRFontInputController>(4);
    auto fill = std::make_shared<KRFillStyleInputController>(2, VQColor::rgb(0, 0, 1));
    auto column = std::make_shared<KRColumnSelectorController>();
    all->connectWithName(color, "Color");
    all->connectWithName(line, "Line Style");
    all->connectWithName(lines, "Lines");
    all->connectWithName(font, "Font");
    all->connectWithName(fill, "Fill");
    all->connectWithName(column, "Column");
    // The date, file, slider, rotation, dynamic-menu and segmented settings.
    auto day = std::make_shared<KRDateInputController>();
    auto file = std::make_shared<KRFileInputController>();
    auto radius = std::make_shared<KRNumberSliderInputController>(0, 10, 2, "2");
    auto rotation = std::make_shared<KRRotationInputController>();
    auto variable = std::make_shared<KRDynamicMenuInputController>();
    auto click = std::make_shared<KRSegmentedInputController>();
    all->connectWithName(day, "Day");
    all->connectWithName(file, "File");
    all->connectWithName(radius, "Radius");
    all->connectWithName(rotation, "Rotation");
    all->connectWithName(variable, "Variable");
    all->connectWithName(click, "Click");
    all->setFromPropertyList(*plist);
    all->establishDependencyConnections();
    width->number();
    dashes->asDoubleArray();
    offset->point();
    crop->range();
    crop->rangeIsDates();
    crop->firstComponent();
    formula->expression();
    scale->selectionDescription();
    color->color();
    color->informationForStreaming();
    color->colorDescription();
    line->lineStyle();
    line->lineStyleDescription();
    lines->lineStyleList();
    font->font();
    font->fontDescription();
    fill->graphicForRectangle(VQRect{0, 0, 10, 10}, VQRect{0, 0, 5, 5}, true, true, false);
    column->selectedColumn();
    day->timeInSeconds();
    file->fileSize();
    // A stored range text is evaluated as the range field does it.
    if (auto range = radius->rangeString()) radius->setRangeStringRecordUndo(*range, false);
    radius->setNumberRecordUndo(radius->number(), false);
    rotation->setAngleRecordUndo(rotation->currentAngle() + 1, false);
    variable->checkSelectionDontSendChanges();
    click->whichTagSelected();
    (void)all->propertyList(platform::PropertyList::dictionary({{"For a Dictionary", platform::PropertyList::boolean(true)}}));
    platform::PropertyList again = all->propertyList({});
    (void)platform::PropertyListCodec::toBinary(again);
    // Messages left in the centre or on the main loop are allocations the
    // input did not give back: libFuzzer then runs it again under the leak
    // checker, a scan of the whole heap for every input.
    ambrel_fuzz::forgetMessages();
    return 0;
}
