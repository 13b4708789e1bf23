#include "cli/CommandLine.h"

#include <utility>

namespace {

constexpr std::size_t kOperandCount = 3;

CommandLine Refused(std::string problem) {
  CommandLine line;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (const std::string& word : words) {
    if (optionsEnded || word.rfind("--", 0) != 0) {
      operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help") {
      line.action = CommandLine::Action::Help;
      return line;
    } else if (word == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    } else if (word == "--subfolders") {
      line.subfolders = true;
    } else {
      return Refused("unknown option " + word);
    }
  }
  if (operands.size() != kOperandCount)
    return Refused("FOLDER, EXTLIST and TEXT are needed, in this order");
  line.action = CommandLine::Action::Search;
  line.folder = operands[0];
  line.extensions = operands[1];
  line.text = operands[2];
  return line;
}

const char* UsageText() {
  return "usage: sorvane-search [--subfolders] [--] FOLDER EXTLIST TEXT\n"
         "Prints the files in FOLDER whose extension is on EXTLIST (comma-separated, * for all)\n"
         "and that hold TEXT as UTF-16LE, UTF-8 or GB2312 (code page 936), one a line, then\n"
         "the counters: folders=N files=N found=N seconds=S.\n"
         "\n"
         "  --subfolders  search the folders inside FOLDER as well\n"
         "  --help        show this text and exit\n"
         "  --version     show the version and exit\n"
         "  --            the words after it are FOLDER, EXTLIST and TEXT, even if they begin\n"
         "                with --\n"
         "\n"
         "Exit status: 0 when a file was found, 1 when none was, 2 on bad usage or a missing\n"
         "folder.\n";
}
