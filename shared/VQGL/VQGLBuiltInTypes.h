#pragma once
// Registers the readers of the drawing-object classes this library holds;
// the registry calls it once, before the first stored object is read.
void VQGLRegisterBuiltInReaders();
