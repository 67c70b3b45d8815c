// What the fast scans read of a kernel: its weights, its target, its
// current placement and its opacity. The scans drive the kernel through its
// own Begin and NextRow, so the placement and the weights of a row are
// always the kernel's own.
//
// Interim form: until the kernels offer read accessors, the protected fields
// are reached through pointers to members formed in a derived class, which
// needs no change to the kernels.
#pragma once
#include "shadow/kernels/kernel.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/kernel_wall.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

namespace kernel_access {

struct CKernelFields : CKernelWall {
  static const CSheet<float>& Weights(const CKernel& kernel) { return kernel.*(&CKernelFields::m_weights); }
  static CSheet<short>* Target(const CKernel& kernel) { return kernel.*(&CKernelFields::m_target); }
  static CIntPair Placement(const CKernelWall& kernel) { return kernel.*(&CKernelFields::m_placement); }
  static float Opacity(const CKernelWall& kernel) { return kernel.*(&CKernelFields::m_opacity); }
};

struct CFloorFields : CKernelFloor {
  static CIntPair Placement(const CKernelFloor& kernel) { return kernel.*(&CFloorFields::m_placement); }
  static float Opacity(const CKernelFloor& kernel) { return kernel.*(&CFloorFields::m_opacity); }
};

}  // namespace kernel_access

inline const CSheet<float>& GetKernelWeights(const CKernel& kernel) {
  return kernel_access::CKernelFields::Weights(kernel);
}
inline CSheet<short>* GetKernelTarget(const CKernel& kernel) { return kernel_access::CKernelFields::Target(kernel); }
inline CIntPair GetWallPlacement(const CKernelWall& kernel) { return kernel_access::CKernelFields::Placement(kernel); }
inline float GetWallOpacity(const CKernelWall& kernel) { return kernel_access::CKernelFields::Opacity(kernel); }
inline CIntPair GetFloorPlacement(const CKernelFloor& kernel) { return kernel_access::CFloorFields::Placement(kernel); }
inline float GetFloorOpacity(const CKernelFloor& kernel) { return kernel_access::CFloorFields::Opacity(kernel); }
