/*
 * Declares block cuts, strided samples, transposition and resizing for byte arrays. Each function
 * takes its source by const reference and returns a handle by value; overloads of one name differ
 * only in how many index arguments they take.
 */
#pragma once
// Free functions on CharacterArray: the rules of the double-array functions, with
// this type's texts. Failures are reported and give the empty array.
#include "shared/Arrays/CharacterArray/CharacterArray.h"

CharacterArray Region(const CharacterArray& A, long i0, long i1, long j0, long j1);
CharacterArray Region(const CharacterArray& A, long i0, long i1, long j0, long j1, long k0, long k1);
CharacterArray RegionOfIndices(const CharacterArray& A, long first, long step, long last);
CharacterArray RegionOfIndices(const CharacterArray& A, long i0, long si, long i1, long j0, long sj, long j1);
CharacterArray RegionOfIndices(const CharacterArray& A, long i0, long si, long i1, long j0, long sj, long j1, long k0, long sk, long k1);
CharacterArray Sparsify(const CharacterArray& A, long i0, long si, long j0, long sj);
CharacterArray Sparsify(const CharacterArray& A, long i0, long si, long j0, long sj, long k0, long sk);
CharacterArray Transpose(const CharacterArray& A);
CharacterArray ExtractColumns(const CharacterArray& A, long count);
// Here length is the number of entries to add, whereas TruncateSize and CropLength take the length
// to keep and report one above the array's own.
CharacterArray IncreaseSize(const CharacterArray& A, long length);
CharacterArray TruncateSize(const CharacterArray& A, long length);
CharacterArray CropLength(const CharacterArray& A, long length);
