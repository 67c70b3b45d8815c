/* See tconfig.h: the Windows fallback frame states of the target. */
#include "config/i386/w32-unwind.h"
