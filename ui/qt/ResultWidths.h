#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QChar>
#include <QFont>
#include <QFontMetricsF>

// How wide result texts are drawn, without laying out every row. Laying out a row's text costs
// tens of microseconds, far more than finding the result, so most rows are only estimated: the
// sum of their characters' own advances, which kerning and ligatures mostly shorten, with a
// little to spare for the pairs that kerning sets apart. Punctuation, digits and spaces are
// drawn in the font of the script around them, so their advances are kept per script. A text
// with characters whose look depends on their neighbours (joining or reordering scripts, marks,
// controls such as a tab, characters beyond the basic plane) is laid out whole.
class ResultWidths {
 public:
  explicit ResultWidths(const QFont& font);

  // Forgets the rows of the last run.
  void clear();
  // Estimates a new row's width as the row arrives, while the run waits for its files anyway,
  // so that showing a batch of rows costs little.
  void add(std::u16string_view text);
  // Takes the rows added since the last call into widest() and widestMeasured(); textOf gives
  // such a row's text by its place among them. A row's exact width is measured only when its
  // estimate is more than measuredAbove: the rows that may decide whether the list scrolls
  // sideways.
  void settle(int measuredAbove, const std::function<std::u16string_view(std::size_t)>& textOf);

  // At least the drawn width of every row taken, in pixels; a little more, as kerning is not
  // taken off.
  int widest() const { return widest_; }
  // The exact width of the widest row whose estimate was more than measuredAbove (0 if none).
  int widestMeasured() const { return widestMeasured_; }

  // The estimate alone: never less than the drawn width.
  int estimate(std::u16string_view text);
  int exact(std::u16string_view text) const;

 private:
  // The scripts whose text is drawn character by character; kNone before any letter.
  enum Context { kNone, kLatin, kGreek, kCyrillic, kHan, kHiragana, kKatakana, kBopomofo, kCount };
  struct Unit {
    float advance;    // for a letter, or a neutral character in the kNone context
    Context context;  // a letter's script; kNone for a neutral character or one laid out
  };

  // Where an estimate stands after some of a text's units.
  struct Scan {
    double sum = 0;
    Context context = kNone;
    std::uint32_t neutralsBefore = 0;  // neutral characters before the first letter
  };

  // The scan with text[at] added, a unit not laid out. Scans go by value, in registers: a scan
  // written field by field and read back whole would wait for its stores.
  Scan step(Scan scan, const Unit& known, std::u16string_view text, std::size_t at);
  const Unit& unitOf(char16_t unit);
  float neutralAdvance(char16_t unit, Context context);
  // The advance of the glyphs a text's units [from, from + length) are drawn with, unkerned.
  float ownAdvance(const QString& text, int from, int length) const;

  QFont font_;
  QFontMetricsF metrics_;
  std::vector<Unit> units_;  // by code unit, filled as units are first met
  std::array<std::vector<float>, kCount> neutralAdvances_;  // by context, then code unit
  std::u16string lastText_;                                 // the text estimated last
  std::vector<Scan> scans_;     // after each of its first units, from none; at least one
  std::vector<int> unsettled_;  // the estimates of the rows added since the last settle
  int widest_ = 0;
  int widestMeasured_ = 0;
};
