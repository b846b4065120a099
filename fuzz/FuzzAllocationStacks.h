#pragma once
// The memory checker's record of where each allocation was made, kept to
// 8 calls. At the default 30 the unwinding and storing of every
// allocation's stack was a tenth of the time of the targets that open
// documents or import tables (each makes tens of thousands of allocations
// for every input). A report still shows the whole stack of the bad access;
// for deeper allocation and free stacks, replay the input with
// ASAN_OPTIONS=malloc_context_size=30. Include it in one source file of a
// target only: it defines the target's sanitizer defaults.
extern "C" const char* __asan_default_options() { return "malloc_context_size=8"; }
