/*
 * Gives arrays of char their copying, comparison, extraction, slicing, searching and sorting,
 * mostly through the shared array templates. The code written out here relies on one flat layout:
 * element (i, j, k) lies at i + j * m + k * m * n.
 */
#include "shared/Arrays/CharacterArray/CharacterArray.h"

#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Arrays/Storage/VQArrayTemplates.h"

using namespace vqarray;

MutableCharacterArray CharacterArray::Copy() const { return CopyOf<MutableCharacterArray>(*this); }

bool CharacterArray::calculateMinMax(char& min, char& max) const { return AllMinMax(Pointer(), Length(), min, max); }

bool operator==(const CharacterArray& a, const CharacterArray& b) { return VQArraysEqual<char>(a, b); }

CharacterArray ExtractRows(const CharacterArray& A, const IntArray& rows) { return ExtractRowsTemplate<MutableCharacterArray>(A, rows); }
CharacterArray ExtractColumns(const CharacterArray& A, const IntArray& columns) { return ExtractColumnsTemplate<MutableCharacterArray>(A, columns); }
CharacterArray ExtractRowsAndColumns(const CharacterArray& A, const IntArray& rows, const IntArray& columns) {
    return ExtractRowsAndColumnsTemplate<MutableCharacterArray>(A, rows, columns);
}
CharacterArray ExtractRowsColumnsSlices(const CharacterArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices) {
    return ExtractRowsColumnsSlicesTemplate<MutableCharacterArray>(A, rows, columns, slices);
}

char CharacterArray::Minimum() const {
    // AllMinMax's answer is not looked at here, so 0 is returned if it sets nothing;
    // calculateMinMax passes that answer on.
    char min = 0, max = 0;
    AllMinMax(Pointer(), Length(), min, max);
    return min;
}

char CharacterArray::Maximum() const {
    char min = 0, max = 0;
    AllMinMax(Pointer(), Length(), min, max);
    return max;
}

// The result is n x o, and an index out of range gives an empty array. Elements of fixed i lie m
// apart, so they are copied singly: in a 2 x 3 x 2 array with i = 1, result (2, 1) comes from 1 +
// 4 + 6 = 11.
MutableCharacterArray CharacterArray::SliceFixX(long i) const {
    if (i < 0 || i >= m()) return MutableCharacterArray();
    MutableCharacterArray r(n(), o(), 1);
    for (long k = 0; k < o(); ++k)
        for (long j = 0; j < n(); ++j) r.Pointer()[j + k * n()] = Pointer()[i + j * m() + k * m() * n()];
    return r;
}

MutableCharacterArray CharacterArray::SliceFixY(long j) const {
    if (j < 0 || j >= n()) return MutableCharacterArray();
    MutableCharacterArray r(m(), o(), 1);
    // Column j is contiguous within a slice, so each slice gives one block of m elements.
    for (long k = 0; k < o(); ++k) copyBlock(r.Pointer() + k * m(), Pointer() + j * m() + k * m() * n(), m());
    return r;
}

MutableCharacterArray CharacterArray::SliceFixZ(long k) const {
    if (k < 0 || k >= o()) return MutableCharacterArray();
    MutableCharacterArray r(m(), n(), 1);
    // A whole slice is contiguous: in a 2 x 3 x 2 array, k = 1 starts at 6.
    copyBlock(r.Pointer(), Pointer() + k * m() * n(), m() * n());
    return r;
}

// Answers the flat index of the first match, or -1: in a 2 x 3 array, 4 means (0, 2).
long CharacterArray::Find(char c) const {
    const char* p = Pointer();
    for (long i = 0, len = Length(); i < len; ++i)
        if (p[i] == c) return i;
    return -1;
}

// Sorts the entries as one flat run, across column and slice borders.
void MutableCharacterArray::SortEntries() const { SortValues(Pointer(), Length()); }

// Equal entries must already be adjacent, so call SortEntries first. The array is replaced, so
// fetch Pointer() and Length() again afterwards.
void MutableCharacterArray::RemoveIdenticalEntriesFromSortedList() {
    if (IsEmpty()) return;
    *this = UniqueRuns<MutableCharacterArray>(Pointer(), Length());
}

void MutableCharacterArray::ReshapeAsVector() const {
    if (IsEmpty()) return;
    // Only the shape changes, not the order: 2 x 3 x 2 becomes 12 x 1 x 1.
    VQArrayInternals::SetShape(*this, Length(), 1, 1);
}
