#pragma once
// The readers of the drawing-object classes this library holds, by class
// name: what the registry starts with (a class registered later replaces
// its entry).
#include <map>
#include <string>

#include "shared/VQGL/VQGLDrawObject.h"

std::map<std::string, VQGLDrawObject::Reader> VQGLBuiltInReaders();
