#pragma once

#include <windows.h>

namespace lexamber {

// Makes every later DLL load by name come from the system folder, never from the
// program's own folder. Call it first thing, before any window or message box.
void load_dlls_from_system_folder_only();

// Loads the DLL of this name from the system folder by its full path, so that no file of the
// program's folder can stand in for it; nullptr when it cannot be loaded. It stays loaded.
HMODULE load_system_dll(const char* name);

// A function of a DLL of the system folder, loaded as above; nullptr when either is missing.
template <typename Function>
Function system_dll_function(const char* dll, const char* function) {
  const HMODULE module = load_system_dll(dll);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, function)));
}

}  // namespace lexamber
