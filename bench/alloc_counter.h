#pragma once
// Counts every heap allocation of the benchmark program at malloc (alloc_counter.cpp replaces the C
// library's entry points), so a benchmark can tell how many a frame makes.

extern "C" long long sweet_allocations();

namespace bench {
long long allocations();
}
