// CWallScan: the wall kernel's scan, computed by running sums instead of one
// disc per pixel.
//
// Every non-zero weight of the disc is the same float, so an object pixel
// adds one amount v (its weight times that float, truncated) to every cell
// of its disc, and the 16-bit sums wrap modulo 65536. A target cell thus
// receives, from each disc row, the sum of v over a horizontal span of one
// object row: the difference of two prefix sums of that row. That is O(disc
// height) per pixel instead of O(disc area), and modulo 65536 the regrouped
// sums are the reference's bits.
//
// The scan keeps the prefix sums of the last disc-height object rows and
// finishes one target row at a time, adding the terms of all the object
// rows that reach it in one pass over the row. A target row is final once
// the object row whose disc top lies on it has been read, so the scan can
// also hand each row over as it is finished (ScanToRows), and then needs
// no sheet of the whole target at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "shadow/kernels/fast/object_rows.h"
#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/kernel_wall.h"
#include "shadow/kernels/shadow_rows.h"
#include "shadow/raster/alpha_channel.h"
#include "shadow/raster/int_pair.h"
#include "shadow/raster/sheet.h"

class CWallScan {
 public:
  explicit CWallScan(const CSpanOps& ops);
  virtual ~CWallScan();

  // Runs the whole scan protocol on kernel (Begin, then NextRow per row) and
  // deposits what its AddCoverage would deposit for every pixel of object
  // into the kernel's target. False, with nothing deposited, when the
  // weights are not one value in one span per row; the caller then runs
  // the reference scan.
  virtual bool Scan(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelWall& kernel);
  // The same scan, for a target of rows's size that starts as zeros: each
  // target row goes to rows as soon as it is final, all of them from the
  // top down, and the kernel's target is left alone. False, with nothing
  // handed over, where Scan would decline.
  virtual bool ScanToRows(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelWall& kernel,
                          CShadowRows& rows);

 protected:
  // Finds each weight row's span of non-zero weights and their one value.
  virtual bool FindSpans(const CSheet<float>& weights);
  // Both scans: rows null deposits into the kernel's target, else hands
  // the rows over.
  virtual bool Run(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelWall& kernel,
                   CShadowRows* rows);
  // Sizes the kept prefix rows for an object width and, for a scan that
  // hands rows over, the row being finished, once per rendering; false when
  // they cannot be had.
  virtual bool AcquireScratch(int width, int finishedRowWidth);
  // The amount each alpha byte deposits per disc cell.
  virtual void BuildValues(const CObjectRows& rows, float opacity);
  // Fills slot with the prefix sums of one object row's amounts (alpha: the
  // row's first alpha byte), or marks it empty for a row without covered
  // pixels.
  virtual void BuildPrefix(int slot, const unsigned char* alpha, int width, unsigned char mask);
  // Marks slot as a row that deposits nothing.
  virtual void ClearSlot(int slot);
  // Adds to row (target row ty, targetWidth elements) what object rows
  // 0 .. rows - 1 deposit there; origin is the placement of object row 0.
  virtual void DepositTargetRow(std::uint16_t* row, int targetWidth, long long ty, const CIntPair& origin, int rows);
  // Hands rows m_rowsHandedOver .. end - 1 over as rows without deposits.
  virtual void HandOverEmptyRows(CShadowRows& rows, long long end);

  const CSpanOps& m_ops;
  std::vector<int> m_spanStart;  // per weight row: first non-zero column
  std::vector<int> m_spanEnd;    // per weight row: one past the last (equal to start: empty)
  float m_weight;                // the one non-zero weight
  int m_kernelWidth;
  int m_kernelHeight;
  std::uint16_t m_values[256];  // per alpha byte: the amount per disc cell
  // Prefix sums of the last m_kernelHeight object rows, row y in slot
  // y % m_kernelHeight. Element kernelWidth + i of a slot is the sum of the
  // amounts of the pixels before pixel i, for i from -kernelWidth to
  // width + kernelWidth: the padding lets a row be read a kernel's width
  // beyond either end without clamping.
  std::unique_ptr<std::uint16_t[]> m_ring;
  std::size_t m_ringStride;
  std::vector<int> m_slotFirst;              // first covered pixel of the slot's row
  std::vector<int> m_slotLast;               // last covered pixel; below first: none
  std::vector<const std::uint16_t*> m_plus;  // one target row's terms
  std::vector<const std::uint16_t*> m_minus;
  std::vector<std::uint16_t> m_finishedRow;  // ScanToRows: the target row being finished
  long long m_rowsHandedOver;                // ScanToRows: target rows handed over so far
};
