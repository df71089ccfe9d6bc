#pragma once
// What the running process has cost so far, for the exit report and the benchmarks.
namespace mc::ProcessStats {

// The most resident memory the process has held since it started, in MiB (the kernel's
// high-water mark, VmHWM; 0 when the system does not tell).
double PeakResidentMiB();

}  // namespace mc::ProcessStats
