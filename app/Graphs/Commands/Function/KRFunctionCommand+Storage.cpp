// The stored form of the function command (older "Line Style" and "Fill
// Style" keys converted when read), and what a change of one of its settings
// or constants drops of what it computed.
#include "app/Graphs/Commands/Shared/KRGraphicFillTakeOver.h"
#include "app/Graphs/Commands/Shared/KROldPlotKeys.h"
#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Function/KRFunctionSingleConstant.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"

platform::PropertyList KRFunctionCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRDrawingCommand::propertyList(saveInformation);
    if (!list.isDictionary()) return list;
    KRConstantRows::writeRows(list, specifiedFunctionController_.get(), memoryOfPreviousSettings_, saveInformation);
    // An old graphic fill waits for the anchored image command; until that
    // takes it over it is written back as it was read, so nothing is lost.
    if (const platform::PropertyList* graphic = storedForUpdate_.get("Graphic")) list.set("Graphic", *graphic);
    return list;
}

void KRFunctionCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) return;
    platform::PropertyList graphicFill;
    const platform::PropertyList converted = KROldPlotKeys::convertOldPropertyList(list, &graphicFill);
    if (!graphicFill.isNone()) storedForUpdate_ = graphicFill;
    KRDrawingCommand::fillFromPropertyListDataFile(converted, file);

    const platform::PropertyList* rows = list.get("Constants");
    if (rows && rows->isArray() && specifiedFunctionController_) {
        for (const ConstantPtr& row : constants()) row->setDocument(nullptr);
        specifiedFunctionController_->fillFromPropertyList(*rows);
        if (panelExists()) specifiedFunctionController_->forceViewReset();
    }
    memoryOfPreviousSettings_ = KRConstantRows::readMemory(list);
    dynamicConstantsUpToDate_ = false;
    iconChangedFlag_ = true;
}

void KRFunctionCommand::updateIfNeeded() {
    KRDrawingCommand::updateIfNeeded();
    // An old graphic fill that names a file becomes an anchored image before
    // this command; any other is written back as it was read.
    KRGraphicFillTakeOver::takeOverGraphicFill(storedForUpdate_, *this);
}

void KRFunctionCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    auto forgetFunction = [this] {
        cachedFunction_.reset();
        dynamicConstantsUpToDate_ = false;
    };
    const auto* row = dynamic_cast<const KRFunctionSingleConstant*>(supplier);
    if (supplier == range_.get()) {
        dropCurves();
    } else if (supplier == function_.get()) {
        dropCurves();
        forgetFunction();
    } else if (row && row->command() == this) {
        dropCurves();
        forgetFunction();
        function_->parametersAddedOrRemoved();
        fillFromFunction_->parametersAddedOrRemoved();
    } else if (supplier == fillFromFunction_.get()) {
        if (fill_->fillSpecified()) dropCurves();
        forgetFunction();
        iconChangedFlag_ = true;
    } else if (supplier == fill_.get()) {
        if (!valuesForFill_) dropCurves();
        iconChangedFlag_ = true;
    } else if (supplier == lineStyle_.get()) {
        iconChangedFlag_ = true;
    }
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}
