#pragma once
// The outline of the region a structured grid covers: without a domain one
// closed loop along the four border lines; with one, the boundary of the
// union of the cells whose four corners are in use (holes included), each
// edge directed with its cell on the left (outer loops counterclockwise in
// index orientation, holes clockwise). Points with a non-finite coordinate
// are taken out of the domain first.
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2D.h"

Path2D DomainPath(const StructuredGrid2D& grid);
