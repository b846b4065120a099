#pragma once
// Conversions between lists of point or vector records and 2 x N or 3 x N
// numeric arrays (one column per record), and between float and double 3D
// points. Every result is new; a shape that does not fit is reported.
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Classes/PointRecords.h"

DoubleArray ConvertToDoubleArray(const ArrayOf<_Vector2D>& A);
DoubleArray ConvertToDoubleArray(const ArrayOf<_Point2D>& A);
DoubleArray ConvertToDoubleArray(const ArrayOf<_Point3D>& A);
DoubleArray ConvertToDoubleArray(const ArrayOf<_DoublePoint3D>& A);
MutableFloatArray ConvertToFloatArray(const ArrayOf<_Vector3D>& A);
MutableFloatArray ConvertToFloatArray(const ArrayOf<_Point3D>& A);

ArrayOf<_Vector2D> ConvertToVector2DArray(const DoubleArray& A);
ArrayOf<_Point2D> ConvertToPoint2DArray(const DoubleArray& A);
ArrayOf<_Vector3D> ConvertToVector3DArray(const FloatArray& A);
ArrayOf<_Point3D> ConvertToPoint3DArray(const FloatArray& A);
ArrayOf<_DoublePoint3D> ConvertToPoint3DArray(const DoubleArray& A);

ArrayOf<_DoublePoint3D> ConvertToDoublePoint3DArray(const ArrayOf<_Point3D>& A);
// Each coordinate rounded to the nearest float (beyond the range: infinity).
ArrayOf<_Point3D> ConvertFromDoublePoint3DArray(const ArrayOf<_DoublePoint3D>& A);
