#include "app/MBSources/Columns/MBDataColumn.h"

#include <algorithm>
#include <cstring>

#include "app/DataTable/Columns/AmbrelColumn.h"
#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/KRDataColumnBinary.h"
#include "app/MBSources/Actions/MBErrorChannel.h"
#include "platform/Threads/Thread.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

const char* const kOffMain = " Can not be called from outside the main thread.";

// The checks both copies share, in their order; false (reported) when one fails.
bool mayCopy(const char* operation, AmbrelColumn& column, int32_t length, const VQArrayContainer* stored,
             const char* internalError) {
    const std::string op = operation;
    if (length < 0) {
        MBErrorChannel::errorMessage(op + " negative length");
        return false;
    }
    if (length > column.howManyEntries()) {
        MBErrorChannel::errorMessage(op + " len > numberOfRows");
        return false;
    }
    if (column.isStringColumn()) {
        MBErrorChannel::errorMessage(op + " This is a text column");
        return false;
    }
    if (!stored || stored->length() < length) {
        MBErrorChannel::errorMessage(internalError);
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<MBDataColumn> MBDataColumn::withControllerColumn(const std::shared_ptr<AmbrelColumn>& column) {
    if (!column) return nullptr;
    if (column->type() == "Binary") return std::make_shared<MBBinaryDataColumn>(column);
    return std::make_shared<MBDataColumn>(column);
}

bool MBDataColumn::runningInMainThread() { return platform::Thread::isMainThread(); }

bool MBDataColumn::wraps(const AmbrelColumn* column) const {
    auto held = column_.lock();
    return held && held.get() == column;
}

int64_t MBDataColumn::numberOfRows() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("numberOfRows:") + kOffMain);
        return 0;
    }
    auto c = column();
    return c ? c->howManyEntries() : 0;
}

std::string MBDataColumn::name() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("name:") + kOffMain);
        return {};
    }
    auto c = column();
    return c ? c->name().value_or(std::string()) : std::string();
}

bool MBDataColumn::copyNumbersIntoPointerLength(double* buffer, int32_t length) {
    const char* op = "copyNumbersIntoPointer:length:";
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(op + std::string(kOffMain));
        return false;
    }
    if (length == 0) return true;
    auto c = column();
    if (!c) return false;
    const auto numbers = length > 0 && !c->isStringColumn() ? c->numberVersion() : nullptr;
    if (!mayCopy(op, *c, length, numbers.get(), "copyNumbersIntoPointer:length: Unexpected internal error, please report."))
        return false;
    std::memcpy(buffer, numbers->constDoublePointer(), size_t(length) * sizeof(double));
    return true;
}

bool MBDataColumn::copyMaskIntoPointerLength(char* buffer, int32_t length) {
    const char* op = "copyMaskIntoPointer:length:";
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(op + std::string(kOffMain));
        return false;
    }
    if (length == 0) return true;
    auto c = column();
    if (!c) return false;
    const auto mask = length > 0 && !c->isStringColumn() ? c->whichAreIncluded() : nullptr;
    if (!mayCopy(op, *c, length, mask.get(), "copyMaskIntoPointer: Unexpected internal error, please report."))
        return false;
    std::memcpy(buffer, mask->constCharPointer(), size_t(length));
    return true;
}

void MBDataColumn::setColumnName(const std::string& text) {
    changeOrRecord([text](MBDataColumn& self) {
        if (auto c = self.column()) c->setName(text);
    });
}

void MBBinaryDataColumn::setDataFromPointerMaskFromPointerLength(const double* data, const char* mask, int64_t length) {
    if (length < 0) return;
    if (!data && length > 0) {
        MBErrorChannel::errorMessage("[MBDataColumn setDataFromPointer:...] Data pointer is NULL.");
        return;
    }
    // Copied now, exactly `length` of each: the host's buffers are its own again once this returns.
    auto numbers = krcol::makeNumbers(length);
    auto included = krcol::makeMask(length, 1);
    if (length > 0) {
        std::memcpy(numbers->mutableDoublePointer(), data, size_t(length) * sizeof(double));
        if (mask) std::memcpy(included->mutableCharPointer(), mask, size_t(length));
    }
    changeOrRecord([numbers, included](MBDataColumn& self) {
        if (auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column())) c->overwriteDataMask(numbers, included);
    });
}

void MBBinaryDataColumn::appendValuesFromPointerLength(const double* data, int32_t length) {
    if (length <= 0 || !data) return;
    auto numbers = krcol::makeNumbers(length);
    std::memcpy(numbers->mutableDoublePointer(), data, size_t(length) * sizeof(double));
    changeOrRecord([numbers](MBDataColumn& self) {
        if (auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column())) c->appendDataToEnd(numbers.get());
    });
}
