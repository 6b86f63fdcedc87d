// The least program that builds the tool's window and shows its notice: the same DLL guard,
// the same window built hidden from its description, with the tool's resources, then the same
// box, and nothing else. The benchmark measures what the tool's start-up adds to that.
#include <windows.h>

#include "platform/system_dlls.h"
#include "ui/main_window.h"
#include "workflow/messages.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace lexamber;
  load_dlls_from_system_folder_only();
  MainWindow window(instance);
  if (!window.create()) return 1;
  MessageBoxA(nullptr, messages::kNotice, messages::kNoticeTitle, MB_OK | MB_TASKMODAL);
  return 0;
}
