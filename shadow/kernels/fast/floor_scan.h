// CFloorScan: the floor kernel's scan, one run of equal pixels at a time.
//
// Every pixel of an object row uses the row's one weight table, moved one
// column per pixel. A run of pixels with the same alpha therefore deposits
// shifted copies of one table of amounts (weight x weight element,
// truncated), and along each weight row the sum of L copies shifted by
// 0 .. L - 1 is a rising ramp (the running sum of the amounts), the row's
// total over the middle, and the same ramp subtracted where the run ends:
// O(L + kernel width) per weight row instead of O(L x kernel width). The
// sums are modulo 65536, so regrouping gives the reference's bits; clipping
// at the target's edges is done per added span, cell by cell as the
// reference clips. Transparent pixels cost nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "shadow/kernels/fast/object_rows.h"
#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

class CFloorScan {
 public:
  // Runs this short or shorter are splatted copy by copy: a ramp costs two
  // table-wide passes, so a copy per pixel is cheaper up to about there.
  static constexpr int FLOOR_DIRECT_RUN_MAX = 3;

  explicit CFloorScan(const CSpanOps& ops);
  virtual ~CFloorScan();

  // Runs the scan protocol on kernel (Begin, then NextRow per row; the
  // kernel builds each row's weights itself, or takes them from
  // keptRowKernels when not null) and deposits what its AddCoverage would
  // deposit for every pixel of object into its target.
  virtual bool Scan(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelFloor& kernel,
                    CRowKernelStore* keptRowKernels);

 protected:
  // The weight (coverage x opacity, held as a float) of each alpha byte.
  virtual void BuildPixelWeights(const CObjectRows& rows, float opacity);
  // Deposits one object row (alpha: its first alpha byte) with the
  // kernel's current weights.
  virtual void DepositRow(CSheet<short>& target, const CRowWeights& weights, const CIntPair& placement,
                          const unsigned char* alpha, int width, unsigned char mask);
  // Deposits length pixels of one weight, the first placed at target column
  // x, into one target row, for one weight row.
  virtual void DepositRun(std::uint16_t* targetRow, int targetWidth, const float* weightRow, int kernelWidth,
                          long long x, int length, float weight);
  // row[x + k] += values[k] (or -=), for the k whose cell lies on the row.
  virtual void AddClipped(std::uint16_t* row, int rowWidth, long long x, const std::uint16_t* values, int count,
                          bool subtract) const;

  const CSpanOps& m_ops;
  bool m_pixelDeposits[256];  // false: AddCoverage deposits nothing for this byte
  float m_pixelWeights[256];
  std::vector<std::uint16_t> m_amounts;  // one weight row times a run's weight
  std::vector<std::uint16_t> m_ramp;     // its running sums
};
