#pragma once
// What the running process has cost so far, for the exit report and the benchmarks.
namespace mc::ProcessStats {

// The most resident memory the process has held since it started, in MiB (the kernel's
// high-water mark, VmHWM; 0 when the system does not tell).
double PeakResidentMiB();

// Has every thread allocate from the one heap the main thread uses (call first thing in main,
// before any thread starts). The C library otherwise gives each thread that allocates beside
// another its own heap, and what a heap frees stays with it: the threads that rasterise the
// world's tiles and pictures made a few MiB of pixels each, freed by the drawing thread into
// their heaps, which lay idle ever after (about 10 MiB of the game's peak at 1920x1080). The
// threads still keep small blocks of their own (the library's per-thread cache), so they
// seldom wait for one another.
void ShareOneHeap();

}  // namespace mc::ProcessStats
