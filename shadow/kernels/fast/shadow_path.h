// The process-wide choice between the direct splat (the reference scan that
// the kernels do pixel by pixel) and the fast scans of this folder. Tests and
// benchmarks set it; the COM interface has no way to reach it.
//
// Every fast path gives the reference's bits; the SIMD variants exist side
// by side so that tests can hold each one to the reference on every target.
#pragma once

enum ShadowPath {
  SHADOW_PATH_FAST = 0,         // the fastest variant this processor and system run (the default)
  SHADOW_PATH_REFERENCE = 1,    // the kernel's own AddCoverage for every pixel
  SHADOW_PATH_FAST_SCALAR = 2,  // fast algorithms in portable C++
  SHADOW_PATH_FAST_SSE2 = 3,    // fast algorithms, 8 lanes of 16 bits
  SHADOW_PATH_FAST_AVX2 = 4,    // fast algorithms, 16 lanes of 16 bits
  SHADOW_PATH_FAST_MMX = 5,     // fast algorithms, 4 lanes of 16 bits (Pentium MMX, Pentium II)
};

// Takes effect for renderings that start afterwards; safe to call from any
// thread, but a test that sets it should not race renderings it compares.
void SetShadowPathForTesting(ShadowPath path);
ShadowPath GetShadowPath();

// True when this build, processor and system can run path (the reference
// and the portable variant always can).
bool IsShadowPathAvailable(ShadowPath path);

// Short name for logs and benchmark labels: "reference", "scalar", ...
const char* GetShadowPathName(ShadowPath path);

// How many scans the fast paths have served in this process, so that a test
// can tell which path a rendering took.
unsigned long GetFastScanCountForTesting();
// Called by the fast entry point for every scan it serves.
void CountFastScan();
