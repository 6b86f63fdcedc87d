// The least program that shows the tool's notice: the same box, built with the same flags
// and manifest, and nothing else. The benchmark measures the tool's start-up against it.
#include <windows.h>

#include "workflow/messages.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  MessageBoxA(nullptr, lexamber::messages::kNotice, lexamber::messages::kNoticeTitle,
              MB_OK | MB_TASKMODAL);
  return 0;
}
