// Small owners of Win32 handles and COM interfaces for the backends of this
// folder: each closes or releases what it holds when it goes out of scope.
#pragma once
#include <windows.h>

namespace platform::win32 {

// A find handle from FindFirstFileA.
class UniqueFindHandle {
 public:
  explicit UniqueFindHandle(HANDLE h) : m_handle(h) {}
  ~UniqueFindHandle() {
    if (valid()) FindClose(m_handle);
  }
  UniqueFindHandle(const UniqueFindHandle&) = delete;
  UniqueFindHandle& operator=(const UniqueFindHandle&) = delete;
  bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle;
};

// A file handle from CreateFileA.
class UniqueFileHandle {
 public:
  explicit UniqueFileHandle(HANDLE h) : m_handle(h) {}
  ~UniqueFileHandle() {
    if (valid()) CloseHandle(m_handle);
  }
  UniqueFileHandle(const UniqueFileHandle&) = delete;
  UniqueFileHandle& operator=(const UniqueFileHandle&) = delete;
  bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

// A COM interface pointer, released at the end.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (m_p) m_p->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T** put() { return &m_p; }
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }

 private:
  T* m_p = nullptr;
};

}  // namespace platform::win32
