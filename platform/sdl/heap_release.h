#pragma once
// Giving freed memory back to the system. The C library's allocator otherwise keeps what scenes freed
// (pictures, surfaces, sounds) and moves its thresholds as it goes, so the resident size grows and differs
// from run to run.

namespace plat {

// Large blocks get pages of their own (returned when freed) and the heap's top is trimmed past a fixed
// size, whatever was allocated before. Call once, early.
void fixHeapThresholds();
// Returns the free pages inside the heap (after a scene switch has freed the last scene's).
void releaseFreeHeap();

}  // namespace plat
