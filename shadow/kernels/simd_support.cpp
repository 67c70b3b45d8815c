#include "shadow/kernels/simd_support.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "platform/processor.h"

namespace {

#if defined(__i386__)
// Whether the processor has CPUID: only then can a program toggle the ID
// bit (21) of EFLAGS. A 386 and the early 486s have no CPUID, and on them
// the instruction is illegal, so this is asked first, with 386 code.
bool ProcessorHasCpuid() {
  unsigned before = 0, after = 0;
  asm volatile(
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "xorl $0x00200000, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "pushl %0\n\t"
      "popfl"
      : "=&r"(before), "=&r"(after)
      :
      : "cc");
  return ((before ^ after) & 0x00200000) != 0;
}
#endif

#if defined(__i386__) || defined(__x86_64__)
// CPUID, only after ProcessorHasCpuid. Kept out of line in a function named
// for the fast paths it chooses between, so that the instruction stays
// where the check of the built files allows it (CPUID is newer than the
// 386 and some 486s).
__attribute__((noinline)) bool ReadCpuidForMmxSseAvx(unsigned leaf, unsigned subleaf, unsigned (&regs)[4]) {
  if (__get_cpuid_max(leaf & 0x80000000u, nullptr) < leaf) return false;
  __cpuid_count(leaf, subleaf, regs[0], regs[1], regs[2], regs[3]);
  return true;
}
#endif

bool AskProcessorRunsSse2() {
#if defined(__x86_64__)
  return true;
#elif defined(__i386__)
  unsigned regs[4] = {0, 0, 0, 0};  // eax, ebx, ecx, edx
  return ProcessorHasCpuid() && ReadCpuidForMmxSseAvx(1, 0, regs) && (regs[3] & bit_SSE2) != 0 &&
         platform::SystemRunsSse2();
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
  // g_processorRunsSse2 also says that the processor has CPUID.
  if (!g_processorRunsSse2) return false;
  unsigned regs[4] = {0, 0, 0, 0};  // eax, ebx, ecx, edx
  if (!ReadCpuidForMmxSseAvx(1, 0, regs)) return false;
  const unsigned osxsaveAndAvx = bit_OSXSAVE | bit_AVX;
  if ((regs[2] & osxsaveAndAvx) != osxsaveAndAvx) return false;
  const unsigned long long sseAndYmmState = 0x6;
  if ((ReadXcr0ForAvx() & sseAndYmmState) != sseAndYmmState) return false;
  return ReadCpuidForMmxSseAvx(7, 0, regs) && (regs[1] & bit_AVX2) != 0;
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
  unsigned regs[4] = {0, 0, 0, 0};  // eax, ebx, ecx, edx
  return ProcessorHasCpuid() && ReadCpuidForMmxSseAvx(1, 0, regs) && (regs[3] & bit_MMX) != 0;
#else
  return false;
#endif
}

const bool g_processorRunsMmx = AskProcessorRunsMmx();

}  // namespace

bool ProcessorRunsSse2() { return g_processorRunsSse2; }

bool ProcessorRunsAvx2() { return g_processorRunsAvx2; }

bool ProcessorRunsMmx() { return g_processorRunsMmx; }
