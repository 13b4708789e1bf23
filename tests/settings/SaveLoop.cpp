// The settings save run from outside, for the script that kills saves part-way
// (kill-during-save.sh):
//   settings_save_loop save FILE    saves FILE over and over, one of two contents each time
//   settings_save_loop check FILE   exit 0 when FILE holds one of the two contents whole
//   settings_save_loop start FILE   what the program does at start with its settings file

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "settings/FileReplace.h"
#include "settings/HistoryBox.h"
#include "settings/HistoryKeys.h"
#include "settings/IniDocument.h"
#include "settings/SettingsFile.h"

namespace {

// The file with every history full of one letter's values, a few tens of kilobytes, so that
// a kill often falls inside a write.
std::string Content(char16_t letter) {
  sorvane::IniDocument document;
  for (std::u16string_view section : {sorvane::kFolderSection, sorvane::kFilterSection,
                                      sorvane::kPatternSection, sorvane::kEditorSection}) {
    for (int n = 1; n <= 15; ++n) {
      document.SetValue(section, sorvane::HistoryKey(n), std::u16string(250, letter));
    }
  }
  return document.Bytes();
}

// Loads and lists nothing: LoadHistories needs boxes, and only its work on the folder counts.
class NoBox : public sorvane::HistoryBox {
 public:
  std::u16string Text() const override { return {}; }
  void SetText(const std::u16string&) override {}
  std::vector<std::u16string> Entries() const override { return {}; }
  void ClearEntries() override {}
  void AppendEntry(const std::u16string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: settings_save_loop save|check|start FILE\n");
    return 2;
  }
  const std::filesystem::path file = argv[2];
  const std::string a = Content(u'a');
  const std::string b = Content(u'b');
  if (std::strcmp(argv[1], "save") == 0) {
    for (unsigned long round = 0;; ++round) {
      if (sorvane::ReplaceFileAtomically(file, round % 2 == 0 ? a : b)) {
        return 1;
      }
    }
  }
  if (std::strcmp(argv[1], "check") == 0) {
    const auto bytes = sorvane::ReadWholeFile(file);
    return bytes && (*bytes == a || *bytes == b) ? 0 : 1;
  }
  if (std::strcmp(argv[1], "start") == 0) {
    NoBox folder, filter, pattern, editor;
    sorvane::LoadHistories({folder, filter, pattern, editor}, file, 15);
    return 0;
  }
  return 2;
}
