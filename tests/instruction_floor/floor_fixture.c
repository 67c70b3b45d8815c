/* A small DLL with one instruction of each kind that the floor checks judge,
   each in a function of its own (written in assembly, so that the compiler's
   options do not matter): the 386 check must report every Uses* function and
   spare PlainCode; the 486 check must spare the 486's own additions and the
   CPUID under a fast-path name and report the rest. */
#define FIXTURE __declspec(dllexport) __attribute__((noinline))

FIXTURE int PlainCode(int a, int b) { return a < b ? a : b; }

FIXTURE int UsesCmov(int a, int b) {
  __asm__("cmpl %1, %0\n\tcmovg %1, %0" : "+r"(a) : "r"(b) : "cc");
  return a;
}

FIXTURE int UsesFcomi(double a, double b) {
  int below;
  __asm__("fcomi %%st(1), %%st\n\tsetb %b0" : "=q"(below) : "t"(a), "u"(b) : "cc");
  return below & 1;
}

FIXTURE unsigned UsesBswap(unsigned value) {
  __asm__("bswap %0" : "+r"(value));
  return value;
}

FIXTURE long UsesCmpxchg(volatile long* value, long expected, long replacement) {
  __asm__ __volatile__("lock cmpxchgl %2, %1" : "+a"(expected), "+m"(*value) : "r"(replacement) : "cc", "memory");
  return expected;
}

FIXTURE long UsesXadd(volatile long* value) {
  long add = 1;
  __asm__ __volatile__("lock xaddl %0, %1" : "+r"(add), "+m"(*value) : : "cc", "memory");
  return add;
}

FIXTURE unsigned UsesCpuid(void) {
  unsigned a = 0, b, c = 0, d;
  __asm__ __volatile__("cpuid" : "+a"(a), "=b"(b), "+c"(c), "=d"(d));
  return a;
}

FIXTURE unsigned ReadCpuidForSse2(void) {
  unsigned a = 1, b, c = 0, d;
  __asm__ __volatile__("cpuid" : "+a"(a), "=b"(b), "+c"(c), "=d"(d));
  return d;
}

FIXTURE unsigned UsesRdtsc(void) {
  unsigned low, high;
  __asm__ __volatile__("rdtsc" : "=a"(low), "=d"(high));
  return low ^ high;
}

FIXTURE void UsesMmRegisters(void* block) {
  __asm__ __volatile__("movq (%0), %%mm0\n\tmovq %%mm0, 8(%0)\n\temms" : : "r"(block) : "memory");
}

/* The library's entry: the fixtures link no C runtime (CMakeLists.txt), so
   that the check sees only their own functions. */
int __stdcall FixtureEntry(void* instance, unsigned reason, void* reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return 1;
}
