// The Win32 file-system layer: long paths, hidden and system items, links, sharing.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/win32/LongPath.h"
#include "tests/windows/TempFolder.h"

namespace sorvane::test {
namespace {

using platform::win32::LongPath;
namespace fs = std::filesystem;

std::wstring CurrentFolder() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  std::wstring folder(buffer, length);
  if (!folder.ends_with(L'\\'))
    folder += L'\\';
  return folder;
}

struct LongPathCase {
  const char* name;
  std::wstring given;
  std::wstring expected;
};

TEST(LongPath, TurnsAbsolutePathsIntoTheLongForm) {
  const LongPathCase cases[] = {
      {"drive path", LR"(C:\a\b.txt)", LR"(\\?\C:\a\b.txt)"},
      {"drive root keeps its separator", LR"(C:\)", LR"(\\?\C:\)"},
      {"forward slashes and dots are resolved", LR"(C:/a/./b/../c)", LR"(\\?\C:\a\c)"},
      {"UNC share", LR"(\\server\share\dir\f.txt)", LR"(\\?\UNC\server\share\dir\f.txt)"},
      {"already long", LR"(\\?\C:\a\..\b)", LR"(\\?\C:\a\..\b)"},
      {"device form untouched", LR"(\\.\PIPE\x)", LR"(\\.\PIPE\x)"},
      {"relative to the current folder", L"sub\\f.txt",
       LR"(\\?\)" + CurrentFolder() + L"sub\\f.txt"},
      {"empty stays empty", L"", L""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(LongPath(fs::path(row.given)), row.expected);
  }
}

std::vector<std::wstring> Names(const std::vector<fs::path>& paths) {
  std::vector<std::wstring> names;
  for (const auto& p : paths)
    names.push_back(p.native());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Win32Listing, ReachesFilesBeyondMaxPath) {
  TempFolder temp;
  fs::path deep = temp.path();
  const std::wstring segment(60, L'd');
  while (deep.native().size() < 2 * MAX_PATH) {
    deep /= segment;
    ASSERT_TRUE(TempFolder::MakeFolder(deep)) << "cannot build the deep tree";
  }
  ASSERT_TRUE(TempFolder::WriteFile(deep / L"deep.txt", "found me"));

  auto listing = platform::ListFolder(deep);
  EXPECT_EQ(listing.status, platform::ListStatus::Ok);
  EXPECT_EQ(Names(listing.files), std::vector<std::wstring>{L"deep.txt"});
  EXPECT_TRUE(platform::FolderExists(deep));
  EXPECT_TRUE(platform::PathExists(deep / L"deep.txt"));
  EXPECT_TRUE(platform::IsOrdinaryFile(deep / L"deep.txt"));
  EXPECT_TRUE(platform::IdentifyFolder(deep).has_value());

  platform::FileReader reader(deep / L"deep.txt");
  ASSERT_TRUE(reader.IsOpen());
  char buffer[32];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 8);
  EXPECT_EQ(std::string(buffer, 8), "found me");
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 0);
}

