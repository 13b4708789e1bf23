#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "search/SearchResult.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/RecordingServices.h"
#include "tests/common/RowName.h"
#include "ui/shared/EditorLauncher.h"
#include "ui/shared/ResultOpener.h"

namespace sorvane {

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitForFile(const fs::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A fresh folder holding an editor, a hidden editor and a subfolder.
class OpenerFolder : public testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    folder_ = fs::temp_directory_path() /
              ("sorvane-open-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sub");
    WriteFile(folder_ / "editor", "x");
    WriteFile(folder_ / ".editor", "x");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::u16string Text(const std::string& withDir) const {
    std::string text = withDir;
    if (const auto at = text.find("{dir}"); at != std::string::npos) {
      text.replace(at, 5, folder_.string());
    }
    return QString::fromStdString(text).toStdU16String();
  }

  fs::path folder_;
  SearchResult result_{"/data/notes.txt", u"/data/notes.txt"};
  int flashes_ = 0;
  int saves_ = 0;
};

struct EditorRow {
  const char* name;
  const char* editorText;  // "{dir}" stands for the fixture's folder
  bool accepted;
};
void PrintTo(const EditorRow& row, std::ostream* out) {
  *out << row.name;
}

class EditorCheckTest : public OpenerFolder, public testing::WithParamInterface<EditorRow> {};

TEST_P(EditorCheckTest, FlashesOrSavesThenLaunchesTrimmedEditor) {
  const EditorRow& row = GetParam();
  RecordingLauncher launcher;

  OpenResult(
      Text(row.editorText), &result_, [this] { ++flashes_; }, [this] { ++saves_; }, launcher);

  if (row.accepted) {
    EXPECT_EQ(flashes_, 0);
    EXPECT_EQ(saves_, 1);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].editor, folder_ / "editor");
    EXPECT_EQ(launcher.launches[0].file, result_.nativePath);
  } else {
    EXPECT_EQ(flashes_, 1);
    EXPECT_EQ(saves_, 0);
    EXPECT_TRUE(launcher.launches.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    OpenResult, EditorCheckTest,
    testing::Values(EditorRow{"EmptyBoxFlashes", "", false},
                    EditorRow{"SpacesOnlyFlashes", "   ", false},
                    EditorRow{"FolderFlashes", "{dir}/sub", false},
                    EditorRow{"MissingFileFlashes", "{dir}/no-such-editor", false},
                    EditorRow{"HiddenFileFlashes", "{dir}/.editor", false},
                    EditorRow{"TabIsNotABlankAndFlashes", "\t{dir}/editor", false},
                    EditorRow{"LeadingAndTrailingBlanksAreTrimmed", "  {dir}/editor ", true}),
    RowName);

TEST_F(OpenerFolder, KnownEditorOpensTheResultAtItsFirstMatchingLine) {
  WriteFile(folder_ / "gedit", "x");
  const SearchResult result{folder_ / "page.php", u"page.php", Decoding::Utf8};
  WriteFile(result.nativePath, "<?php\n// \xE4\xB8\xAD\n\xE4\xB8\xAD\n");
  RecordingLauncher launcher;

  OpenResult(
      Text("{dir}/gedit"), &result, [this] { ++flashes_; }, [this] { ++saves_; }, launcher,
      u"\u4E2D");
  OpenResult(
      Text("{dir}/gedit"), &result, [this] { ++flashes_; }, [this] { ++saves_; }, launcher,
      u"absent");

  ASSERT_EQ(launcher.launches.size(), 2u);
  EXPECT_EQ(launcher.launches[0].arguments, (std::vector<fs::path>{"+2", result.nativePath}));
  EXPECT_EQ(launcher.launches[1].arguments, std::vector<fs::path>{result.nativePath})
      << "a file that no longer holds the text opens at its start";
}

TEST_F(OpenerFolder, TemplateWhoseProgramIsMissingFlashes) {
  RecordingLauncher launcher;
  OpenResult(
      Text("{dir}/no-such-editor -g %path%"), &result_, [this] { ++flashes_; },
      [this] { ++saves_; }, launcher);
  EXPECT_EQ(flashes_, 1);
  EXPECT_EQ(saves_, 0);
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(OpenerFolder, NothingSelectedSavesButStartsNothing) {
  RecordingLauncher launcher;
  OpenResult(
      Text("{dir}/editor"), nullptr, [this] { ++flashes_; }, [this] { ++saves_; }, launcher);
  EXPECT_EQ(flashes_, 0);
  EXPECT_EQ(saves_, 1);
  EXPECT_TRUE(launcher.launches.empty());
}

struct ResultName {
  const char* name;
  const char* fileName;
};
void PrintTo(const ResultName& row, std::ostream* out) {
  *out << row.name;
}

// A real editor: a shell script that writes each argument it receives followed by a NUL, then
// waits for the test's release file so the test can see the launch did not wait for it.
class RealEditorTest : public OpenerFolder, public testing::WithParamInterface<ResultName> {
 protected:
  void SetUp() override {
    OpenerFolder::SetUp();
    const std::string dir = folder_.string();
    WriteFile(folder_ / "fake-editor",
              "#!/bin/sh\n"
              "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                  dir + "/args.tmp'\n" + "mv '" + dir + "/args.tmp' '" + dir + "/args'\n" +
                  "i=0; while [ ! -e '" + dir + "/release' ] && [ $i -lt 200 ]; do\n" +
                  "  sleep 0.05; i=$((i+1)); done\n" + "touch '" + dir + "/done'\n");
    fs::permissions(folder_ / "fake-editor", fs::perms::owner_all);
  }
  void TearDown() override {
    WriteFile(folder_ / "release", "");
    WaitForFile(folder_ / "done");
    OpenerFolder::TearDown();
  }
};

TEST_P(RealEditorTest, ResultPathArrivesAsOneUnchangedArgument) {
  const SearchResult result{folder_ / GetParam().fileName, u"(shown text is not used)"};
  sorvane::ProcessEditorLauncher launcher;

  OpenResult(
      Text(" {dir}/fake-editor"), &result, [this] { ++flashes_; }, [this] { ++saves_; }, launcher);

  ASSERT_EQ(flashes_, 0);
  ASSERT_TRUE(WaitForFile(folder_ / "args")) << "the editor never ran";
  EXPECT_FALSE(fs::exists(folder_ / "done")) << "the launch waited for the editor to end";
  EXPECT_EQ(ReadFile(folder_ / "args"), result.nativePath + '\0');
}

// A template's arguments reach the program one by one, the path unchanged inside its own.
TEST_P(RealEditorTest, TemplateArgumentsArriveUnchanged) {
  const SearchResult result{folder_ / GetParam().fileName, u"(shown)", Decoding::Utf8};
  WriteFile(result.nativePath, "one\ntwo\nthe needle\n");
  sorvane::ProcessEditorLauncher launcher;

  OpenResult(
      Text("{dir}/fake-editor --at=%line% \"<%path%>\""), &result, [this] { ++flashes_; },
      [this] { ++saves_; }, launcher, u"needle");

  ASSERT_EQ(flashes_, 0);
  ASSERT_TRUE(WaitForFile(folder_ / "args")) << "the editor never ran";
  EXPECT_EQ(ReadFile(folder_ / "args"),
            std::string("--at=3") + '\0' + "<" + result.nativePath + ">" + '\0');
}

INSTANTIATE_TEST_SUITE_P(
    OpenResult, RealEditorTest,
    testing::Values(ResultName{"Blanks", "with blanks.txt"},
                    ResultName{"Quotes", "quotes \"double\" 'single'.txt"},
                    ResultName{"DollarAndBackticks", "dollar $HOME $(touch pwned) `id`.txt"},
                    ResultName{"SemicolonAndOperators", "semi;colon && pipe | amp &.txt"},
                    ResultName{"Chinese", "中文 文件名.txt"},
                    ResultName{"BytesThatAreNotUtf8", "not utf-8 \xff\xfe\x80.txt"},
                    ResultName{"NewlineAndBackslash", "line\nbreak\\back.txt"}),
    RowName);

TEST_F(OpenerFolder, LaunchLeavesNoChildBehind) {
  WriteFile(folder_ / "quick-editor", "#!/bin/sh\ntouch \"$1\"\n");
  fs::permissions(folder_ / "quick-editor", fs::perms::owner_all);
  sorvane::ProcessEditorLauncher launcher;

  ASSERT_TRUE(launcher.Launch(folder_ / "quick-editor", folder_ / "opened"));
  ASSERT_TRUE(WaitForFile(folder_ / "opened"));
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenerFolder, EditorThatCannotStartIsNotReported) {
  // An ordinary file passes the check but is not executable.
  sorvane::ProcessEditorLauncher launcher;
  EXPECT_FALSE(launcher.Launch(folder_ / "editor", result_.nativePath));
  OpenResult(
      Text("{dir}/editor"), &result_, [this] { ++flashes_; }, [this] { ++saves_; }, launcher);
  EXPECT_EQ(flashes_, 0);
  EXPECT_EQ(saves_, 1);
}

}  // namespace

}  // namespace sorvane
