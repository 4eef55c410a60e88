#include "bench/alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

// Every allocation of the process is counted where it happens, at malloc, so that what libraries
// allocate (SDL's scaled copies, the C++ library's strings) counts as much as our own operator new. The
// C library's own entry points do the work (glibc). Built into the benchmark programs, and as a library
// the game's benchmark runs preload.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<long long> g_allocs{0};
// Finding where a frame allocates: while armed, every allocation writes its call stack to stderr
// (addresses with their object and offset, for addr2line). The guard keeps backtrace's own first
// allocations from recursing.
std::atomic<bool> g_stacks{false};
thread_local bool t_inStack = false;
void count() {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (!g_stacks.load(std::memory_order_relaxed) || t_inStack) return;
  t_inStack = true;
  void* frames[40];
  int n = backtrace(frames, 40);
  static const char kMark[] = "ALLOC\n";
  if (::write(2, kMark, sizeof kMark - 1) < 0) n = 0;
  backtrace_symbols_fd(frames, n, 2);
  t_inStack = false;
}
}  // namespace

extern "C" {
long long sweet_allocations() { return g_allocs.load(std::memory_order_relaxed); }
void sweet_allocation_stacks(int on) {
  if (on) {  // the unwinder loads itself on the first call: not while armed
    t_inStack = true;
    void* frame[1];
    backtrace(frame, 1);
    t_inStack = false;
  }
  g_stacks.store(on != 0, std::memory_order_relaxed);
}

void* malloc(size_t n) {
  count();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  count();
  return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
  count();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
  count();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
  count();
  void* p = __libc_memalign(alignment, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}

long long bench::allocations() { return sweet_allocations(); }
