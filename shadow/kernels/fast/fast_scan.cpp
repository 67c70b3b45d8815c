#include "shadow/kernels/fast/fast_scan.h"

#include <typeinfo>

#include "shadow/kernels/fast/floor_scan.h"
#include "shadow/kernels/fast/shadow_path.h"
#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/fast/wall_scan.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/kernel_wall.h"

bool ScanObjectFast(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel,
                    CRowKernelStore* keptRowKernels) {
  const CSpanOps* ops = GetSpanOps(GetShadowPath());
  if (ops == nullptr || kernel.GetTarget() == nullptr) return false;
  // Exact classes only: a derived kernel may deposit differently.
  bool served = false;
  if (typeid(kernel) == typeid(CKernelWall)) {
    CWallScan scan(*ops);
    served = scan.Scan(shadowPosition, object, static_cast<CKernelWall&>(kernel));
  } else if (typeid(kernel) == typeid(CKernelFloor)) {
    CFloorScan scan(*ops);
    served = scan.Scan(shadowPosition, object, static_cast<CKernelFloor&>(kernel), keptRowKernels);
  }
  if (served) CountFastScan();
  return served;
}

bool ScanObjectFastToRows(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel,
                          CShadowRows& rows) {
  const CSpanOps* ops = GetSpanOps(GetShadowPath());
  if (ops == nullptr || typeid(kernel) != typeid(CKernelWall)) return false;
  CWallScan scan(*ops);
  const bool served = scan.ScanToRows(shadowPosition, object, static_cast<CKernelWall&>(kernel), rows);
  if (served) CountFastScan();
  return served;
}

bool ScanObjectFastThroughTarget(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel,
                                 CRowKernelStore* keptRowKernels, CShadowRows& rows) {
  const CSpanOps* ops = GetSpanOps(GetShadowPath());
  if (ops == nullptr || kernel.GetTarget() == nullptr || typeid(kernel) != typeid(CKernelFloor)) return false;
  CFloorScan scan(*ops);
  const bool served =
      scan.ScanToRows(shadowPosition, object, static_cast<CKernelFloor&>(kernel), keptRowKernels, rows);
  if (served) CountFastScan();
  return served;
}
