#pragma once
// Counts every operator new of the benchmark program (alloc_counter.cpp replaces the global one), so a
// benchmark can tell how many heap allocations a frame makes.

namespace bench {
long long allocations();
}
