#include "shadow/kernels/simd_support.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "platform/processor.h"

namespace {

bool AskProcessorRunsSse2() {
#if defined(__x86_64__)
  return true;
#elif defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid also asks whether the processor has CPUID at all.
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0 && platform::SystemRunsSse2();
#else
  return false;
#endif
}

// Asked once, while the file loads, before any thread renders.
const bool g_processorRunsSse2 = AskProcessorRunsSse2();

#if defined(__i386__) || defined(__x86_64__)
// XCR0, the register states the system saves. Only where CPUID reports
// OSXSAVE: elsewhere XGETBV is an illegal instruction. Kept out of line so
// that the instruction stays in a function whose name says AVX (the check
// of the built files looks for it).
__attribute__((noinline)) unsigned long long ReadXcr0ForAvx() {
  unsigned low = 0, high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<unsigned long long>(high) << 32) | low;
}
#endif

bool AskProcessorRunsAvx2() {
#if defined(__i386__) || defined(__x86_64__)
  if (!g_processorRunsSse2) return false;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  const unsigned osxsaveAndAvx = bit_OSXSAVE | bit_AVX;
  if ((ecx & osxsaveAndAvx) != osxsaveAndAvx) return false;
  const unsigned long long sseAndYmmState = 0x6;
  if ((ReadXcr0ForAvx() & sseAndYmmState) != sseAndYmmState) return false;
  return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & bit_AVX2) != 0;
#else
  return false;
#endif
}

// After g_processorRunsSse2, which it reads: a file's objects are made in
// the order they are defined.
const bool g_processorRunsAvx2 = AskProcessorRunsAvx2();

bool AskProcessorRunsMmx() {
#if defined(__x86_64__)
  return true;
#elif defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_MMX) != 0;
#else
  return false;
#endif
}

const bool g_processorRunsMmx = AskProcessorRunsMmx();

}  // namespace

bool ProcessorRunsSse2() { return g_processorRunsSse2; }

bool ProcessorRunsAvx2() { return g_processorRunsAvx2; }

bool ProcessorRunsMmx() { return g_processorRunsMmx; }
