#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// How the text searched for can be found in each of a file's three decodings.
enum class SearchPlan {
  Impossible,  // the decoding can never hold the text
  Bytes,       // the text occurs exactly where its byte form does (after the checks of its
               // decoding: even offsets for UTF-16LE, unit boundaries for code page 936)
  Decode,      // the text holds U+FFFD, a lone surrogate or a character with several byte
               // forms, so only decoding the file answers
};

struct DecodingForm {
  SearchPlan plan = SearchPlan::Impossible;
  std::string bytes;  // the byte form, for SearchPlan::Bytes
};

struct TextForms {
  DecodingForm utf16le;
  DecodingForm utf8;
  DecodingForm cp936;
};

// The search plans of a non-empty text, worked out once for a whole run.
TextForms MakeTextForms(std::u16string_view text);

}  // namespace sorvane
