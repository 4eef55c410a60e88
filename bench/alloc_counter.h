#pragma once
// Counts every heap allocation of the benchmark program at malloc (alloc_counter.cpp replaces the C
// library's entry points), so a benchmark can tell how many a frame makes.

extern "C" long long sweet_allocations();
// While on, every allocation also writes its call stack to stderr (finding where a frame allocates).
extern "C" void sweet_allocation_stacks(int on);

namespace bench {
long long allocations();
}
