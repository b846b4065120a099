/*
 * Builds the message and throws the range exception for the matrix accessors; the bounds shown are
 * inclusive, so a 3 x 2 grid reports [0,2],[0,1].
 */
#include "shared/Support/Misc/VQObjectMatrix.h"

#include <string>

namespace vqobjectmatrix {

void throwOutOfRange(const char* operation, long i, long j, long m, long n) {
    throw VQRangeException(std::string(operation) + " Out of range (" + std::to_string(i) + "," + std::to_string(j) +
                           "), Needs to be in [0," + std::to_string(m - 1) + "],[0," + std::to_string(n - 1) + "]");
}

}  // namespace vqobjectmatrix
