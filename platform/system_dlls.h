#pragma once

#include <windows.h>

namespace lexamber {

// Makes every later DLL load by name come from the system folder, never from the
// program's own folder. Call it first thing, before any window or message box.
void load_dlls_from_system_folder_only();

// Loads the DLL of this name from the system folder by its full path, so that no file of the
// program's folder can stand in for it; nullptr when it cannot be loaded. It stays loaded.
HMODULE load_system_dll(const char* name);

}  // namespace lexamber
