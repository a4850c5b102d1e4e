#include "platform/memory.h"

#include <malloc.h>

namespace corvanel {

void TuneAllocator() {
#if defined(__GLIBC__)
    // Keep up to 512 MB of freed memory for reuse, grow the heap 64 MB at a time, and serve
    // blocks under 32 MB (the largest this setting takes) from the heap, not from mappings
    // that are returned on every free.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

}  // namespace corvanel
