// CFloorScan: the floor kernel's scan, one run of equal pixels at a time.
//
// Every pixel of an object row uses the row's one weight table, moved one
// column per pixel. A run of pixels with the same alpha therefore deposits
// shifted copies of one table of amounts (weight x weight element,
// truncated), and along each weight row the sum of L copies shifted by
// 0 .. L - 1 is a rising ramp, the row's total over the middle, and the
// same ramp taken off where the run ends. The scan holds the target rows it
// deposits into as differences along the row (each cell minus its left
// neighbour) while it runs: there the run is its amounts added where it
// starts and subtracted where it ends, O(kernel width) per weight row
// whatever the run's length, and each row is summed back once at the end.
// The sums are modulo 65536, so regrouping gives the reference's bits.
// Clipping at the target's edges keeps what the reference keeps: a cell
// left of column 0 changes every cell of the row from column 0 on, so in
// differences it goes to column 0; one right of the last column changes
// none. Transparent pixels cost nothing.
//
// Where the scan hands the rows over (ScanToRows), its target need not be
// cleared first: a row is cleared when the scan first reaches it, and at
// the end each row is summed back and handed over while it is in the cache,
// instead of a pass that clears the sheet, one that sums it and one that
// converts it.
#pragma once
#include <cstdint>
#include <vector>

#include "shadow/kernels/fast/object_rows.h"
#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/shadow_rows.h"
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

class CFloorScan {
 public:
  explicit CFloorScan(const CSpanOps& ops);
  virtual ~CFloorScan();

  // Runs the scan protocol on kernel (Begin, then NextRow per row; the
  // kernel builds each row's weights itself, or takes them from
  // keptRowKernels when not null) and deposits what its AddCoverage would
  // deposit for every pixel of object into its target.
  virtual bool Scan(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelFloor& kernel,
                    CRowKernelStore* keptRowKernels);
  // The same deposits into the kernel's target as if it started as zeros,
  // whatever it holds (it must have rows's size), and then every target
  // row handed to rows, from the top down; the target is left holding
  // them. False, with nothing touched, when the sizes differ.
  virtual bool ScanToRows(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelFloor& kernel,
                          CRowKernelStore* keptRowKernels, CShadowRows& rows);

 protected:
  // Both scans up to the rows held as differences: Begin, DepositRow and
  // NextRow per object row.
  virtual void Deposit(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelFloor& kernel,
                       CRowKernelStore* keptRowKernels);
  // The weight (coverage x opacity, held as a float) of each alpha byte.
  virtual void BuildPixelWeights(const CObjectRows& rows, float opacity);
  // Deposits one object row (alpha: its first alpha byte) with the
  // kernel's current weights.
  virtual void DepositRow(CSheet<short>& target, const CRowWeights& weights, const CIntPair& placement,
                          const unsigned char* alpha, int width, unsigned char mask);
  // Deposits length pixels of one weight, the first placed at target column
  // x, into one target row held as differences, for one weight row.
  virtual void DepositRun(std::uint16_t* targetRow, int targetWidth, const float* weightRow, int kernelWidth,
                          long long x, int length, float weight);
  // The differences' row[x + k] += values[k] (or -=) for k < count, clipped
  // to the row as its cells would be.
  virtual void AddClipped(std::uint16_t* row, int rowWidth, long long x, const std::uint16_t* values, int count,
                          bool subtract) const;
  // Makes target rows first .. end - 1 differences, with every row between
  // them and the rows already held: the rows held stay one stretch.
  virtual void HoldAsDifferences(CSheet<short>& target, int first, int end);
  // Makes target row y differences, or zeros for a target that starts as
  // zeros.
  virtual void HoldRow(CSheet<short>& target, int y);
  // Target row y's first element.
  static std::uint16_t* TargetRow(CSheet<short>& target, int y);

  const CSpanOps& m_ops;
  bool m_pixelDeposits[256];  // false: AddCoverage deposits nothing for this byte
  float m_pixelWeights[256];
  std::vector<std::uint16_t> m_amounts;  // one weight row times a run's weight
  int m_heldFirst;                       // the target rows held as differences
  int m_heldEnd;
  bool m_clearNewRows;  // the target counts as zeros wherever the scan has not been
};
