// A program for the spoken-command tests: sets the named event given as its argument, or
// named by the AI_STUB_EVENT environment variable when started without one. With AI_STUB_IDS
// naming a file mapping, it first writes its process and thread ids there.
#include <windows.h>

namespace {

void WriteIds() {
  char name[256];
  const DWORD length = GetEnvironmentVariableA("AI_STUB_IDS", name, sizeof name);
  if (length == 0 || length >= sizeof name) return;
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
  if (mapping == nullptr) return;
  if (auto* ids = static_cast<DWORD*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 2 * sizeof(DWORD)))) {
    ids[0] = GetCurrentProcessId();
    ids[1] = GetCurrentThreadId();
    UnmapViewOfFile(ids);
  }
  CloseHandle(mapping);
}

}  // namespace

int main(int argc, char** argv) {
  WriteIds();
  char variable[256];
  const DWORD length = GetEnvironmentVariableA("AI_STUB_EVENT", variable, sizeof variable);
  const char* eventName = argc >= 2                                 ? argv[1]
                          : length > 0 && length < sizeof variable ? variable
                                                                   : nullptr;
  if (eventName == nullptr) return 2;
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName);
  if (event == nullptr) return 1;
  SetEvent(event);
  CloseHandle(event);
  return 0;
}
