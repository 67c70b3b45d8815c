/* Configuration of the unwinder's sources (unwind-dw2.c, unwind-dw2-fde.c)
 * for i686-w64-mingw32, in place of the headers a GCC build generates: the
 * target's facts come from the compiler itself (-fbuilding-libgcc defines
 * the __LIBGCC_* macros). */
#define USED_FOR_TARGET
