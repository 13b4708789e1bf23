#include "cli/ResultBytes.h"

std::string ResultBytes(const SearchResult& result) {
  return result.nativePath.native();
}
