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
#pragma once
#include <cstdint>
#include <vector>

#include "shadow/kernels/fast/object_rows.h"
#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/kernel_wall.h"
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

 protected:
  // Finds each weight row's span of non-zero weights and their one value.
  virtual bool FindSpans(const CSheet<float>& weights);
  // The amount each alpha byte deposits per disc cell.
  virtual void BuildValues(const CObjectRows& rows, float opacity);
  // Prefix sums of one object row's amounts (alpha: the row's first alpha
  // byte); false for a row without covered pixels. Sets m_first and m_last,
  // the first and last covered pixel.
  virtual bool BuildPrefix(const unsigned char* alpha, int width, unsigned char mask);
  // Adds the row's spans to the target rows below the placement.
  virtual void DepositRow(CSheet<short>& target, const CIntPair& placement);

  const CSpanOps& m_ops;
  std::vector<int> m_spanStart;  // per weight row: first non-zero column
  std::vector<int> m_spanEnd;    // per weight row: one past the last (equal to start: empty)
  float m_weight;                // the one non-zero weight
  int m_kernelWidth;
  std::uint16_t m_values[256];   // per alpha byte: the amount per disc cell
  std::vector<std::uint16_t> m_prefix;
  int m_first;
  int m_last;
};
