/*
 * Fills a colour scheme from a column and reports any other variable as a serious error. A column
 * that is not an AmbrelColumn reaches the scheme as null.
 */
#include "app/Graphs/Commands/Shared/KRSchemeFromColumn.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRStartSchemeFromColumn(KRVariableLink& variable, KRColumnLink* column, const std::string& command) {
    if (auto* scheme = dynamic_cast<KRColorScheme*>(&variable)) {
        scheme->setContentFromColumn(dynamic_cast<AmbrelColumn*>(column));
        return;
    }
    VQMessageCenter::seriousErrorMessage("Not implemented (" + command + ")");
}
