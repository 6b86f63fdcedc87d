#include <windows.h>

#include <new>

#include "platform/system_dlls.h"
#include "platform/win32_platform.h"
#include "ui/main_window.h"
#include "workflow/installer_workflow.h"
#include "workflow/messages.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace lexamber;
  // Before the first window or box: either may load DLLs by name.
  load_dlls_from_system_folder_only();
  try {
    Win32Platform platform;
    MainWindow window(instance);
    if (!window.create()) fail_fatally(messages::kWindowNotBuilt, messages::kErrorTitle);
    InstallerWorkflow workflow(window, platform);
    return window.run(workflow);
  } catch (const std::bad_alloc&) {
    fail_fatally(messages::kOutOfMemory, messages::kErrorTitle);
  }
}
