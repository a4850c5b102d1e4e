#pragma once

namespace corvanel {

// Sets the C library's allocator for the workbook engine's pattern: many small formula
// objects made and freed in bursts by several threads at once. Without it the allocator
// hands freed memory back to the system after each workbook and takes it again for the
// next, and every page comes back through a page fault. Call once, first thing in main:
// where the system gives huge pages on request, it starts the program again (exec, same
// arguments) once, with the allocator told to ask for them.
void TuneAllocator();

}  // namespace corvanel
