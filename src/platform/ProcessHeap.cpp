#include "platform/ProcessHeap.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void prepareProcessHeap()
{
#if defined(__GLIBC__)
    static const bool once = [] {
        // For every page a PDF writer takes and frees a few hundred kilobytes (the page's content
        // stream, its compressed copy; Qt's engine on the printer path also zlib's state). With
        // glibc's defaults the freed top of the heap goes back to the system after each page and
        // the next one faults it in afresh, which cost about a third of a note's writing time.
        // Kept up to this much, the same memory serves every page.
        constexpr size_t Keep = 64 * 1024 * 1024;
        mallopt(M_TRIM_THRESHOLD, int(Keep));
        mallopt(M_MMAP_THRESHOLD, int(Keep / 2));
#if defined(MADV_HUGEPAGE)
        // A fresh process meets every new page of its heap as a fault of its own, tens of
        // thousands for the first document or worksheet: about a third of a first A4 note's time.
        // The heap grows once by this much, untouched, and is marked for the system's large
        // pages, so the first call faults in two megabytes at a time; what is never used is never
        // resident. The same margin is kept on top whenever the heap shrinks, so up to this much
        // freed memory may stay with the process after a large document.
        constexpr size_t Reserve = 128 * 1024 * 1024;
        constexpr uintptr_t LargePage = 2 * 1024 * 1024;
        mallopt(M_TOP_PAD, int(Reserve));
        // Larger than what a fresh heap has free on top, so that the heap grows now.
        if (void* nudge = std::malloc(4 * 1024 * 1024)) {
            const uintptr_t from = (reinterpret_cast<uintptr_t>(nudge) + LargePage - 1) & ~(LargePage - 1);
            const uintptr_t to = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(LargePage - 1);
            if (to > from)
                madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
            std::free(nudge);
        }
#endif
        return true;
    }();
    (void)once;
#endif
}
