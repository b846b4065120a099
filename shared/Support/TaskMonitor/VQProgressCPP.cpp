/*
 * Holds the out-of-line virtual destructor through which progress objects can be deleted by base
 * pointer.
 */
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

VQProgress::~VQProgress() = default;
