// The application: one copy at a time; it runs the main panel and ends with it.
#pragma once

#include "mfc/AfxWinApp.h"

class CKelvaneApp : public CWinApp {
 public:
  static constexpr wchar_t kMutexName[] = L"KELVANE_MUTEX";

  CKelvaneApp() : CWinApp(nullptr) {}

  BOOL InitInstance() override;

  // Makes the program's folder the current directory, as the speech SDK's "work_dir = ."
  // means it, wherever the program was started from (the Run key starts it in the system
  // folder) and however long the folder's path. Where Windows refuses a current directory that
  // long (no long-path support), the folder's short name stands in. False when neither is taken.
  static bool MakeProgramFolderCurrent();

 protected:
  std::vector<CommandEntry> GetCommandMap() const override;
};
