// Program facts, path text and code pages as the Win32 layer provides them.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/CodePages.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsFile.h"
#include "tests/windows/TempFolder.h"

namespace sorvane::test {
namespace {

std::u16string FromUtf8Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr)
    return std::u16string();
  std::string bytes(value);
  std::wstring wide(bytes.size(), L'\0');
  int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                   wide.data(), static_cast<int>(wide.size()));
  return std::u16string(wide.begin(), wide.begin() + length);
}

TEST(Win32Program, NameAndFolderOfThisExecutable) {
  EXPECT_EQ(platform::ExecutableName(), u"win32_platform_tests");
  const std::u16string folder = platform::ProgramFolder();
  ASSERT_GE(folder.size(), 3u);
  EXPECT_EQ(folder[1], u':');
  EXPECT_TRUE(platform::FolderExists(platform::NativePath(folder)));
  EXPECT_TRUE(
      platform::PathExists(platform::NativePath(AppDirFrom(folder) + u"win32_platform_tests.exe")));
}

// The test script runs this executable once more from a drive root and names the root here.
TEST(Win32Program, AtADriveRootAppDirHasOneBackslash) {
  const std::u16string root = FromUtf8Env("SORVANE_EXPECT_DRIVE_ROOT");
  if (root.empty())
    GTEST_SKIP() << "not started from a drive root";
  EXPECT_EQ(platform::ProgramFolder(), root);
  EXPECT_EQ(AppDirFrom(platform::ProgramFolder()), root);
  EXPECT_EQ(IniPathFrom(platform::ProgramFolderPath(), platform::ExecutableStem()).u16string(),
            root + u"win32_platform_tests.ini");
}

TEST(Win32Program, TickCountFollowsTheSystemClock) {
  std::uint32_t before = platform::TickCount();
  Sleep(60);
  std::uint32_t elapsed = platform::TickCount() - before;  // unsigned: right across a wrap too
  EXPECT_GE(elapsed, 40u);
  EXPECT_LT(elapsed, 5000u);
}

TEST(Win32PathText, KeepsEveryCodeUnitIncludingLoneSurrogates) {
  const std::u16string names[] = {u"C:\\plain\\a.txt", u"C:\\中文\\文件.txt",
                                  std::u16string(u"C:\\x\xD800y.txt"),
                                  std::u16string(u"C:\\\xDC00")};
  for (const auto& name : names) {
    auto native = platform::NativePath(name);
    EXPECT_EQ(native.native().size(), name.size());
    EXPECT_EQ(platform::DisplayText(native), name);
  }
}

TEST(Win32PathText, FileWithChineseNameIsListedAndRead) {
  TempFolder temp;
  const auto file = temp.path() / platform::NativePath(u"查找.txt");
  ASSERT_TRUE(TempFolder::WriteFile(file, "abc"));
  auto listing = platform::ListFolder(temp.path());
  ASSERT_EQ(listing.files.size(), 1u);
  EXPECT_EQ(platform::DisplayText(listing.files[0]), u"查找.txt");
  EXPECT_TRUE(platform::FileReader(temp.path() / listing.files[0]).IsOpen());
}

// The settings file and the ANSI calls use the active code page; the test script runs the
// Windows tests with code page 936, the Simplified Chinese one.
TEST(Win32AnsiCodePage, ConvertsThroughTheActiveCodePage) {
  if (GetACP() != 936)
    GTEST_SKIP() << "active code page is " << GetACP() << ", not 936";
  EXPECT_EQ(platform::ToAnsi(u"中文 abc"), "\xD6\xD0\xCE\xC4 abc");
  EXPECT_EQ(platform::FromAnsi("\xD6\xD0\xCE\xC4 abc"), u"中文 abc");
  EXPECT_EQ(platform::ToAnsi(u""), "");
  // No best fit: a character without a form becomes '?', never a look-alike.
  EXPECT_EQ(platform::ToAnsi(u"\u20A9\u0E01"), "??");  // won sign, Thai ko kai
}

}  // namespace
}  // namespace sorvane::test
