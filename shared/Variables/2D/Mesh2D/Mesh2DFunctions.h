#pragma once
// The flat function layer between the object containers and the mesh value
// types. The band functions work on a heap Mesh2DBand; the container
// functions take the container's mesh and band pointers (at most one set)
// and act on whichever is present, reporting a missing one as "Asking a
// VQContainerMesh2D for <item>, but no mesh stored.".
//
// Every pointer returned is a new heap object that the caller owns (a band is
// freed with DeleteMesh2DBandPointer); returned arrays share the storage of
// the arrays they were made from. Output slots are cleared on entry.
#include <cstdint>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DBand.h"

// A copy of the band (arrays shared); a null pointer is reported and gives
// the empty band. (C++ linkage: it returns a class.)
Mesh2DBand ExtractMesh2DBand(const Mesh2DBand* band);

extern "C" {

// ---- band layer ----
void DeleteMesh2DBandPointer(Mesh2DBand* band);
Mesh2DBand* Mesh2DBand_CreateFloat(FloatArray* values, const MeshDomain* domain, double xzero, double yzero, double dx,
                                   double dy);
Mesh2DBand* Mesh2DBand_CreateDouble(const DoubleArray* values, const MeshDomain* domain, double xzero, double yzero,
                                    double dx, double dy);
// 4 (float values + interval entries) + 8 double values + 100 bytes.
int32_t MemoryUsedMesh2DBand(const Mesh2DBand* band);
bool Mesh2DBand_IsEmpty(const Mesh2DBand* band);
bool Mesh2DBand_IsDouble(const Mesh2DBand* band);
bool Mesh2DBand_IsFloat(const Mesh2DBand* band);
FloatArray* Mesh2DBand_FloatArray(const Mesh2DBand* band);
DoubleArray* Mesh2DBand_DoubleArray(const Mesh2DBand* band);
IntArray* Mesh2DBand_DomainIntervals(const Mesh2DBand* band);
MeshDomain* Mesh2DBand_GetDomain(const Mesh2DBand* band);
// In place: a band with a NaN or infinite value becomes the empty band.
void Mesh2DBand_RemoveNanAndInf(Mesh2DBand* band);
double Mesh2DBand_Minimum(const Mesh2DBand* band);
double Mesh2DBand_Maximum(const Mesh2DBand* band);
Mesh2DBand* Mesh2DBand_Region(const Mesh2DBand* band, Box2D box);
Mesh2DBand* Mesh2DBand_Compact(const Mesh2DBand* band);
// Not provided for bands: reported, 0.
double Mesh2DBand_Norm(const Mesh2DBand* band, int32_t kind);
double Mesh2DBand_Integrate(const Mesh2DBand* band);

// ---- container layer ----
int64_t Mesh2DContainer_M(const Mesh2D* mesh, const Mesh2DBand* band);
int64_t Mesh2DContainer_N(const Mesh2D* mesh, const Mesh2DBand* band);
double Mesh2DContainer_XZero(const Mesh2D* mesh, const Mesh2DBand* band);
double Mesh2DContainer_YZero(const Mesh2D* mesh, const Mesh2DBand* band);
double Mesh2DContainer_Dx(const Mesh2D* mesh, const Mesh2DBand* band);
double Mesh2DContainer_Dy(const Mesh2D* mesh, const Mesh2DBand* band);
int32_t Mesh2DContainer_iMin(const Mesh2D* mesh, const Mesh2DBand* band);
int32_t Mesh2DContainer_jMin(const Mesh2D* mesh, const Mesh2DBand* band);
int32_t Mesh2DContainer_iStride(const Mesh2D* mesh, const Mesh2DBand* band);
int32_t Mesh2DContainer_jStride(const Mesh2D* mesh, const Mesh2DBand* band);
int32_t Mesh2DContainer_offsetStrideM(const Mesh2D* mesh, const Mesh2DBand* band);
int32_t Mesh2DContainer_offsetStrideN(const Mesh2D* mesh, const Mesh2DBand* band);
bool Mesh2DContainer_IsDoublePrecision(const Mesh2D* mesh, const Mesh2DBand* band);
bool Mesh2DContainer_IsFloatPrecision(const Mesh2D* mesh, const Mesh2DBand* band);
void Mesh2DContainer_SetStrides(Mesh2D* mesh, Mesh2DBand* band, int32_t iMin, int32_t iStride, int32_t jMin,
                                int32_t jStride);
void Mesh2DContainer_SetOffsets(Mesh2D* mesh, Mesh2DBand* band, int32_t offsetStrideM, int32_t offsetStrideN);
bool Mesh2DContainer_DomainIsDefined(const Mesh2D* mesh, const Mesh2DBand* band);
int32_t Mesh2DContainer_totalNumberOfPoints(const Mesh2D* mesh, const Mesh2DBand* band);
VQBoundingRange Mesh2DContainer_Range(const Mesh2D* mesh, const Mesh2DBand* band);
// The stored values: a band's vector in domain order, a mesh's m x n array.
FloatArray* Mesh2DContainer_UnderlyingFloatArray(const Mesh2D* mesh, const Mesh2DBand* band);
DoubleArray* Mesh2DContainer_UnderlyingDoubleArray(const Mesh2D* mesh, const Mesh2DBand* band);
// The m x n values; a band converted first (0 outside its domain).
FloatArray* Mesh2DContainer_CreateUnderlyingFloatArray(const Mesh2D* mesh, const Mesh2DBand* band);
DoubleArray* Mesh2DContainer_CreateUnderlyingDoubleArray(const Mesh2D* mesh, const Mesh2DBand* band);
IntArray* Mesh2DContainer_GetDomainIntervals(const Mesh2D* mesh, const Mesh2DBand* band);
Mesh2D* Mesh2DContainer_ScaleAndShiftValues(const Mesh2D* mesh, const Mesh2DBand* band, double scale, double shift);
void Mesh2DContainer_RemoveValue(const Mesh2D* mesh, const Mesh2DBand* band, Mesh2D** meshOut, Mesh2DBand** bandOut,
                                 double value);
// Reflected across y = c (flipInY non-zero) or x = c, in single precision.
void Mesh2DContainer_Mirror(const Mesh2D* mesh, const Mesh2DBand* band, int32_t flipInY, Mesh2D** meshOut,
                            Mesh2DBand** bandOut, double c);
// Resampling onto the M x N grid of origin (x0, y0) and steps (dx, dy); only
// the whole-mesh slot is ever filled.
void Mesh2DContainer_InterpolateValues(const Mesh2D* mesh, const Mesh2DBand* band, int64_t M, int64_t N, int32_t type,
                                       Mesh2D** meshOut, double x0, double y0, double dx, double dy,
                                       Mesh2DBand** bandOut);

}  // extern "C"
