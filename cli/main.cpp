// sorvane-search: runs the search button's handler on a folder given on the command line,
// prints what the window would list, then the run's counters. The exit status is grep's: 0 when
// a file was found, 1 when none was, 2 on bad usage, a missing folder or a run that broke off
// by itself (out of memory).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ConsoleView.h"
#include "platform/CodePages.h"
#include "platform/PathText.h"
#include "search/RunControl.h"
#include "search/SearchState.h"
#include "sorvane/Version.h"

namespace {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kBadUsage = 2;
constexpr int kRunFailed = 2;

int Refuse(const std::string& problem) {
  std::fprintf(stderr, "sorvane-search: %s\nTry 'sorvane-search --help'.\n", problem.c_str());
  return kBadUsage;
}

const char* EmptyInputName(sorvane::InputBox box) {
  switch (box) {
    case sorvane::InputBox::Folder:
      return "FOLDER is empty or blank";
    case sorvane::InputBox::Filter:
      return "EXTLIST is empty or blank";
    default:
      return "TEXT is empty";
  }
}

int Search(const CommandLine& line) {
  const std::filesystem::path folder(line.folder);
  std::error_code error;
  // A blank name is the empty-input case below, reported as the window would flash it.
  if (line.folder.find_first_not_of(' ') != std::string::npos &&
      !std::filesystem::is_directory(folder, error)) {
    return Refuse(line.folder + ": no such folder");
  }
  sorvane::SearchState state;
  state.SearchSubfolders = line.subfolders;
  ConsoleView view(platform::DisplayText(folder), platform::FromAnsi(line.extensions),
                   platform::FromAnsi(line.text));
  sorvane::WorkerSettings workers;
  workers.threads = line.threads;
  SorvaneCmdClick(state, view, workers);
  if (view.FlashedBox())
    return Refuse(EmptyInputName(*view.FlashedBox()));
  std::printf("folders=%d files=%d found=%d seconds=%s\n", state.FolderCount, state.FileCount,
              state.FoundCount, view.Seconds().c_str());
  if (view.RunFailed())
    return kRunFailed;
  return state.FoundCount > 0 ? kFound : kNothingFound;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(UsageText(), stdout);
      return kFound;
    case CommandLine::Action::Version:
      std::puts("sorvane-search " SORVANE_VERSION_TEXT);
      return kFound;
    case CommandLine::Action::Search:
      return Search(line);
    case CommandLine::Action::BadUsage:
      break;
  }
  return Refuse(line.problem);
}
