// Owners for the Win32 handles the driver opens: each closes its handle
// when it goes out of scope, so no early return leaks one.
#pragma once
#include <windows.h>
#include <objbase.h>

#include <utility>

// A kernel object handle (process, thread, file); INVALID_HANDLE_VALUE and
// null both mean none.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : m_handle(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.m_handle, nullptr));
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Reset(); }

  HANDLE Get() const { return m_handle; }
  bool Valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE handle = nullptr) {
    if (Valid()) CloseHandle(m_handle);
    m_handle = handle;
  }

 private:
  HANDLE m_handle = nullptr;
};

// An open registry key.
class UniqueKey {
 public:
  UniqueKey() = default;
  UniqueKey(const UniqueKey&) = delete;
  UniqueKey& operator=(const UniqueKey&) = delete;
  ~UniqueKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  HKEY* Out() { return &m_key; }
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

// A FindFirstFileA search.
class UniqueFind {
 public:
  explicit UniqueFind(HANDLE find) : m_find(find) {}
  UniqueFind(const UniqueFind&) = delete;
  UniqueFind& operator=(const UniqueFind&) = delete;
  ~UniqueFind() {
    if (Valid()) FindClose(m_find);
  }
  HANDLE Get() const { return m_find; }
  bool Valid() const { return m_find != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_find;
};

// A loaded library.
class UniqueModule {
 public:
  explicit UniqueModule(HMODULE module) : m_module(module) {}
  UniqueModule(const UniqueModule&) = delete;
  UniqueModule& operator=(const UniqueModule&) = delete;
  ~UniqueModule() {
    if (m_module != nullptr) FreeLibrary(m_module);
  }
  HMODULE Get() const { return m_module; }

 private:
  HMODULE m_module;
};

// COM on this thread for the scope's duration.
class ComApartment {
 public:
  ComApartment() : m_ok(SUCCEEDED(CoInitialize(nullptr))) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (m_ok) CoUninitialize();
  }
  bool Ok() const { return m_ok; }

 private:
  bool m_ok;
};

// A COM interface pointer, released at the end of the scope.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (m_ptr != nullptr) m_ptr->Release();
  }
  T** Out() { return &m_ptr; }
  void** OutVoid() { return reinterpret_cast<void**>(&m_ptr); }
  T* operator->() const { return m_ptr; }
  T* Get() const { return m_ptr; }

 private:
  T* m_ptr = nullptr;
};
