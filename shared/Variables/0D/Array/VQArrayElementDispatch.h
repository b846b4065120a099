#pragma once
// Calls a function with the typed array container behind an array
// container of any of the seven element types, so that code over all the
// types is written once as a generic lambda.
#include <memory>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"

// f receives a std::shared_ptr to the typed container; `otherwise()` is
// answered for a null array or a container of no known class.
template <class F, class G>
auto VQWithTypedArray(const std::shared_ptr<VQArrayContainer>& a, F&& f, G&& otherwise) {
    if (!a) return otherwise();
    switch (a->elementType()) {
        case VQArrayElementType::Double:
            if (auto t = std::dynamic_pointer_cast<VQDoubleArrayContainer>(a)) return f(t);
            break;
        case VQArrayElementType::Float:
            if (auto t = std::dynamic_pointer_cast<VQFloatArrayContainer>(a)) return f(t);
            break;
        case VQArrayElementType::Int:
            if (auto t = std::dynamic_pointer_cast<VQIntArrayContainer>(a)) return f(t);
            break;
        case VQArrayElementType::Short:
            if (auto t = std::dynamic_pointer_cast<VQShortArrayContainer>(a)) return f(t);
            break;
        case VQArrayElementType::UShort:
            if (auto t = std::dynamic_pointer_cast<VQUShortArrayContainer>(a)) return f(t);
            break;
        case VQArrayElementType::Character:
            if (auto t = std::dynamic_pointer_cast<VQCharacterArrayContainer>(a)) return f(t);
            break;
        case VQArrayElementType::UChar:
            if (auto t = std::dynamic_pointer_cast<VQUCharArrayContainer>(a)) return f(t);
            break;
    }
    return otherwise();
}

// The archive type name ("Double", "Float", "Int", "Short", "UShort", "Char", "UChar").
const char* VQArrayArchiveTypeName(VQArrayElementType type);
