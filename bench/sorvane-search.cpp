// Headless front end: runs the search button's handler on a folder given on the command line
// and prints what the window would list, then the run's counters.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ConsoleView.h"
#include "platform/CodePages.h"
#include "platform/PathText.h"
#include "search/RunControl.h"
#include "search/SearchState.h"

namespace {

constexpr int kBadArguments = 2;

int Usage() {
  std::fputs("usage: sorvane-search FOLDER EXTLIST TEXT [--subfolders]\n", stderr);
  return kBadArguments;
}

const char* EmptyInputName(InputBox box) {
  switch (box) {
    case InputBox::Folder:
      return "FOLDER is empty or blank";
    case InputBox::Filter:
      return "EXTLIST is empty or blank";
    default:
      return "TEXT is empty";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool subfolders = argc == 5 && std::strcmp(argv[4], "--subfolders") == 0;
  if (argc != 4 && !subfolders)
    return Usage();
  SearchState state;
  state.SearchSubfolders = subfolders;
  ConsoleView view(platform::DisplayText(std::filesystem::path(argv[1])),
                   platform::FromAnsi(argv[2]), platform::FromAnsi(argv[3]));
  SorvaneCmdClick(state, view);
  if (view.FlashedBox()) {
    std::fprintf(stderr, "sorvane-search: %s\n", EmptyInputName(*view.FlashedBox()));
    return kBadArguments;
  }
  std::printf("folders=%d files=%d found=%d seconds=%s\n", state.FolderCount, state.FileCount,
              state.FoundCount, view.Seconds().c_str());
  return 0;
}