TEST(Win32Listing, ListsHiddenAndSystemItemsButTheyAreNotOrdinary) {
  TempFolder temp;
  const fs::path& root = temp.path();
  ASSERT_TRUE(TempFolder::WriteFile(root / L"plain.txt", "x"));
  ASSERT_TRUE(TempFolder::WriteFile(root / L"readonly.txt", "x", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(TempFolder::WriteFile(root / L"hidden.txt", "x", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(TempFolder::WriteFile(root / L"system.txt", "x", FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(TempFolder::MakeFolder(root / L"hidden folder"));
  ASSERT_TRUE(SetFileAttributesW(LongPath(root / L"hidden folder").c_str(), FILE_ATTRIBUTE_HIDDEN));

  auto listing = platform::ListFolder(root);
  EXPECT_EQ(listing.status, platform::ListStatus::Ok);
  EXPECT_EQ(Names(listing.files), (std::vector<std::wstring>{L"hidden.txt", L"plain.txt",
                                                             L"readonly.txt", L"system.txt"}));
  EXPECT_EQ(Names(listing.subfolders), std::vector<std::wstring>{L"hidden folder"});

  EXPECT_TRUE(platform::IsOrdinaryFile(root / L"plain.txt"));
  EXPECT_TRUE(platform::IsOrdinaryFile(root / L"readonly.txt"));
  EXPECT_FALSE(platform::IsOrdinaryFile(root / L"hidden.txt"));
  EXPECT_FALSE(platform::IsOrdinaryFile(root / L"system.txt"));
  EXPECT_FALSE(platform::IsOrdinaryFile(root / L"hidden folder"));
  EXPECT_FALSE(platform::IsOrdinaryFile(root / L"missing.txt"));
  EXPECT_TRUE(platform::PathExists(root / L"hidden.txt"));
  EXPECT_TRUE(platform::PathExists(root / L"hidden folder"));
  EXPECT_FALSE(platform::FolderExists(root / L"plain.txt"));
}

TEST(Win32Listing, MissingFolderOrAFileFails) {
  TempFolder temp;
  ASSERT_TRUE(TempFolder::WriteFile(temp.path() / L"file.txt", "x"));
  EXPECT_EQ(platform::ListFolder(temp.path() / L"missing").status, platform::ListStatus::Failed);
  EXPECT_EQ(platform::ListFolder(temp.path() / L"file.txt").status, platform::ListStatus::Failed);
  EXPECT_FALSE(platform::IdentifyFolder(temp.path() / L"file.txt").has_value());
  EXPECT_FALSE(platform::IdentifyFolder(temp.path() / L"missing").has_value());
}

TEST(Win32Listing, EmptyFolderIsOk) {
  TempFolder temp;
  auto listing = platform::ListFolder(temp.path());
  EXPECT_EQ(listing.status, platform::ListStatus::Ok);
  EXPECT_TRUE(listing.files.empty());
  EXPECT_TRUE(listing.subfolders.empty());
}

TEST(Win32Listing, FolderIdentityDoesNotDependOnThePathSpelling) {
  TempFolder temp;
  ASSERT_TRUE(TempFolder::MakeFolder(temp.path() / L"a"));
  ASSERT_TRUE(TempFolder::MakeFolder(temp.path() / L"b"));
  auto direct = platform::IdentifyFolder(temp.path() / L"a");
  auto roundabout = platform::IdentifyFolder(temp.path() / L"b" / L".." / L"a");
  auto other = platform::IdentifyFolder(temp.path() / L"b");
  ASSERT_TRUE(direct && roundabout && other);
  EXPECT_EQ(*direct, *roundabout);
  EXPECT_FALSE(*direct == *other);
}

// The folder of links to check: made here when the system can, else the one the test script
// made with Unix links (Wine 8's CreateSymbolicLinkW reports success but makes nothing, while
// it shows a Unix link as a reparse point). It holds target\f.txt, link -> target,
// filelink -> target\f.txt, dangling -> gone and target\back -> the folder itself.
std::optional<fs::path> LinkFixture(const fs::path& scratch) {
  const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  auto link = [&](const wchar_t* name, const fs::path& target, DWORD kind) {
    return CreateSymbolicLinkW(LongPath(scratch / name).c_str(), LongPath(target).c_str(),
                               flags | kind) &&
           GetFileAttributesW(LongPath(scratch / name).c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  if (TempFolder::MakeFolder(scratch / L"target") &&
      TempFolder::WriteFile(scratch / L"target" / L"f.txt", "x") &&
      link(L"link", scratch / L"target", SYMBOLIC_LINK_FLAG_DIRECTORY) &&
      link(L"filelink", scratch / L"target" / L"f.txt", 0)) {
    link(L"dangling", scratch / L"gone", SYMBOLIC_LINK_FLAG_DIRECTORY);
    link(L"target\\back", scratch, SYMBOLIC_LINK_FLAG_DIRECTORY);
    return scratch;
  }
  if (const char* made = std::getenv("SORVANE_LINK_FIXTURE"))
    return fs::path(made);
  return std::nullopt;
}

TEST(Win32Listing, LinksAreFollowedAndALoopIsRecognised) {
  TempFolder temp;
  auto root = LinkFixture(temp.path());
  if (!root)
    GTEST_SKIP() << "cannot make symbolic links here, and no SORVANE_LINK_FIXTURE";

  auto listing = platform::ListFolder(*root);
  EXPECT_EQ(listing.status, platform::ListStatus::Ok);
  EXPECT_EQ(Names(listing.subfolders), (std::vector<std::wstring>{L"link", L"target"}));
  EXPECT_EQ(Names(listing.files), std::vector<std::wstring>{L"filelink"});
  EXPECT_TRUE(platform::FolderExists(*root / L"link"));
  EXPECT_FALSE(platform::FolderExists(*root / L"dangling"));
  EXPECT_FALSE(platform::PathExists(*root / L"dangling"));
  EXPECT_TRUE(platform::IsOrdinaryFile(*root / L"filelink"));
  EXPECT_TRUE(platform::FileReader(*root / L"filelink").IsOpen());
  EXPECT_EQ(platform::IdentifyFolder(*root / L"link"), platform::IdentifyFolder(*root / L"target"));
  // The walk's loop guard sees target\back as the folder it is already in.
  EXPECT_EQ(platform::IdentifyFolder(*root / L"target" / L"back"), platform::IdentifyFolder(*root));
}

// An editor typically keeps the file open for writing and lets others only read it; the
// search must still read it, and must not stop the editor renaming or deleting it.
TEST(Win32FileReader, SharesReadWriteAndDelete) {
  TempFolder temp;
  const fs::path file = temp.path() / L"open in editor.txt";
  ASSERT_TRUE(TempFolder::WriteFile(file, "text"));
  HANDLE editor = CreateFileW(LongPath(file).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(editor, INVALID_HANDLE_VALUE);
  {
    platform::FileReader reader(file);
    ASSERT_TRUE(reader.IsOpen()) << "the reader does not share write and delete";
    char buffer[8];
    EXPECT_EQ(reader.Read(buffer, sizeof buffer), 4);
    EXPECT_TRUE(MoveFileW(LongPath(file).c_str(), LongPath(temp.path() / L"renamed.txt").c_str()))
        << "an open reader blocks renaming";
  }
  CloseHandle(editor);
}

TEST(Win32FileReader, RefusesFoldersAndMissingFiles) {
  TempFolder temp;
  EXPECT_FALSE(platform::FileReader(temp.path()).IsOpen());
  EXPECT_FALSE(platform::FileReader(temp.path() / L"missing.txt").IsOpen());
  char buffer[4];
  EXPECT_EQ(platform::FileReader(temp.path()).Read(buffer, sizeof buffer), -1);
}

}  // namespace
}  // namespace sorvane::test
