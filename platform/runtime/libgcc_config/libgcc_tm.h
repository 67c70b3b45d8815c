/* See tconfig.h: nothing more for this target. */
