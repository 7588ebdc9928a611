#include "InputStatistics.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "SettingsStore.h"

using ORVANE::Config::DataCenterPb;

namespace {

// A negative count (a damaged file) is taken as 0.
int32_t SaturatingAdd(int32_t count, int n) {
  const int64_t sum = int64_t{std::max(count, 0)} + std::max(n, 0);
  return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::string LocalDateText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
  return text;
}

CInputStatistics::CInputStatistics(std::function<std::string()> today)
    : today_(std::move(today)) {}

void CInputStatistics::Load(const std::wstring& settingsFolder) {
  path_ = settingsFolder + L"\\DataCenter.prototxt";
  UnreadableFile unreadable = UnreadableFile::kNone;
  LoadProtoFile(path_, &data_, kProtoFileBinary, &unreadable);
  unreadFile_ = unreadable == UnreadableFile::kCannotBeRead;
  CountInput(0);
}

void CInputStatistics::CountInput(int n) {
  auto* words = data_.mutable_word_statistics();
  const std::string today = today_();
  if (words->date() != today) {
    words->set_date(today);
    words->set_today(0);
  }
  words->set_total(SaturatingAdd(words->total(), n));
  words->set_today(SaturatingAdd(words->today(), n));
}

bool CInputStatistics::Save() {
  if (path_.empty() || (unreadFile_ && !TakeInUnreadFile())) return false;
  return SaveProtoFile(path_, data_);
}

// Adds this run's counts to those of the file that the load could not read (held by another
// program at start); the file's other fields stay. False while it still cannot be read.
bool CInputStatistics::TakeInUnreadFile() {
  DataCenterPb stored;
  UnreadableFile unreadable = UnreadableFile::kNone;
  // A damaged file gives what was read before the damage, as at a load.
  LoadProtoFile(path_, &stored, kProtoFileBinary, &unreadable);
  if (unreadable == UnreadableFile::kCannotBeRead) return false;
  const auto& counted = data_.word_statistics();
  auto* words = stored.mutable_word_statistics();
  if (words->date() != counted.date()) {
    words->set_date(counted.date());
    words->set_today(0);
  }
  words->set_total(SaturatingAdd(words->total(), counted.total()));
  words->set_today(SaturatingAdd(words->today(), counted.today()));
  data_ = std::move(stored);
  unreadFile_ = false;
  return true;
}

int CInputStatistics::Today() const { return data_.word_statistics().today(); }

int CInputStatistics::Total() const { return data_.word_statistics().total(); }
