// Hostile skins in real windows. Each case runs in a process of its own (this program started
// again on that one case), so that its work and its peak commit are its own: building the
// window, its first paint, three repaints and closing the framework stay within bounds of images
// loaded, archive bytes read and memory, and each refusal is one log line. The times are
// printed, not judged: a shared machine may take any time for the same work.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "TempFolder.h"
#include "TestImages.h"
#include "WindowTestSupport.h"
#include "ZipWriter.h"
#include "archive/ZipApi.h"
#include "image/ImageBudget.h"
#include "image/ImageInfo.h"
#include "image/ImagePrefetch.h"
#include "resources/GlobalManager.h"
#include "system/SkinLimits.h"
#include "system/SkinLog.h"
#include "text/Utf8.h"
#include "window/WindowImplBase.h"

namespace ui {
namespace {

constexpr wchar_t kFolderVariable[] = L"ORVANE_HOSTILE_SKIN_FOLDER";
constexpr wchar_t kChildTest[] = L"HostileImageSkinCase.DISABLED_RunsTheCaseItIsStartedFor";
constexpr DWORD kChildTimeoutMs = 180000;
constexpr int kRepaints = 3;
// An image is read or decoded at most twice (ahead of its paint, then when drawn if the budget
// refused it ahead), never once per control or per paint; the window's shadow is one more.
uint64_t MaxLoads(uint64_t images) { return 2 * images + 1; }

// Controls of 4 x 4 pixels, 50 to a row, one per image name; all of them are drawn.
std::string Grid(const std::vector<std::string>& images) {
  std::string rows;
  for (size_t i = 0; i < images.size(); ++i) {
    if (i % 50 == 0) rows += i == 0 ? "<HBox height=\"4\">" : "</HBox><HBox height=\"4\">";
    rows += "<Control width=\"4\" height=\"4\" bkimage=\"" + images[i] + "\"/>";
  }
  return rows.empty() ? rows : rows + "</HBox>";
}

std::string Skin(const std::string& body) {
  return "<Window size=\"400,300\"><VBox>" + body + "</VBox></Window>";
}

std::vector<std::string> Repeated(const std::string& name, size_t count) {
  return std::vector<std::string>(count, name);
}

void WriteFile(const std::wstring& folder, const wchar_t* name, const std::string& bytes) {
  WriteBytes(folder + L"\\" + name, bytes);
}

ZipWriterEntry Entry(const std::string& name, std::string data, bool deflate = true) {
  ZipWriterEntry entry;
  entry.name = name;
  entry.data = std::move(data);
  entry.deflate = deflate;
  return entry;
}

std::string LargePng() {
  return MakePng(4096, 4096, std::vector<uint32_t>(4096 * 4096, 0xFF336699));
}

// A PNG header announcing 100 x 100 pixels, then bytes that decode as nothing, 64 MiB in all.
std::string CorruptPng() {
  std::string png = PngAnnouncing(100, 100).substr(0, 33);
  png.resize(64u << 20, '\x5a');
  return png;
}

void ArchiveOf65000EntriesAnd2000MissingImages(const std::wstring& folder) {
  std::vector<ZipWriterEntry> entries;
  for (int i = 0; i < 65000; ++i) entries.push_back(Entry("filler/" + std::to_string(i), "x", false));
  std::vector<std::string> images;
  for (int i = 0; i < 2000; ++i) images.push_back("missing/" + std::to_string(i) + ".png");
  entries.push_back(Entry("main.xml", Skin(Grid(images))));  // last: the whole directory before it
  WriteFile(folder, L"skin.zip", BuildZip(entries));
}

void CorruptFileOf64MiBNamedBy100Controls(const std::wstring& folder) {
  WriteFile(folder, L"corrupt.png", CorruptPng());
  WriteFile(folder, L"main.xml", Skin(Grid(Repeated("corrupt.png", 100))));
}

void ArchiveEntryOf64MiBNamedBy200Controls(const std::wstring& folder) {
  WriteFile(folder, L"skin.zip",
            BuildZip({Entry("main.xml", Skin(Grid(Repeated("bomb.png", 200)))),
                      Entry("bomb.png", std::string(64u << 20, '\0'))}));
}

void GifOf100000Frames(const std::wstring& folder) {
  WriteFile(folder, L"frames.gif", MakeAnimatedGif(std::vector<uint16_t>(100000, 5)));
  WriteFile(folder, L"main.xml", Skin(Grid(Repeated("frames.gif", 10))));
}

// Hidden when built, its image is only queued to be decoded ahead; shown before the first
// frame (see RunCase), it is drawn then, whichever thread decodes it.
void GifOf1x1WithA40000x40000FrameOnAControlHiddenWhenBuilt(const std::wstring& folder) {
  WriteFile(folder, L"huge.gif", MakeGif(1, 1, {{40000, 40000}}));
  WriteFile(folder, L"main.xml",
            Skin("<Control name=\"shown_before_first_frame\" width=\"4\" height=\"4\" "
                 "visible=\"false\" bkimage=\"huge.gif\"/>"));
}

void OneLargeImageIn40Spellings(const std::wstring& folder) {
  CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
  WriteFile(folder, L"large.png", LargePng());
  const char* const prefixes[] = {"", ".\\", "./", "sub\\..\\", ".\\sub/../", "sub\\.\\..\\",
                                  "sub//..//", ".\\\\", "./sub\\..\\", "sub/../."};
  const char* const names[] = {"large.png", "LARGE.PNG", "Large.Png", "large.PNG"};
  std::vector<std::string> spellings;
  for (const char* prefix : prefixes)
    for (const char* name : names) spellings.push_back(std::string(prefix) + name);
  WriteFile(folder, L"main.xml", Skin(Grid(spellings)));
}

// Six on controls that are drawn, six on hidden ones the prefetcher decodes all the same.
void TwelveLargeImagesSixOfThemHidden(const std::wstring& folder) {
  const std::string png = LargePng();
  std::vector<std::string> shown;
  std::string hidden;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "large" + std::to_string(i) + ".png";
    WriteBytes(folder + L"\\" + std::wstring(name.begin(), name.end()), png);
    if (i % 2)
      hidden += "<Control width=\"4\" height=\"4\" visible=\"false\" bkimage=\"" + name + "\"/>";
    else
      shown.push_back(name);
  }
  WriteFile(folder, L"main.xml", Skin(hidden + Grid(shown)));
}

void IncludeOf4MiBUsed256Times(const std::wstring& folder) {
  const std::string head = "<Window><Control width=\"4\" height=\"4\"/>", tail = "</Window>";
  WriteFile(folder, L"include.xml",
            head + std::string(kMaxSkinFileBytes - head.size() - tail.size(), ' ') + tail);
  WriteFile(folder, L"main.xml", Skin("<Include source=\"include.xml\" count=\"256\"/>"));
}

struct HostileCase {
  const char* name;
  std::function<void(const std::wstring& folder)> write;  // "main.xml" on disk or in "skin.zip"
  uint64_t images;        // distinct images the skin names, in any spelling
  double max_peak_mib;    // growth of the commit and of the working set at their peaks
  size_t min_log_lines, max_log_lines;
  double decoded_mib;     // held by the drawn controls once the first paint is settled
  const char* line_says = "";  // in the first log line
};

// The broken figures these bounds replace: 6.3 s per repaint (a walk of the archive's directory
// per image); 7-9 s per repaint; 39 s per repaint; 26-68 s at every paint (failed images read
// again); 3.08 GB and 13 s per paint; 5.4 GB; 1.5 GB; 6.3 GB in 7 s.
const HostileCase kCases[] = {
    {"archive of 65,000 entries, 2,000 missing images", ArchiveOf65000EntriesAnd2000MissingImages,
     2000, 96, 0, 0, 0},
    {"corrupt 64 MiB file named by 100 controls", CorruptFileOf64MiBNamedBy100Controls, 1, 192, 0,
     0, 0},
    {"64 MiB archive entry named by 200 controls", ArchiveEntryOf64MiBNamedBy200Controls, 1, 64, 1,
     1, 0, "bomb.png not read"},
    {"GIF of 100,000 1x1 frames", GifOf100000Frames, 1, 96, 1, 1, 0,
     "only the first 1024 frames"},
    {"GIF hidden when built: 1x1 screen, 40000x40000 frame",
     GifOf1x1WithA40000x40000FrameOnAControlHiddenWhenBuilt, 1, 64, 1, 1, 0,
     "is 40000 x 40000 pixels"},
    {"4096x4096 image in 40 spellings", OneLargeImageIn40Spellings, 1, 320, 0, 0, 64},
    // Four of the six drawn fill the budget, the hidden ones decoded ahead give way; the two
    // drawn images refused are one line each.
    {"12 images of 4096x4096, 6 of them hidden", TwelveLargeImagesSixOfThemHidden, 12, 640, 2, 2,
     256, "past the process's budget"},
    {"4 MiB include used 256 times", IncludeOf4MiBUsed256Times, 0, 96, 1, 1, 0,
     "Include include.xml"},
};

struct Figures {
  double first_paint = 0;  // build, show and first paint
  double max_repaint = 0;
  double close = 0;        // the window and the framework
  double total = 0;        // all of them
  double peak_commit_mib = 0;
  double peak_resident_mib = 0;
  double decoded_mib = 0;  // decoded images alive after the first paint
  uint64_t loads = 0;           // images read or decoded, all told
  uint64_t repaint_loads = 0;   // of them, by the repaints
  uint64_t archive_size = 0;
  uint64_t archive_reads = 0;   // archive bytes read, all told
  uint64_t repaint_archive_reads = 0;
  size_t log_lines = 0;
  std::string first_line;
};

double Mib(SIZE_T bytes) { return static_cast<double>(bytes) / (1 << 20); }

class HostileWindow : public WindowImplBase {
 public:
  explicit HostileWindow(bool* deleted) : deleted_(deleted) {}
  ~HostileWindow() override { *deleted_ = true; }
  std::wstring GetWindowClassName() const override { return L"OrvaneHostileSkinWindow"; }
  std::wstring GetSkinFolder() const override { return L""; }
  std::wstring GetSkinFile() const override { return L"main.xml"; }

