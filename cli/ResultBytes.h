#pragma once

#include <string>

#include "search/SearchResult.h"

// The bytes printed for a result: on POSIX systems the name exactly as the file system holds it,
// so a name that is not valid UTF-8 can still be given back to a shell; on Windows its UTF-8 text.
std::string ResultBytes(const sorvane::SearchResult& result);
