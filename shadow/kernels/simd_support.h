// Whether this process runs SSE2 code: the processor has SSE2 and the
// system says that it runs it (platform::SystemRunsSse2; Windows 95 and
// NT 4 never do). Always true on x86-64. Asked once, while the program or
// library loads.
//
// On the 32-bit builds, whose baseline is x87 code, the functions with Sse
// in their names are compiled for SSE2 one by one and run only when this is
// true. They give the x87 code's bits.
#pragma once

#include "shadow/kernels/x87_precision.h"

bool ProcessorRunsSse2();

// Whether this process runs AVX2 code: ProcessorRunsSse2, the processor has
// AVX2, and the system saves the 256-bit registers (it has enabled XSAVE
// and the YMM state in XCR0; Windows before 7 SP1 never does). Asked once,
// while the program or library loads.
bool ProcessorRunsAvx2();

// Whether the processor has MMX (Pentium MMX, Pentium II and later). MMX
// works on the x87 registers, so the system needs no support for it; the
// functions with Mmx in their names use it and end with EMMS before any
// x87 code runs. Always true on x86-64. Asked once, while the program or
// library loads.
bool ProcessorRunsMmx();

#if defined(PAGEMINT_X87_MATH)
// SSE2 instructions and SSE2 scalar arithmetic for one function. SSE
// registers hold floats and doubles at their own precision, so the values
// need not go through memory as the x87 code's do (-ffloat-store).
#define PAGEMINT_SSE2_MATH __attribute__((target("sse2,fpmath=sse"), optimize("no-float-store")))
#endif