 private:
  bool* deleted_;
};

// The decoded pixels once the image worker is done: its stop waits for the decode it is in,
// and drops what it holds undrawn.
uint64_t SettledPixelsInUse() {
  ImagePrefetcher::Instance().Stop();
  return ImageBudget::PixelsInUse();
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

uint64_t ArchiveBytesRead() {
  return ResourceZip() ? ResourceZip()->unzipper->BytesRead() : 0;
}

// The case in the current directory, measured from before its archive is read.
Figures RunCase() {
  Figures figures;
  std::vector<std::wstring> lines;
  SetSkinLogSink([&lines](const std::wstring& line) { lines.push_back(line); });
  const SIZE_T working_set = ProcessMemory().WorkingSetSize;
  CommitSampler sampler;
  const auto start = std::chrono::steady_clock::now();
  static std::string archive;
  archive = ReadBytes(L"skin.zip");
  figures.archive_size = archive.size();
  const uint64_t loads = ImageInfo::Loads();
  if (!archive.empty())
    ResourceZip() = OpenZip(archive.data(), static_cast<uint32_t>(archive.size()), "");
  GlobalManager::Startup(L"", nullptr, L"", L"");
  bool deleted = false;
  double settled = 0;  // waiting for the decoded pixels to settle is not the case's time
  auto* window = new HostileWindow(&deleted);
  HWND hwnd = window->Create(nullptr, L"hostile", WS_POPUP, 0, false, RECT{0, 0, 400, 300});
  EXPECT_NE(hwnd, nullptr);
  if (hwnd) {
    if (Control* shown = window->FindControlByName(L"shown_before_first_frame"))
      shown->SetVisible(true);
    window->ShowWindow(true, false);
    UpdateWindow(hwnd);
    figures.first_paint = SecondsSince(start);
    const uint64_t first_loads = ImageInfo::Loads(), first_reads = ArchiveBytesRead();
    for (int i = 0; i < kRepaints; ++i) {
      const auto repaint = std::chrono::steady_clock::now();
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
      figures.max_repaint = std::max(figures.max_repaint, SecondsSince(repaint));
    }
    figures.repaint_loads = ImageInfo::Loads() - first_loads;
    figures.repaint_archive_reads = ArchiveBytesRead() - first_reads;
    const auto settle = std::chrono::steady_clock::now();
    figures.decoded_mib = static_cast<double>(SettledPixelsInUse() * 4) / (1 << 20);
    settled = SecondsSince(settle);
  }
  figures.archive_reads = ArchiveBytesRead();
  const auto close = std::chrono::steady_clock::now();
  if (hwnd) {
    DestroyWindow(hwnd);
    EXPECT_TRUE(PumpUntil([&] { return deleted; }));
  }
  GlobalManager::Shutdown();
  figures.close = SecondsSince(close);
  figures.loads = ImageInfo::Loads() - loads;
  figures.total = SecondsSince(start) - settled;
  figures.peak_commit_mib = Mib(sampler.PeakGrowth());
  figures.peak_resident_mib = Mib(ProcessMemory().PeakWorkingSetSize - working_set);
  figures.log_lines = lines.size();
  if (!lines.empty()) figures.first_line = WideToUtf8Bytes(lines.front());
  SetSkinLogSink(nullptr);
  return figures;
}

// The environment of this process without the runner's result file (the child reports to its
// parent only), with the folder of the case to run.
std::wstring ChildEnvironment(const std::wstring& folder) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* at = strings; *at; at += wcslen(at) + 1)
    if (_wcsnicmp(at, L"ORVANE_TEST_RESULT_FILE=", 24) != 0) block.append(at).push_back(L'\0');
  FreeEnvironmentStringsW(strings);
  block.append(std::wstring(kFolderVariable) + L"=" + folder).push_back(L'\0');
  return block;
}

