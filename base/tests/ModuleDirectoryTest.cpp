/*
 * Checks the module-path helpers against the running test program. The current module's folder
 * must be a prefix of the executable's path with no separator after it. A copy of the program,
 * loaded from folders nested deeper than MAX_PATH, must report its whole path. A table of paths
 * shows where DirectoryOfPath cuts.
 */
#include "base/ModuleDirectory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GetCurrentModuleDirectory, IsTheFolderOfThisExecutable) {
  wchar_t exe[MAX_PATH]{};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  const std::wstring directory = base::GetCurrentModuleDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.back(), L'\\');
  EXPECT_EQ(std::wstring(exe).rfind(directory, 0), 0u);
  // No separator follows the prefix, so the directory is the executable's own folder and not one
  // of its parents.
  EXPECT_EQ(std::wstring(exe).find_first_of(L"\\/", directory.size()), std::wstring::npos);
}

// A module loaded from a folder whose path is longer than MAX_PATH: a copy of this program.
TEST(ModuleFileName, IsTheWholePathOfAModuleInALongFolder) {
  const std::wstring self = base::ModuleFileName(nullptr);
  ASSERT_FALSE(self.empty());
  std::wstring folder = L"\\\\?\\" + base::DirectoryOfPath(self) + L"long-module-path";
  CreateDirectoryW(folder.c_str(), nullptr);
  // Adds levels of 40 characters until the folder is at least MAX_PATH + 40 characters long.
  while (folder.size() < MAX_PATH + 40) {
    folder += L"\\" + std::wstring(40, L'm');
    CreateDirectoryW(folder.c_str(), nullptr);
  }
  const std::wstring copy = folder.substr(4) + L"\\copy.exe";
  ASSERT_TRUE(CopyFileW(self.c_str(), copy.c_str(), FALSE));
  HMODULE module = LoadLibraryW(copy.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(base::ModuleFileName(module), copy);
  FreeLibrary(module);
  // The folders made, deepest first.
  EXPECT_TRUE(DeleteFileW((L"\\\\?\\" + copy).c_str()));
  // Each step cuts the path at the separator before the deepest remaining level, so the folders
  // are removed deepest first. The loop stops before the separator that ends the program's own
  // folder.
  const size_t made = 4 + base::DirectoryOfPath(self).size();  // where the first one starts
  for (size_t cut = folder.size(); cut > made; cut = folder.rfind(L'\\', cut - 1))
    EXPECT_TRUE(RemoveDirectoryW(folder.substr(0, cut).c_str())) << GetLastError();
}

struct CutCase {
  const wchar_t* path;
  const wchar_t* directory;
};

class DirectoryOfPath : public testing::TestWithParam<CutCase> {};

TEST_P(DirectoryOfPath, CutsAfterTheLastSeparator) {
  EXPECT_EQ(base::DirectoryOfPath(GetParam().path), GetParam().directory);
}

// An input whose only separator is its first character gives an empty result, as does one with no
// separator at all.
INSTANTIATE_TEST_SUITE_P(Table, DirectoryOfPath,
                         testing::Values(CutCase{L"C:\\Tools\\Doravel.exe", L"C:\\Tools\\"},
                                         CutCase{L"C:/Tools/Doravel.exe", L"C:/Tools/"},
                                         CutCase{L"C:\\Tools/sub\\a.exe", L"C:\\Tools/sub\\"},
                                         CutCase{L"C:\\Tools\\", L"C:\\Tools\\"}, CutCase{L"\\a.exe", L""},
                                         CutCase{L"a.exe", L""}, CutCase{L"\\", L""}, CutCase{L"", L""}));

}  // namespace
