/*
 * Lets code templated on an element type look up that type's array rules at compile time, through
 * VQArrayTraits<T>. Every specialisation inherits one set of neutral defaults and redeclares just
 * the members that differ; the redeclared ones hide the inherited ones, so a rule left out falls
 * back to its default without any warning. All members are static constexpr, so there is no
 * run-time state and they can select branches with if constexpr.
 */
#pragma once
// Per element type: the handle's name in messages, the size limit and the
// memory accounting rules of its storage. Used by the array sources only.
#include <cstdint>
#include <string>

// Declared but not defined, so an element type without a specialisation fails to compile rather
// than running on the defaults.
template <class T>
struct VQArrayTraits;

// Has no name member, so each specialisation has to supply its own.
struct VQArrayTraitsDefaults {
    static constexpr int64_t limit = -1;  // no limit
    // Null goes with limit -1: each specialisation that sets a limit also sets its message, and
    // the two belong together.
    static constexpr const char* limitMessage = nullptr;
    static constexpr bool keepsCount = false;
    // The specialisations set this only beside keepsCount, and only then give thresholdStart and
    // the two steps non-zero values.
    static constexpr bool hasThreshold = false;
    static constexpr int64_t thresholdStart = 0;
    static constexpr int64_t stepDimensions = 0;
    static constexpr bool reportDimensions = false;
    static constexpr int64_t stepBuffer = 0;
    static constexpr bool reportBuffer = false;
    static constexpr bool isFloating = false;
};

template <>
struct VQArrayTraits<double> : VQArrayTraitsDefaults {
    static constexpr const char* name = "DoubleArray";
    static constexpr bool isFloating = true;
};
// Counted, but with no size limit and no threshold; double, by contrast, is not counted at all.
template <>
struct VQArrayTraits<float> : VQArrayTraitsDefaults {
    static constexpr const char* name = "FloatArray";
    static constexpr bool keepsCount = true;
    static constexpr bool isFloating = true;
};
template <>
struct VQArrayTraits<int32_t> : VQArrayTraitsDefaults {
    static constexpr const char* name = "IntArray";
    static constexpr int64_t limit = 5000000000LL;
    static constexpr const char* limitMessage = "Max size of a integer array (10GB) exceeded.";
    static constexpr bool keepsCount = true;
};
template <>
struct VQArrayTraits<int64_t> : VQArrayTraitsDefaults {
    static constexpr const char* name = "IntegerArray";
    // 1250000000 elements of 8 bytes each come to the 10 GB named in the message, so a change to
    // one number needs a change to the other.
    static constexpr int64_t limit = 1250000000LL;
    static constexpr const char* limitMessage = "Max size of a integer array (10GB) exceeded.";
    static constexpr bool keepsCount = true;
};
template <>
struct VQArrayTraits<uint64_t> : VQArrayTraitsDefaults {
    static constexpr const char* name = "UIntegerArray";
    static constexpr int64_t limit = 2500000000LL;
    static constexpr const char* limitMessage = "Max size of a integer array (10GB) exceeded.";
    static constexpr bool keepsCount = true;
};
// In C++ char is distinct from both signed char and unsigned char, so it needs its own
// specialisation; here every default stands.
template <>
struct VQArrayTraits<char> : VQArrayTraitsDefaults {
    static constexpr const char* name = "CharacterArray";
};
template <>
struct VQArrayTraits<unsigned char> : VQArrayTraitsDefaults {
    static constexpr const char* name = "UCharArray";
    static constexpr int64_t limit = 15000000000LL;
    static constexpr const char* limitMessage = "Max size of a char array (15GB) exceeded.";
    static constexpr bool keepsCount = true;
    static constexpr bool hasThreshold = true;
    static constexpr int64_t thresholdStart = 800000000LL;
    static constexpr int64_t stepDimensions = 200000000LL;
    static constexpr int64_t stepBuffer = 20000000LL;
    static constexpr bool reportBuffer = true;
};
template <>
struct VQArrayTraits<short> : VQArrayTraitsDefaults {
    static constexpr const char* name = "VQShortArray";
    static constexpr bool keepsCount = true;
    static constexpr bool hasThreshold = true;
    static constexpr int64_t thresholdStart = 800000000LL;
    static constexpr int64_t stepDimensions = 20000000LL;
    // No other element type turns this on. Short also has a threshold but no limit, so its
    // limitMessage stays null.
    static constexpr bool reportDimensions = true;
    static constexpr int64_t stepBuffer = 1000000LL;
    static constexpr bool reportBuffer = true;
};
template <>
struct VQArrayTraits<unsigned short> : VQArrayTraitsDefaults {
    static constexpr const char* name = "VQUShortArray";
    // 5000000000 elements of 2 bytes each give the 10 GB in the message.
    static constexpr int64_t limit = 5000000000LL;
    static constexpr const char* limitMessage = "Max size of a short int array (10GB) exceeded.";
    static constexpr bool keepsCount = true;
    static constexpr bool hasThreshold = true;
    static constexpr int64_t thresholdStart = 900000000LL;
    static constexpr int64_t stepDimensions = 200000000LL;
    static constexpr int64_t stepBuffer = 1000000LL;
    static constexpr bool reportBuffer = true;
};

// Calls F with every element type of the family (for explicit instantiation lists).
#define VQ_FOR_EACH_ARRAY_ELEMENT(F) \
    F(double) F(float) F(int32_t) F(int64_t) F(uint64_t) F(char) F(unsigned char) F(short) F(unsigned short)

// printf-style text cut to at most maxChars characters (the array messages
// have fixed-size texts).
std::string VQArrayFormat(size_t maxChars, const char* format, ...) __attribute__((format(printf, 2, 3)));
