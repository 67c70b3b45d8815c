// CRowKernelStore: the floor kernel's row kernels of one scan, kept so that
// the next scan with the same inputs takes them instead of building them
// again (each costs a square root per cell and a normalisation).
//
// A row kernel is a function of exactly these inputs: the row's kernel size
// and sub-pixel remainder (four floats, worked out per row by PlaceRow), the
// tangent of the angle and the scale (two floats of the kernel), and the
// cone's code (the exact floor kernel class, whose arithmetic is chosen once
// per process). The store keys each row on its four floats, bit for bit,
// and the whole store on the other two: a row whose inputs are not the
// kept ones, bit for bit, is built, and replaces the kept rows from there
// on. Rows are kept in scan order; a scan that asks for the rows in another
// order keeps nothing.
//
// Bounded: the kept weights and row records never take more than
// ROW_KERNEL_STORE_MAX_BYTES (15/16 of it for weights, 1/16 for the row
// records); rows past that are built on every scan. The memory grows to
// what the longest scan since the last Clear needed and is kept for the
// scans after it.
// Not thread-safe: one scan at a time (the shadower object lends it with its
// accumulation sheet).
#pragma once
#include <cstddef>
#include <vector>

#include "shadow/kernels/float_pair.h"

// One row's weights, read where they are held: width x height floats, row by
// row.
struct CRowWeights {
  const float* elements;
  int width;
  int height;
};

class CRowKernelStore {
 public:
  static constexpr std::size_t ROW_KERNEL_STORE_MAX_BYTES = 8u * 1024u * 1024u;

  CRowKernelStore();
  virtual ~CRowKernelStore();
  CRowKernelStore(const CRowKernelStore&) = delete;
  CRowKernelStore& operator=(const CRowKernelStore&) = delete;

  // Starts a scan with the kernel's angle tangent and scale: kept rows made
  // with other ones are dropped (their memory stays held for the next).
  virtual void BeginScan(float tanAngle, float scale);
  // The kept weights of scan row `row` when they were built from exactly
  // size and subPixel; false otherwise.
  virtual bool Find(int row, const CFloatPair& size, const CFloatPair& subPixel, CRowWeights& weights) const;
  // Keeps the weights built for scan row `row`, replacing any kept rows from
  // there on. Keeps nothing when rows before it are missing or the bound
  // would be passed. Never throws: a store that cannot grow keeps less.
  virtual void Keep(int row, const CFloatPair& size, const CFloatPair& subPixel, const CRowWeights& weights);
  // Releases everything kept, and the memory.
  virtual void Clear();

  // What is held now, for tests and the documentation's figures.
  int GetKeptRows() const { return static_cast<int>(m_rows.size()); }
  std::size_t GetHeldBytes() const;

 private:
  struct Row {
    float key[4];        // size.x, size.y, subPixel.x, subPixel.y
    std::size_t offset;  // first weight in m_weights
    int width;
    int height;
  };
  static void MakeKey(float key[4], const CFloatPair& size, const CFloatPair& subPixel);
  static bool SameKey(const float a[4], const float b[4]);
  // Drops every kept row and keeps the arrays' memory.
  void Forget();
  // Room for extra weights and one more row within the bound, growing the
  // arrays at most to their shares of it.
  bool MakeRoom(std::size_t extraWeights);

  float m_scanKey[2];  // tanAngle, scale
  bool m_scanKeyKnown;
  std::vector<Row> m_rows;
  std::vector<float> m_weights;
};