// Runs the case written into `folder` in a child process; false when it does not finish in
// time or fails.
bool RunInChild(const std::wstring& folder, Figures& figures) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests " +
                         L"--gtest_brief=1 --gtest_filter=" + kChildTest;
  std::wstring environment = ChildEnvironment(folder);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      &environment[0], nullptr, &startup, &process))
    return false;
  const bool finished = WaitForSingleObject(process.hProcess, kChildTimeoutMs) == WAIT_OBJECT_0;
  if (!finished) TerminateProcess(process.hProcess, 1);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::istringstream in(ReadBytes(folder + L"\\figures.txt"));
  in >> figures.first_paint >> figures.max_repaint >> figures.close >> figures.total >>
      figures.peak_commit_mib >> figures.peak_resident_mib >> figures.decoded_mib >>
      figures.loads >> figures.repaint_loads >> figures.archive_size >> figures.archive_reads >>
      figures.repaint_archive_reads >> figures.log_lines;
  const bool complete = !in.fail();
  std::getline(in >> std::ws, figures.first_line);
  return finished && code == 0 && complete;
}

TEST(HostileImageSkin, EachCaseStaysWithinItsBounds) {
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.write(folder.path());
    Figures f;
    ASSERT_TRUE(RunInChild(folder.path(), f));
    std::printf("%-44s %5.2f s (first paint %5.2f, repaint %5.3f, close %5.2f), peak growth: "
                "commit %5.1f MiB, working set %5.1f MiB; decoded %5.1f MiB; %llu loads; archive "
                "of %llu bytes, %llu read; %zu log lines %s\n",
                c.name, f.total, f.first_paint, f.max_repaint, f.close, f.peak_commit_mib,
                f.peak_resident_mib, f.decoded_mib, static_cast<unsigned long long>(f.loads),
                static_cast<unsigned long long>(f.archive_size),
                static_cast<unsigned long long>(f.archive_reads), f.log_lines,
                f.first_line.c_str());
    EXPECT_LE(f.loads, MaxLoads(c.images));
    // Repaints draw what the first paint loaded or refused.
    EXPECT_EQ(f.repaint_loads, 0u);
    EXPECT_EQ(f.repaint_archive_reads, 0u);
    // The directory is walked once, when the archive is opened; a lookup is keyed.
    EXPECT_LE(f.archive_reads, 2 * f.archive_size);
    EXPECT_LE(f.peak_commit_mib, c.max_peak_mib);
    EXPECT_LE(f.peak_resident_mib, c.max_peak_mib);
    EXPECT_NEAR(f.decoded_mib, c.decoded_mib, 0.5);
    EXPECT_GE(f.log_lines, c.min_log_lines);
    EXPECT_LE(f.log_lines, c.max_log_lines);
    EXPECT_NE(f.first_line.find(c.line_says), std::string::npos) << f.first_line;
  }
}

// Started by the test above, one case per process.
TEST(HostileImageSkinCase, DISABLED_RunsTheCaseItIsStartedFor) {
  const wchar_t* folder = _wgetenv(kFolderVariable);
  ASSERT_NE(folder, nullptr);
  ASSERT_TRUE(SetCurrentDirectoryW(folder));
  const Figures f = RunCase();
  std::ostringstream out;
  out << f.first_paint << ' ' << f.max_repaint << ' ' << f.close << ' ' << f.total << ' '
      << f.peak_commit_mib << ' ' << f.peak_resident_mib << ' ' << f.decoded_mib << ' ' << f.loads << ' '
      << f.repaint_loads << ' ' << f.archive_size << ' ' << f.archive_reads << ' '
      << f.repaint_archive_reads << ' ' << f.log_lines << ' ' << f.first_line;
  WriteBytes(L"figures.txt", out.str());
}

}  // namespace
}  // namespace ui
