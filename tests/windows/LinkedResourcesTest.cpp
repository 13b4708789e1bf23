// The resources as Windows finds them in an executable that links them: the version the shell
// shows, the icon ExtractIcon returns for index 0, and the manifest that asks for the version 6
// common controls.

#include <gtest/gtest.h>
#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "tests/resources/ResourceFormats.h"

namespace sorvane::test {
namespace {

std::wstring OwnPath() {
  wchar_t path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return std::wstring(path, length);
}

Bytes OwnResource(const wchar_t* type, WORD id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  if (found == nullptr)
    return {};
  auto data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
  return Bytes(data, data + SizeofResource(nullptr, found));
}

TEST(LinkedResources, VersionAsTheSystemReadsIt) {
  const std::wstring path = OwnPath();
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::string block(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, (2u << 16) | 5u);
  EXPECT_EQ(fixed->dwFileVersionLS, (0u << 16) | 1u);
  EXPECT_EQ(fixed->dwProductVersionMS, (2u << 16) | 5u);
  EXPECT_EQ(fixed->dwProductVersionLS, (0u << 16) | 1u);
  wchar_t* name = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductName",
                             reinterpret_cast<void**>(&name), &length));
  EXPECT_EQ(std::wstring(name), L"Sorvane");
}

TEST(LinkedResources, FirstIconIsTheProgramsElevenImageGroup) {
  const std::wstring path = OwnPath();
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(
                ExtractIconW(GetModuleHandleW(nullptr), path.c_str(), static_cast<UINT>(-1))),
            1u)
      << "the executable should hold exactly one icon group";
  HICON icon = ExtractIconW(GetModuleHandleW(nullptr), path.c_str(), 0);
  ASSERT_NE(icon, nullptr);
  DestroyIcon(icon);

  auto group = ParseGroupIcon(OwnResource(MAKEINTRESOURCEW(14), 1));  // RT_GROUP_ICON
  ASSERT_TRUE(group);
  EXPECT_EQ(group->size(), 11u);
  for (const auto& entry : *group) {
    auto image = ParseIconImage(OwnResource(MAKEINTRESOURCEW(3), entry.iconId));  // RT_ICON
    ASSERT_TRUE(image) << "icon " << entry.iconId;
    EXPECT_EQ(image->width, entry.width);
    EXPECT_EQ(image->bitCount, entry.bitCount);
  }
}

TEST(LinkedResources, ManifestAsksForCommonControls6) {
  auto manifest = OwnResource(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty());
  auto ids = ParseManifest(std::string(manifest.begin(), manifest.end()));
  ASSERT_TRUE(ids.dependency);
  // A 64-bit build names its own architecture ("*"); X86 would not bind in a 64-bit process.
  const std::string architecture = sizeof(void*) == 4 ? "X86" : "*";
  EXPECT_EQ(*ids.dependency, (XmlAttributes{{"type", "win32"},
                                            {"name", "Microsoft.Windows.Common-Controls"},
                                            {"version", "6.0.0.0"},
                                            {"processorArchitecture", architecture},
                                            {"publicKeyToken", "6595b64144ccf1df"},
                                            {"language", "*"}}));
  ASSERT_TRUE(ids.own);
  EXPECT_EQ(ids.own->at("processorArchitecture"), architecture);

  // What the start-up's visual-styles switch does: record size 8, ICC_USEREX_CLASSES.
  INITCOMMONCONTROLSEX controls{8, 0x200};
  EXPECT_TRUE(InitCommonControlsEx(&controls));
}

}  // namespace
}  // namespace sorvane::test
