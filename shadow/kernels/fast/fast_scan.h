// The fast scans' entry point for the render loop.
#pragma once
#include "shadow/kernels/kernel.h"
#include "shadow/kernels/row_kernel_store.h"
#include "shadow/kernels/shadow_rows.h"
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"

// Deposits into the kernel's target exactly what the direct scan (Begin,
// AddCoverage and NextPixel per pixel, NextRow per row) deposits for object,
// bit for bit, by the fast path that serves the kernel's class, and leaves
// the kernel at the end of the scan. Returns false, having deposited
// nothing, when the process-wide switch pins the reference path or no fast
// path serves this kernel (another class, or weights of another shape); the
// caller then runs the direct scan. keptRowKernels, when not null, keeps
// the floor kernel's row kernels from one scan to the next (one scan at a
// time); the bits are the same with and without it.
bool ScanObjectFast(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel,
                    CRowKernelStore* keptRowKernels = nullptr);

// The same deposits into a target of rows's size that starts as zeros, each
// target row handed to rows as soon as it is final, all of them in order:
// row for row what ScanObjectFast leaves in a cleared sheet. The kernel's
// target is not touched. Returns false, having handed over nothing, where
// ScanObjectFast would decline and for the kernels whose scan cannot tell
// when a row is final (the floor kernel's); the caller then accumulates a
// whole sheet.
bool ScanObjectFastToRows(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel,
                          CShadowRows& rows);

// For a kernel whose scan finishes every row only at its end (the floor
// kernel's): the same rows, accumulated in the kernel's target, which must
// have rows's size but need not be cleared, and handed over at the end one
// by one, each converted while it is in the cache. The target is left
// holding them. Returns false, having touched nothing, where ScanObjectFast
// would decline, for the other kernels and when the sizes differ.
bool ScanObjectFastThroughTarget(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel,
                                 CRowKernelStore* keptRowKernels, CShadowRows& rows);
