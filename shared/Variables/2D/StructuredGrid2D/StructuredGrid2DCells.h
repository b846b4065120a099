#pragma once
// Point location on a structured grid: the cell that holds a point, the
// bilinear offsets of a point inside a cell, the neighbourhood search for a
// moving point, and where a segment leaves the grid's outer boundary. The
// mask is not consulted: a cell is a cell whatever the domain.
//
// Inside cell (i, j): P(s, t) = P00 + s b + t a + s t c, with b = P10 - P00,
// a = P01 - P00 and c = P11 - P10 - P01 + P00.
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2D.h"

// (x, y) in cell (i, j) of the grid whose coordinate arrays are X and Y
// (single precision; a point on an edge is inside).
bool FindIfInThisCell(const FloatArray& X, const FloatArray& Y, int i, int j, float x, float y);
// Cell (i, j) or one of its eight neighbours (left first, then counter-
// clockwise); the cell found goes to iOut, jOut (untouched when none).
bool FindCellInNbhd(const StructuredGrid2D& grid, int i, int j, float x, float y, int& iOut, int& jOut);
// (s, t) of (x, y) in cell (i, j); (-1, -1) after a message for a cell
// index out of range.
_Point2D FindGridOffset(const StructuredGrid2D& grid, float x, float y, int i, int j);
// (s, t) with d = s b + t a + s t c; (-1, -1) for a degenerate cell.
_Point2D SolveSTOffsetEquation(const _Point2D& d, const _Point2D& a, const _Point2D& b, const _Point2D& c);
// Cuts the segment (x0, y0) -> (x1, y1) back to the lines of the outer
// edges of boundary cell (i, j); false for an interior cell or no cut.
bool FindExitPoint(const StructuredGrid2D& grid, int i, int j, float x0, float y0, float& x1, float& y1);
