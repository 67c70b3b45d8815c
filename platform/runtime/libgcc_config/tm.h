/* See tconfig.h. The one target macro the unwinder needs that the compiler
 * does not define: i386 numbers its unwind columns as its DWARF registers. */
#define DWARF_REG_TO_UNWIND_COLUMN(REGNO) (REGNO)
