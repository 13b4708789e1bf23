#pragma once

#include <optional>
#include <string>
#include <vector>

// What the words after the program's name ask for, read as GNU tools read theirs: options
// anywhere on the line until a word "--", after which every word is an operand (so a search
// text that begins with "-" follows a "--"); short options bundled ("-r0") and a short
// option's value attached or in the next word ("-j2", "-j 2"); a long option's value after "="
// or in the next word ("--threads=2", "--threads 2"). A lone "-" is an operand.
struct CommandLine {
  enum class Action { Search, Help, Version, BadUsage };

  Action action = Action::BadUsage;
  // Operands as the system gave them: on POSIX systems bytes, on Windows UTF-8.
  std::string folder, extensions, text;
  bool subfolders = false;
  bool nullSeparated = false;  // -0: each path ends in a NUL byte, not a newline
  bool stats = false;          // --stats: the counters line on standard error at the end
  unsigned threads = 0;        // worker threads of --threads; 0: DefaultWorkerThreads()
  bool lines = false;          // --lines: every matching line, as PATH:LINE:TEXT
  bool showDecoding = false;   // --show-decoding: the decoding after each path
  // Why the words were refused, for BadUsage.
  std::string problem;
};

CommandLine ParseCommandLine(const std::vector<std::string>& words);

// The usage text that --help prints, ending in a newline.
const char* UsageText();
