/* See tconfig.h: the win32 thread model, through out-of-line functions
 * (__GTHREAD_HIDE_WIN32API, eh_support.cpp). */
#include "config/i386/gthr-win32.h"
