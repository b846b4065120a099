#pragma once
// The constant tables of the perceptual colour maps (257 entries each: the
// 256 published colours and a copy of the last).
extern const float kKRColorMapViridisTable[257][3];
extern const float kKRColorMapTurboTable[257][3];
extern const float kKRColorMapInfernoTable[257][3];
extern const float kKRColorMapPlasmaTable[257][3];
extern const float kKRColorMapMagmaTable[257][3];
extern const float kKRColorMapCividisTable[257][3];
