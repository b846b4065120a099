#pragma once
// The array of signed bytes (masks, flags, texts as numbers). Shares storage like every array handle;
// MutableCharacterArray writes in place, seen by every sharer.
#include "shared/Arrays/Storage/VQArrayHandle.h"

class IntArray;
class MutableCharacterArray;

class CharacterArray : public VQArrayHandle<char> {
public:
    using VQArrayHandle<char>::VQArrayHandle;

    MutableCharacterArray Copy() const;
    // All elements; false (min, max unchanged) for the empty array.
    bool calculateMinMax(char& min, char& max) const;
    char Minimum() const;  // 0 for the empty array
    char Maximum() const;
    // The slice at a whole index; empty when the index is outside.
    MutableCharacterArray SliceFixX(long i) const;
    MutableCharacterArray SliceFixY(long j) const;
    MutableCharacterArray SliceFixZ(long k) const;
    // First flat index holding c, or -1.
    long Find(char c) const;
    void pall() const;
};

class MutableCharacterArray : public VQMutableArrayHandle<char, CharacterArray> {
public:
    using VQMutableArrayHandle<char, CharacterArray>::VQMutableArrayHandle;

    MutableCharacterArray& operator=(char v) {
        Fill(v);
        return *this;
    }
    void SortEntries() const;
    void RemoveIdenticalEntriesFromSortedList();
    void ReshapeAsVector() const;
};

bool operator==(const CharacterArray& a, const CharacterArray& b);

CharacterArray ExtractRows(const CharacterArray& A, const IntArray& rows);
CharacterArray ExtractColumns(const CharacterArray& A, const IntArray& columns);
CharacterArray ExtractRowsAndColumns(const CharacterArray& A, const IntArray& rows, const IntArray& columns);
CharacterArray ExtractRowsColumnsSlices(const CharacterArray& A, const IntArray& rows, const IntArray& columns, const IntArray& slices);

// Byte products truncated to a signed byte (modulo 256).
CharacterArray operator*(const CharacterArray& a, const CharacterArray& b);
// A(i) = A(i)*B(i) in place; a shape mismatch is reported and changes nothing.
void operator*=(MutableCharacterArray& A, const CharacterArray& B);
