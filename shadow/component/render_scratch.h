// CRenderScratch: what a shadower object keeps from one rendering to the
// next. The accumulation sheet, so that a client rendering shadows of one
// size over and over does not have the sheet's memory mapped afresh and
// faulted in page by page on every call (a large sheet comes straight from
// the system on both targets, and goes back to it when freed); and the
// floor kernel's row kernels, so that a floor shadow with the inputs of the
// last one does not build them again (row_kernel_store.h); and the wall
// kernel's disc of the last blur, which every measuring and rendering call
// on a wall shadow would otherwise work out again (n x n square roots).
//
// The object is free-threaded: two threads may render on one object at the
// same time. The held sheet, row kernels and wall disc go together to one
// call at a time; a call that finds them lent out uses a sheet of its own
// and builds its row kernels and disc for itself, as if nothing were held.
#pragma once
#include "platform/threads.h"
#include "shadow/kernels/row_kernel_store.h"
#include "shadow/raster/sheet.h"

// The weights of the wall kernel for one blur, as CKernelWall builds them.
struct CKeptWallDisc {
  int blur = -1;  // below 0: none kept
  CSheet<float> weights;
};

class CRenderScratch {
 public:
  CRenderScratch();
  virtual ~CRenderScratch();
  CRenderScratch(const CRenderScratch&) = delete;
  CRenderScratch& operator=(const CRenderScratch&) = delete;

  // The held sheet, for the caller alone until it gives it back; null while
  // another rendering has it.
  virtual CSheet<short>* Borrow();
  virtual void GiveBack(CSheet<short>* sheet);
  // The kept row kernels; for the borrower of the sheet only.
  CRowKernelStore& RowKernelsOfBorrower() { return m_rowKernels; }
  // The kept wall disc; for the borrower of the sheet only.
  CKeptWallDisc& WallDiscOfBorrower() { return m_wallDisc; }

 private:
  CSheet<short> m_sheet;
  CRowKernelStore m_rowKernels;
  CKeptWallDisc m_wallDisc;
  volatile long m_lent;  // 1 while lent out; interlocked operations only
};

// The accumulation sheet of one rendering: the held one when it is free,
// else one of the rendering's own; the held one goes back at the end of the
// rendering, also on an error.
class CRenderSheet {
 public:
  explicit CRenderSheet(CRenderScratch& scratch) : m_scratch(scratch), m_held(scratch.Borrow()) {}
  ~CRenderSheet() {
    if (m_held != nullptr) m_scratch.GiveBack(m_held);
  }
  CRenderSheet(const CRenderSheet&) = delete;
  CRenderSheet& operator=(const CRenderSheet&) = delete;

  // The sheet as it stands, for a kernel to point at before it is sized.
  CSheet<short>& Unsized() { return m_held != nullptr ? *m_held : m_own; }
  // The sheet, sized for width x height and not yet cleared. A held sheet
  // of another size is released first, so that the old and the new array
  // are never both held.
  CSheet<short>& Get(int width, int height);
  // The held row kernels when the held sheet came with them, else null
  // (the rendering builds its own).
  CRowKernelStore* KeptRowKernels() { return m_held != nullptr ? &m_scratch.RowKernelsOfBorrower() : nullptr; }
  // Likewise the kept wall disc.
  CKeptWallDisc* KeptWallDisc() { return m_held != nullptr ? &m_scratch.WallDiscOfBorrower() : nullptr; }

 private:
  CRenderScratch& m_scratch;
  CSheet<short>* m_held;
  CSheet<short> m_own;
};
