#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// Searches a file's UTF-8 or code page 936 decoding for a text by decoding it piece by piece,
// with the same answer as decoding the whole file at once. The slow path, for texts whose
// byte form cannot tell (see TextForms.h).
class DecodingSearch {
 public:
  enum class Charset { Utf8, Cp936 };

  // text must not be empty, and must outlive the search.
  DecodingSearch(Charset charset, std::u16string_view text);

  // Takes the file's next bytes (atEnd: there are no more); true once the decoded text so far
  // contains the text.
  bool Feed(std::string_view bytes, bool atEnd);

 private:
  std::size_t CompleteLength(std::string_view bytes) const;
  bool SearchUnits(std::string_view units);

  Charset charset_;
  std::u16string_view text_;
  bool asciiCannotHoldText_;  // the text has a code unit that ASCII bytes never decode to
  bool atFileStart_ = true;
  std::string pending_;  // bytes of a unit cut by the end of the previous piece
  std::u16string tail_;  // the last text.size() - 1 code units decoded so far
};

}  // namespace sorvane
