// Checks the resource file compiled from the program's resource script: what Windows and the
// window read from the executable (version, first icon group, manifest).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "sorvane/Version.h"
#include "tests/resources/ResFile.h"

namespace sorvane::test {
namespace {

constexpr std::uint16_t kRtIcon = 3, kRtVersion = 16, kRtGroupIcon = 14, kRtManifest = 24;

class CompiledResources : public ::testing::Test {
 protected:
  void SetUp() override {
    auto read = ReadResFile(SORVANE_COMPILED_RESOURCES);
    ASSERT_TRUE(read) << "cannot parse " << SORVANE_COMPILED_RESOURCES;
    entries_ = std::move(*read);
  }

  std::vector<const ResEntry*> OfType(std::uint16_t type) const {
    std::vector<const ResEntry*> found;
    for (const auto& entry : entries_) {
      if (entry.type.ordinal == type)
        found.push_back(&entry);
    }
    return found;
  }

  const ResEntry* Find(std::uint16_t type, std::uint16_t id) const {
    for (const auto* entry : OfType(type)) {
      if (entry->name.ordinal == id)
        return entry;
    }
    return nullptr;
  }

  std::vector<ResEntry> entries_;
};

TEST_F(CompiledResources, VersionIsTheProjectVersionWithProductName) {
  auto versions = OfType(kRtVersion);
  ASSERT_EQ(versions.size(), 1u);
  auto info = ParseVersionInfo(versions[0]->data);
  ASSERT_TRUE(info);
  const std::uint16_t expected[4] = {2, 5, 0, 1};
  const std::uint16_t project[4] = {SORVANE_VERSION_MAJOR, SORVANE_VERSION_MINOR,
                                    SORVANE_VERSION_PATCH, SORVANE_VERSION_REVISION};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(info->file[k], expected[k]);
    EXPECT_EQ(info->product[k], expected[k]);
    EXPECT_EQ(info->file[k], project[k]);
  }
  EXPECT_EQ(info->strings[u"ProductName"], u"Sorvane");
  EXPECT_EQ(info->strings[u"FileVersion"], u"2.5.0.1");
  EXPECT_EQ(info->strings[u"OriginalFilename"], u"sorvane.exe");
  for (const char16_t* name :
       {u"CompanyName", u"LegalCopyright", u"InternalName", u"FileDescription", u"ProductVersion"})
    EXPECT_FALSE(info->strings[name].empty())
        << std::string(name, name + std::char_traits<char16_t>::length(name));
  EXPECT_NE(info->strings[u"LegalCopyright"].find(u"the Sorvane developers"), std::u16string::npos);
}

TEST_F(CompiledResources, OnlyIconGroupHoldsTheElevenImages) {
  // A single group with the lowest id is the one ExtractIcon returns for index 0.
  auto groups = OfType(kRtGroupIcon);
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_TRUE(groups[0]->name.ordinal.has_value());
  auto entries = ParseGroupIcon(groups[0]->data);
  ASSERT_TRUE(entries);

  std::vector<std::pair<int, int>> expected = {{32, 1},  {32, 4}, {32, 8},  {32, 32},
                                               {16, 4},  {16, 8}, {16, 32}, {48, 8},
                                               {48, 32}, {24, 8}, {24, 32}};
  std::vector<std::pair<int, int>> found;
  for (const auto& entry : *entries) {
    SCOPED_TRACE(std::to_string(entry.width) + "x" + std::to_string(entry.height) + " at " +
                 std::to_string(entry.bitCount) + " bpp");
    EXPECT_EQ(entry.width, entry.height);
    found.emplace_back(entry.width, entry.bitCount);

    const ResEntry* icon = Find(kRtIcon, entry.iconId);
    ASSERT_NE(icon, nullptr) << "group names a missing icon " << entry.iconId;
    EXPECT_EQ(entry.bytes, icon->data.size());
    auto image = ParseIconImage(icon->data);
    ASSERT_TRUE(image) << "malformed DIB";
    EXPECT_EQ(image->width, entry.width);
    EXPECT_EQ(image->height, entry.height);
    EXPECT_EQ(image->bitCount, entry.bitCount);
    // The artwork has a transparent surround, so a mask that is all one value is a broken image.
    EXPECT_GT(image->transparentPixels, 0);
    EXPECT_GT(image->opaquePixels, image->width * image->height / 3);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(CompiledResources, ManifestAsksForCommonControls6) {
  const ResEntry* manifest = Find(kRtManifest, 1);
  ASSERT_NE(manifest, nullptr) << "no RT_MANIFEST with id 1";
  std::string xml(manifest->data.begin(), manifest->data.end());
  EXPECT_EQ(xml, FileText(SORVANE_MANIFEST_FILE));

  auto ids = ParseManifest(xml);
  ASSERT_TRUE(ids.dependency);
  EXPECT_EQ(*ids.dependency, (XmlAttributes{{"type", "win32"},
                                            {"name", "Microsoft.Windows.Common-Controls"},
                                            {"version", "6.0.0.0"},
                                            {"processorArchitecture", "X86"},
                                            {"publicKeyToken", "6595b64144ccf1df"},
                                            {"language", "*"}}));
  ASSERT_TRUE(ids.own);
  EXPECT_EQ(ids.own->at("version"), "1.0.0.0");
  EXPECT_EQ(ids.own->at("processorArchitecture"), "X86");
  EXPECT_EQ(ids.own->at("type"), "win32");
  EXPECT_FALSE(ids.own->at("name").empty());
}

TEST_F(CompiledResources, ManifestDeclaresDpiAwarenessLongPathsAndWindowsVersions) {
  const ResEntry* manifest = Find(kRtManifest, 1);
  ASSERT_NE(manifest, nullptr) << "no RT_MANIFEST with id 1";
  const std::string xml(manifest->data.begin(), manifest->data.end());
  for (const char* wanted :
       {">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>", ">true</longPathAware>",
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>"})
    EXPECT_NE(xml.find(wanted), std::string::npos) << wanted;
}

}  // namespace
}  // namespace sorvane::test
