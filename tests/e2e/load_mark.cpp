// Stands in for a system DLL planted in a game folder. Copied under a system DLL's name,
// it leaves "<its own path>.loaded" beside itself as soon as any process loads it.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char mark[MAX_PATH * 4 + 16];
  const DWORD length = GetModuleFileNameA(instance, mark, MAX_PATH * 4);
  lstrcpyA(mark + length, ".loaded");
  CloseHandle(
      CreateFileA(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return TRUE;
}
