#pragma once
// Owners of Win32 resources: each closes what it holds exactly once, when it
// goes out of scope, on every path. Move-only, so ownership is visible in the
// types and a handle cannot be closed twice.
//
//   TOwned<KernelHandle> file(CreateFileW(...));   // CloseHandle
//   TOwned<RegistryKey> key;  RegOpenKeyExA(..., key.Receive());
//   TLock lock(criticalSection);                   // Enter ... Leave
//
// Header-only and free of the C++ runtime (no exceptions, no library
// containers), so the setup launcher, which links no runtime, can use it.
#include <windows.h>

// A trait says what an owner holds, which value means "none" and how to
// release it.
struct KernelHandle {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::CloseHandle(h); }
};
// CreateFile and FindFirstFile say "none" with INVALID_HANDLE_VALUE, not null.
struct FileHandle {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { ::CloseHandle(h); }
};
struct FindHandle {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { ::FindClose(h); }
};
struct RegistryKey {
  using Type = HKEY;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::RegCloseKey(h); }
};
struct ModuleHandle {
  using Type = HMODULE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::FreeLibrary(h); }
};
// Memory the system allocated for us (FormatMessage, security descriptors).
struct LocalMemory {
  using Type = HLOCAL;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::LocalFree(h); }
};
// Fonts, brushes, pens, bitmaps: anything DeleteObject releases.
struct GdiObject {
  using Type = HGDIOBJ;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DeleteObject(h); }
};
// A memory device context made with CreateCompatibleDC.
struct MemoryDC {
  using Type = HDC;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DeleteDC(h); }
};
struct IconHandle {
  using Type = HICON;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DestroyIcon(h); }
};

template <class Traits>
class TOwned {
 public:
  using Type = typename Traits::Type;

  TOwned() : FValue(Traits::Invalid()) {}
  explicit TOwned(Type value) : FValue(value) {}
  ~TOwned() { Reset(); }
  TOwned(TOwned&& other) : FValue(other.Release()) {}
  TOwned& operator=(TOwned&& other) {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  TOwned(const TOwned&) = delete;
  TOwned& operator=(const TOwned&) = delete;

  Type Get() const { return FValue; }
  bool Valid() const { return FValue != Traits::Invalid(); }
  explicit operator bool() const { return Valid(); }

  // Gives the value up without releasing it.
  Type Release() {
    Type value = FValue;
    FValue = Traits::Invalid();
    return value;
  }
  // Releases what is held and takes value instead.
  void Reset(Type value = Traits::Invalid()) {
    if (FValue != Traits::Invalid()) Traits::Close(FValue);
    FValue = value;
  }
  // For functions that return a handle through a pointer: releases what is
  // held and lets the function write the new value.
  Type* Receive() {
    Reset();
    return &FValue;
  }

 private:
  Type FValue;
};

// A window's device context from GetDC, given back with ReleaseDC to the
// same window (null: the screen).
class TWindowDC {
 public:
  explicit TWindowDC(HWND window) : FWindow(window), FDC(::GetDC(window)) {}
  ~TWindowDC() {
    if (FDC) ::ReleaseDC(FWindow, FDC);
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC Get() const { return FDC; }
  explicit operator bool() const { return FDC != nullptr; }

 private:
  HWND FWindow;
  HDC FDC;
};

// A window's painting: BeginPaint at the start, EndPaint on every way out,
// so the region is validated and the context given back even when the
// painting fails.
class TPaintDC {
 public:
  explicit TPaintDC(HWND window) : FWindow(window), FDC(::BeginPaint(window, &FPaint)) {}
  ~TPaintDC() { ::EndPaint(FWindow, &FPaint); }
  TPaintDC(const TPaintDC&) = delete;
  TPaintDC& operator=(const TPaintDC&) = delete;
  HDC Get() const { return FDC; }
  const RECT& Area() const { return FPaint.rcPaint; }

 private:
  HWND FWindow;
  PAINTSTRUCT FPaint = {};
  HDC FDC;
};

// Selects a GDI object into a device context for a scope and puts the
// previous one back, so the owner of the object can delete it afterwards.
class TSelectObject {
 public:
  TSelectObject(HDC dc, HGDIOBJ object) : FDC(dc), FOld(::SelectObject(dc, object)) {}
  ~TSelectObject() {
    if (FOld) ::SelectObject(FDC, FOld);
  }
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;

 private:
  HDC FDC;
  HGDIOBJ FOld;
};

// Holds a critical section for a scope.
class TLock {
 public:
  explicit TLock(CRITICAL_SECTION& section) : FSection(section) { ::EnterCriticalSection(&FSection); }
  ~TLock() { ::LeaveCriticalSection(&FSection); }
  TLock(const TLock&) = delete;
  TLock& operator=(const TLock&) = delete;

 private:
  CRITICAL_SECTION& FSection;
};
