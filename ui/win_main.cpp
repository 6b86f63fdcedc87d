#include <windows.h>

#include <new>

#include "platform/win32_platform.h"
#include "ui/main_window.h"
#include "workflow/installer_workflow.h"
#include "workflow/messages.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace lexamber;
  try {
    Win32Platform platform;
    MainWindow window(instance);
    if (!window.create()) fail_fatally(messages::kWindowNotBuilt);
    InstallerWorkflow workflow(window, platform);
    return window.run(workflow);
  } catch (const std::bad_alloc&) {
    fail_fatally(messages::kOutOfMemory);
  }
}
