// Owns one COM interface pointer and one COM initialisation of a thread.
#pragma once
#include "platform/com_types.h"

template <typename T>
class CComPointer {
 public:
  CComPointer() = default;
  CComPointer(const CComPointer&) = delete;
  CComPointer& operator=(const CComPointer&) = delete;
  virtual ~CComPointer() { Reset(); }
  virtual void Reset() {
    if (m_pointer != nullptr) m_pointer->Release();
    m_pointer = nullptr;
  }
  // For the out argument of a creating call; releases what was held.
  virtual void** Out() {
    Reset();
    return reinterpret_cast<void**>(&m_pointer);
  }
  T* operator->() const { return m_pointer; }
  T* Get() const { return m_pointer; }

 private:
  T* m_pointer = nullptr;
};

class CComApartment {
 public:
  explicit CComApartment(DWORD model) : m_result(CoInitializeEx(nullptr, model)) {}
  CComApartment(const CComApartment&) = delete;
  CComApartment& operator=(const CComApartment&) = delete;
  virtual ~CComApartment() {
    if (SUCCEEDED(m_result)) CoUninitialize();
  }
  virtual HRESULT Result() const { return m_result; }

 private:
  HRESULT m_result;
};
