// What OK does in the settings window: save the settings file, tell a running Kelvane.
#pragma once

#include <windows.h>

#include "SettingsStore.h"
#include "config.pb.h"

// Saves the settings; on failure shows the reason in a message box owned by `owner` and
// returns false (the caller keeps its window). After a save a running Kelvane is told to
// reload, and where the unreadable file that the save replaced is kept is shown; true.
// found_at_load tells whether the settings were loaded in place of a file that could not
// be read: then any file there is kept first.
bool SaveSettingsAndNotifyKelvane(HWND owner, const ORVANE::Config::ConfigPb& settings,
                                  UnreadableFile found_at_load = UnreadableFile::kNone);
