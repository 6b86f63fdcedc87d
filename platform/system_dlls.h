#pragma once

namespace lexamber {

// Makes every later DLL load by name come from the system folder, never from the
// program's own folder. Call it first thing, before any window or message box.
void load_dlls_from_system_folder_only();

}  // namespace lexamber
