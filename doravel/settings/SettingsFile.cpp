/*
 * Loads and saves the settings text file in the app data folder. LoadSettings falls back to the
 * defaults and passes back how the file failed to load. SaveSettings turns that report into the
 * rule for when SaveProtoText must copy the existing file aside before replacing it.
 */
#include "SettingsFile.h"

#include "SettingsStore.h"

const wchar_t kSettingsFileName[] = L"imecfg.prototxt";

void LoadSettings(ORVANE::Config::ConfigPb* config, UnreadableFile* unreadable) {
  // Reset first, so an unnamed folder reports no unreadable file.
  if (unreadable) *unreadable = UnreadableFile::kNone;
  const std::wstring folder = GetAppDataFolder();
  if (folder.empty() ||
      !LoadProtoFile(folder + L"\\" + kSettingsFileName, config, kProtoFileText, unreadable)) {
    SetDefaultConfig(config);
  }
}

SaveResult SaveSettings(const ORVANE::Config::ConfigPb& config, UnreadableFile found_at_load) {
  SaveResult result{SaveOutcome::kSaved, GetAppDataFolder(), std::wstring(), std::wstring()};
  // On failure the result returns early and path stays empty.
  if (result.folder.empty() || !CreateFolderPath(result.folder)) {
    result.outcome = SaveOutcome::kFolderUnavailable;
    return result;
  }
  result.path = result.folder + L"\\" + kSettingsFileName;
  KeptCopy kept;
  // Settings shown in place of a file that could not be read never replace it uncopied,
  // whatever that file holds by now.
  const KeepFirst keep =
      found_at_load == UnreadableFile::kNone ? KeepFirst::kFileThatDoesNotLoad : KeepFirst::kAnyFile;
  if (!SaveProtoText(result.path, config, &kept, keep)) {
    // refused means the existing file needed a copy and none could be made, so nothing was
    // written.
    result.outcome = kept.refused ? SaveOutcome::kUnreadableNotKept : SaveOutcome::kNotWritten;
  }
  // kept_as is taken whether or not the write succeeded.
  result.kept_as = kept.path;
  return result;
}
