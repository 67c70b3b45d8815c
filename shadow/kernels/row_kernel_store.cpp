#include "shadow/kernels/row_kernel_store.h"

#include <algorithm>
#include <cstring>
#include <new>

CRowKernelStore::CRowKernelStore() : m_scanKey(), m_scanKeyKnown(false) {}

CRowKernelStore::~CRowKernelStore() {}

void CRowKernelStore::BeginScan(float tanAngle, float scale) {
  const float key[2] = {tanAngle, scale};
  // Bit for bit: 0 and -0 are not taken for one another.
  if (m_scanKeyKnown && std::memcmp(key, m_scanKey, sizeof key) == 0) return;
  Forget();
  std::memcpy(m_scanKey, key, sizeof key);
  m_scanKeyKnown = true;
}

bool CRowKernelStore::Find(int row, const CFloatPair& size, const CFloatPair& subPixel, CRowWeights& weights) const {
  if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return false;
  float key[4];
  MakeKey(key, size, subPixel);
  const Row& kept = m_rows[static_cast<std::size_t>(row)];
  if (!SameKey(key, kept.key)) return false;
  weights.elements = m_weights.data() + kept.offset;
  weights.width = kept.width;
  weights.height = kept.height;
  return true;
}

void CRowKernelStore::Keep(int row, const CFloatPair& size, const CFloatPair& subPixel, const CRowWeights& weights) {
  if (row < 0 || static_cast<std::size_t>(row) > m_rows.size() || weights.width <= 0 || weights.height <= 0) return;
  if (row == 0) {
    // A new first row: nothing kept fits this scan.
    Forget();
  } else {
    // The rows from here on were another scan's; their weights go with them
    // (rows are kept in order, so theirs lie at the end).
    const std::size_t from = static_cast<std::size_t>(row);
    if (from < m_rows.size()) {
      std::size_t end = 0;
      for (std::size_t i = 0; i < from; ++i)
        end = std::max(end, m_rows[i].offset + static_cast<std::size_t>(m_rows[i].width) * m_rows[i].height);
      m_rows.resize(from);
      m_weights.resize(end);
    }
  }
  Row kept;
  MakeKey(kept.key, size, subPixel);
  kept.width = weights.width;
  kept.height = weights.height;
  // Rows without blur or slant repeat one kernel, and at a scale of 0.5
  // alternate between two: such a row shares the weights kept for the row
  // one or two before it.
  for (std::size_t back = 1; back <= 2 && back <= m_rows.size(); ++back) {
    const Row& earlier = m_rows[m_rows.size() - back];
    if (SameKey(kept.key, earlier.key)) {
      kept.offset = earlier.offset;
      if (MakeRoom(0)) m_rows.push_back(kept);
      return;
    }
  }
  const std::size_t count = static_cast<std::size_t>(weights.width) * static_cast<std::size_t>(weights.height);
  if (!MakeRoom(count)) return;
  kept.offset = m_weights.size();
  // Within the capacity MakeRoom reserved: neither insertion allocates.
  m_weights.insert(m_weights.end(), weights.elements, weights.elements + count);
  m_rows.push_back(kept);
}

void CRowKernelStore::Forget() {
  // The arrays keep their memory, within the bound: the next scan's rows go
  // into memory that is already mapped (a large block comes straight from
  // the system and would be faulted in afresh page by page).
  m_rows.clear();
  m_weights.clear();
}

void CRowKernelStore::Clear() {
  std::vector<Row>().swap(m_rows);
  std::vector<float>().swap(m_weights);
}

std::size_t CRowKernelStore::GetHeldBytes() const {
  return m_rows.capacity() * sizeof(Row) + m_weights.capacity() * sizeof(float);
}

void CRowKernelStore::MakeKey(float key[4], const CFloatPair& size, const CFloatPair& subPixel) {
  key[0] = size.x;
  key[1] = size.y;
  key[2] = subPixel.x;
  key[3] = subPixel.y;
}

bool CRowKernelStore::SameKey(const float a[4], const float b[4]) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; }

namespace {

// The row records' share of the bound (a sixteenth: 16384 rows on x86-64),
// the weights' the rest; each array doubles as it grows, up to its share.
const std::size_t ROW_RECORDS_SHARE = CRowKernelStore::ROW_KERNEL_STORE_MAX_BYTES / 16;
const std::size_t WEIGHTS_SHARE = CRowKernelStore::ROW_KERNEL_STORE_MAX_BYTES - ROW_RECORDS_SHARE;

// The capacity for needed elements of size bytes each: the current one
// when it holds them, else twice it, at most share bytes; 0 when needed
// does not fit in share.
std::size_t GrownCapacity(std::size_t capacity, std::size_t needed, std::size_t size, std::size_t share) {
  if (needed > share / size) return 0;
  if (needed <= capacity) return capacity;
  return std::min(std::max(needed, 2 * capacity), share / size);
}

}  // namespace

bool CRowKernelStore::MakeRoom(std::size_t extraWeights) {
  const std::size_t weightsCapacity =
      GrownCapacity(m_weights.capacity(), m_weights.size() + extraWeights, sizeof(float), WEIGHTS_SHARE);
  const std::size_t rowsCapacity = GrownCapacity(m_rows.capacity(), m_rows.size() + 1, sizeof(Row), ROW_RECORDS_SHARE);
  if (weightsCapacity == 0 || rowsCapacity == 0) return false;
  try {
    m_weights.reserve(weightsCapacity);
    m_rows.reserve(rowsCapacity);
  } catch (const std::bad_alloc&) {
    // Keeping is only a saving: without the memory the store keeps what it
    // has and the scan builds the rest.
    return false;
  }
  return true;
}
