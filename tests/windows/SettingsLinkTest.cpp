// Saving the settings file through symbolic links in the Windows build: the file a link names
// is replaced and the link stays, a link whose file is missing included.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/LongPath.h"
#include "settings/iniFile.h"
#include "tests/windows/TempFolder.h"

namespace sorvane::test {
namespace {

namespace fs = std::filesystem;
using platform::win32::LongPath;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file a path finally leads to, as the system names it.
std::wstring FinalPath(const fs::path& path) {
  HANDLE file = CreateFileW(LongPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return {};
  wchar_t name[1024] = {};
  const DWORD length = GetFinalPathNameByHandleW(file, name, 1024, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  return std::wstring(name, length < 1024 ? length : 0);
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() &&
         CompareStringOrdinal(text.c_str() + text.size() - end.size(), static_cast<int>(end.size()),
                              end.c_str(), static_cast<int>(end.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> Names(const fs::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().wstring());
  std::sort(names.begin(), names.end());
  return names;
}

// A folder holding dotfiles\, sorvane.ini -> dotfiles\sorvane.ini and dangling.ini ->
// dotfiles\new.ini: made here where the system can make links, else the one the test script
// made with Unix links (Wine 8's CreateSymbolicLinkW reports success but makes nothing).
std::optional<fs::path> SettingsLinkFixture(const fs::path& scratch) {
  const fs::path dotfiles = scratch / L"dotfiles";
  auto link = [&](const wchar_t* name, const wchar_t* target) {
    return CreateSymbolicLinkW(LongPath(scratch / name).c_str(),
                               (std::wstring(L"dotfiles\\") + target).c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
           GetFileAttributesW(LongPath(scratch / name).c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  if (TempFolder::MakeFolder(dotfiles) && TempFolder::WriteFile(dotfiles / L"sorvane.ini", "") &&
      link(L"sorvane.ini", L"sorvane.ini")) {
    link(L"dangling.ini", L"new.ini");
    return scratch;
  }
  if (const char* made = std::getenv("SORVANE_SETTINGS_LINK_FIXTURE"))
    return fs::path(made);
  return std::nullopt;
}

TEST(SettingsLinks, ASaveReplacesTheFileALinkNamesAndTheLinkStays) {
  TempFolder temp;
  const auto root = SettingsLinkFixture(temp.path());
  if (!root)
    GTEST_SKIP() << "cannot make symbolic links here, and no SORVANE_SETTINGS_LINK_FIXTURE";
  const fs::path named = *root / L"dotfiles" / L"sorvane.ini";
  ASSERT_TRUE(TempFolder::WriteFile(named, "[Filter]\r\n01=old\r\n"));
  DeleteFileW(LongPath(*root / L"dotfiles" / L"new.ini").c_str());

  EXPECT_NE(WriteIniValue(u"Filter", u"02", u"new", *root / L"sorvane.ini"), 0);
  EXPECT_EQ(Bytes(named), "[Filter]\r\n01=old\r\n02=new\r\n");
  EXPECT_TRUE(EndsWith(FinalPath(*root / L"sorvane.ini"), L"\\dotfiles\\sorvane.ini"))
      << "the link was replaced by a file";

  EXPECT_NE(WriteIniValue(u"Filter", u"01", u"first", *root / L"dangling.ini"), 0);
  EXPECT_EQ(Bytes(*root / L"dotfiles" / L"new.ini"), "[Filter]\r\n01=first\r\n");
  EXPECT_TRUE(EndsWith(FinalPath(*root / L"dangling.ini"), L"\\dotfiles\\new.ini"))
      << "the dangling link was replaced by a file";
  EXPECT_EQ(ReadIniValue(u"Filter", u"01", u"", *root / L"dangling.ini"), u"first");

  EXPECT_EQ(Names(*root / L"dotfiles"), (std::vector<std::wstring>{L"new.ini", L"sorvane.ini"}));
}

}  // namespace
}  // namespace sorvane::test
