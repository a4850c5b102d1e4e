#pragma once
#include <cstddef>

namespace corvanel {

// Sets the C library's allocator for the workbook engine's pattern: many small formula
// objects made and freed in bursts by several threads at once. Without it the allocator
// hands freed memory back to the system after each workbook and takes it again for the
// next, and every page comes back through a page fault. Call once, first thing in main:
// where the system gives huge pages on request, it starts the program again (exec, same
// arguments) once, with the allocator told to ask for them.
void TuneAllocator();

// Starts touching, on threads of their own at a low priority, the memory the workbook engine's
// workers will take, and hands it back to the allocator, which keeps it. A page a process
// takes from the system for the first time is zeroed on that first touch, and on a virtual
// machine that costs more than the work done on it: without this the first Generate, month
// end or restore after the program starts pays for every page it needs, while the same run
// later in the session, on pages already touched, does not. The memory kept is what the
// first such run would have kept anyway. Call once, after TuneAllocator; returns at once.
void WarmAllocator();
// Waits until the memory started by WarmAllocator is touched (at once when none is).
void WaitAllocatorWarm();
// How many heaps TuneAllocator lets the allocator keep, each warmed by WarmAllocator.
unsigned AllocatorHeaps();
// The memory WarmAllocator has touched so far, in bytes (for tests of its ending).
std::size_t AllocatorWarmedBytes();

}  // namespace corvanel
