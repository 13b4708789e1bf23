#pragma once

#include <optional>
#include <string>
#include <vector>

// What the words after the program's name ask for. Words that begin with "--" are options,
// anywhere on the line, until a word "--" that makes every later word an operand; so a search
// text that begins with "--" follows a "--".
struct CommandLine {
  enum class Action { Search, Help, Version, BadUsage };

  Action action = Action::BadUsage;
  std::string folder, extensions, text;
  bool subfolders = false;
  unsigned threads = 0;       // worker threads of --threads; 0: DefaultWorkerThreads()
  bool lines = false;         // --lines: every matching line, as PATH:LINE:TEXT
  bool showDecoding = false;  // --show-decoding: the decoding after each path
  // Why the words were refused, for BadUsage.
  std::string problem;
};

CommandLine ParseCommandLine(const std::vector<std::string>& words);

// The usage text that --help prints, ending in a newline.
const char* UsageText();
