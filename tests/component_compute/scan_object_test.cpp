// ScanObject: the scan protocol as the kernels receive it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/kernel_wall.h"
#include "tests/component_compute/compute_test_support.h"

namespace {

// A kernel that writes down every call of the protocol.
class CRecordingKernel : public CKernel {
 public:
  CRecordingKernel() : CKernel(nullptr) {}
  void GetShadowRect(CIntPair&, CIntPair&, const CAlphaChannel&) const override {}
  void FitObject(CIntPair&, CIntPair&, const CIntPair&) const override {}
  void Begin(const CIntPair& s, const CIntPair& o) override {
    m_log << "B(" << s.x << "," << s.y << "," << o.x << "," << o.y << ")";
  }
  void NextPixel() override { m_log << "p"; }
  void NextRow() override { m_log << "|"; }
  void AddCoverage(unsigned short coverage) override { m_log << coverage; }
  CKernel* Clone() const override { return nullptr; }
  std::string Log() const { return m_log.str(); }

 private:
  std::ostringstream m_log;
};

TEST(ComputeScanObject, FeedsEveryPixelTopRowFirstAsCoverage) {
  struct Case {
    const char* name;
    int inverted;
    int bottomUp;
  };
  const Case cases[] = {{"plain", 0, 0}, {"inverted", 1, 0}, {"bottom-up", 0, 1}, {"inverted bottom-up", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComUmbracast shadower;
    ClientPixmap pixmap(3, 2, CIntPair(4, -6));
    const int flip = c.inverted ? 255 : 0;
    pixmap.SetAlphas({0 ^ flip, 255 ^ flip, 128 ^ flip, 1 ^ flip, 2 ^ flip, 254 ^ flip}, c.bottomUp != 0);
    CAlphaChannel object(pixmap.pixels, pixmap.widHei, pixmap.position, c.inverted, c.bottomUp);
    CRecordingKernel kernel;
    shadower.ScanObject(CIntPair(-1, 7), object, kernel);
    // (a x 257) >> 1 for a = 0, 255, 128, 1, 2, 254.
    EXPECT_EQ(kernel.Log(), "B(-1,7,4,-6)0p32767p16448p|128p257p32639p|");
  }
}

TEST(ComputeScanObject, AnEmptyObjectStillBeginsAndEndsItsRows) {
  CComUmbracast shadower;
  ClientPixmap pixmap(0, 3, CIntPair(0, 0));
  CAlphaChannel object(pixmap.pixels, pixmap.widHei, pixmap.position);
  CRecordingKernel kernel;
  shadower.ScanObject(CIntPair(0, 0), object, kernel);
  EXPECT_EQ(kernel.Log(), "B(0,0,0,0)|||");
}

// Kernels of a class of their own: ScanObject drives them through the
// virtual table, the kernels it makes itself without.
class CDerivedWall : public CKernelWall {
 public:
  using CKernelWall::CKernelWall;
};
class CDerivedFloor : public CKernelFloor {
 public:
  using CKernelFloor::CKernelFloor;
};

TEST(ComputeScanObject, TheBoundScanDepositsWhatTheVirtualScanDeposits) {
  ClientPixmap pixmap(9, 7, CIntPair(20, 30));
  for (size_t i = 3; i < pixmap.bytes.size(); i += 4) pixmap.bytes[i] = static_cast<unsigned char>((i * 37) % 256);
  struct Case {
    const char* name;
    int inverted;
    int bottomUp;
  };
  const Case cases[] = {{"plain", 0, 0}, {"inverted bottom-up", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAlphaChannel object(pixmap.pixels, pixmap.widHei, pixmap.position, c.inverted, c.bottomUp);
    CComUmbracast shadower;
    CSheet<short> bound;
    CSheet<short> throughTable;
    for (CSheet<short>* sheet : {&bound, &throughTable}) {
      sheet->SetDimensions(30, 25);
      for (int i = 0; i < sheet->GetNumElements(); ++i) sheet->GetElements()[i] = 0;
    }
    CKernelWall wall(0.8f, 5, CIntPair(-3, 4), &bound);
    CDerivedWall derivedWall(0.8f, 5, CIntPair(-3, 4), &throughTable);
    shadower.ScanObject(CIntPair(15, 28), object, wall);
    shadower.ScanObject(CIntPair(15, 28), object, derivedWall);
    CKernelFloor floor(0.6f, 11, -20, 0.7f, &bound, object, 0.8f);
    CDerivedFloor derivedFloor(0.6f, 11, -20, 0.7f, &throughTable, object, 0.8f);
    shadower.ScanObject(CIntPair(12, 25), object, floor);
    shadower.ScanObject(CIntPair(12, 25), object, derivedFloor);
    const short* a = bound.GetElements();
    const short* b = throughTable.GetElements();
    int nonZero = 0;
    for (int i = 0; i < bound.GetNumElements(); ++i) {
      EXPECT_EQ(a[i], b[i]) << "element " << i;
      nonZero += a[i] != 0;
    }
    EXPECT_GT(nonZero, 100);
  }
}

}  // namespace
