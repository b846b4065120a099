/*
 * Error reports and description texts for the object lists, kept outside the header's templates so
 * that those need neither the message center nor the formatting code. Bad writes and nil transfers
 * are reported and control returns to the list; a bad read throws.
 */
#include "shared/Support/Misc/VQObjectArray.h"

#include <cstdio>

#include "shared/Support/Errors/VQMessageCenter.h"

std::string VQObject::description() const { return vqobjectarray::describe(this); }

namespace vqobjectarray {

void reportSetOutOfRange() {
    VQMessageCenter::seriousErrorMessage(std::string("VQObjectArray-setObject:atIndex: index out of range."));
}

void reportNilTransfer(bool insideLocks) {
    VQMessageCenter::seriousErrorMessage(std::string(insideLocks
        ? "Internal error: Handing in a nil pointer to transferNonNilFromArrayInsideLocks"
        : "Internal error: Handing in a nil pointer to transferNonNilFromArray"));
}

void throwOutOfRange(std::uint64_t index, std::uint64_t length) {
    // The casts make an index of -1, held as 2^64 - 1, appear as -1 in the message.
    throw VQRangeException("Out of range (" + std::to_string(static_cast<int>(index)) + "), length is " +
                           std::to_string(static_cast<int>(length)));
}

std::string describe(const void* object) {
    char text[32];
    // The platform decides how %p looks, so the text should not be parsed or compared across
    // systems.
    std::snprintf(text, sizeof text, "<%p>", object);
    return text;
}

std::string summary(std::uint64_t length, std::uint64_t nonEmpty) {
    return std::to_string(static_cast<int>(length)) + " objects (" + std::to_string(static_cast<int>(nonEmpty)) +
           " non-zero) - fullDescription shows everything";
}

std::string listDescription(const std::vector<std::string>& items) {
    if (items.empty()) return "(\n)";
    std::string text = "(\n";
    // Every item but the last gets a comma: a and b give "(\n    a,\n    b\n)".
    for (size_t k = 0; k < items.size(); ++k) text += "    " + items[k] + (k + 1 < items.size() ? ",\n" : "\n");
    return text + ")";
}

}  // namespace vqobjectarray
