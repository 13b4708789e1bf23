#include "ui/qt/ResultWidths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

namespace {

constexpr float kUnknown = -1.0F;
constexpr float kLaidOut = -2.0F;
constexpr double kKerningAllowance = 2.0;  // pixels
constexpr double kKerningShare = 1.0 / 64;
constexpr std::size_t kUnits = std::size_t{std::numeric_limits<char16_t>::max()} + 1;

// A letter of each context's script, to stand before a neutral character.
constexpr char16_t kContextLetters[] = {0,         u'a',      u'\u03B1', u'\u0430',
                                        u'\u4E2D', u'\u3042', u'\u30A2', u'\u3105'};

bool DependsOnNeighbours(char16_t unit) {
  if (QChar::isSurrogate(unit)) {
    return true;
  }
  switch (QChar::category(unit)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
      return true;
    default:
      return false;
  }
}

}  // namespace

ResultWidths::ResultWidths(const QFont& font)
    : font_(font), metrics_(font), units_(kUnits, Unit{kUnknown, kNone}), scans_(1) {}

void ResultWidths::clear() {
  unsettled_.clear();
  widest_ = 0;
  widestMeasured_ = 0;
}

void ResultWidths::add(std::u16string_view text) {
  unsettled_.push_back(estimate(text));
}

void ResultWidths::settle(int measuredAbove,
                          const std::function<std::u16string_view(std::size_t)>& textOf) {
  for (std::size_t row = 0; row < unsettled_.size(); ++row) {
    widest_ = std::max(widest_, unsettled_[row]);
    if (unsettled_[row] > measuredAbove) {
      widestMeasured_ = std::max(widestMeasured_, exact(textOf(row)));
    }
  }
  unsettled_.clear();
}

// Rows arrive in walk order, so a row mostly repeats the folder of the row before it: the scan
// goes on from where the two part.
int ResultWidths::estimate(std::u16string_view text) {
  const std::size_t common = std::min(
      static_cast<std::size_t>(
          std::mismatch(text.begin(), text.end(), lastText_.begin(), lastText_.end()).first -
          text.begin()),
      scans_.size() - 1);
  scans_.resize(common + 1);
  lastText_ = text;
  Scan scan = scans_.back();
  for (std::size_t i = common; i < text.size(); ++i) {
    const Unit& known = unitOf(text[i]);
    if (known.advance == kLaidOut) {
      return exact(text);
    }
    scan = step(scan, known, text, i);
    scans_.push_back(scan);
  }
  double sum = scan.sum;
  if (scan.context == kNone) {
    for (std::size_t i = 0; i < scan.neutralsBefore; ++i) {
      sum += units_[text[i]].advance;
    }
  }
  // Kerning mostly narrows a text, but a few pairs (a hyphen before a J) are set wider apart.
  return static_cast<int>(std::ceil(sum + kKerningAllowance + sum * kKerningShare));
}

// Neutral characters join the script before them; those before the first letter, the script
// after them.
ResultWidths::Scan ResultWidths::step(Scan scan, const Unit& known, std::u16string_view text,
                                      std::size_t at) {
  if (known.context != kNone) {
    if (scan.context == kNone) {
      for (std::size_t i = 0; i < scan.neutralsBefore; ++i) {
        scan.sum += neutralAdvance(text[i], known.context);
      }
    }
    scan.context = known.context;
    scan.sum += known.advance;
  } else if (scan.context != kNone) {
    scan.sum += neutralAdvance(text[at], scan.context);
  } else {
    ++scan.neutralsBefore;
  }
  return scan;
}

// Whole pixels, as a view sizes a row for its text.
int ResultWidths::exact(std::u16string_view text) const {
  return static_cast<int>(std::ceil(metrics_.horizontalAdvance(
      QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())))));
}

const ResultWidths::Unit& ResultWidths::unitOf(char16_t unit) {
  Unit& known = units_[unit];
  if (known.advance != kUnknown) {
    return known;
  }
  if (DependsOnNeighbours(unit)) {
    known = {kLaidOut, kNone};
    return known;
  }
  Context context = kNone;
  switch (QChar::script(unit)) {
    case QChar::Script_Common:
      break;
    case QChar::Script_Latin:
      context = kLatin;
      break;
    case QChar::Script_Greek:
      context = kGreek;
      break;
    case QChar::Script_Cyrillic:
      context = kCyrillic;
      break;
    case QChar::Script_Han:
      context = kHan;
      break;
    case QChar::Script_Hiragana:
      context = kHiragana;
      break;
    case QChar::Script_Katakana:
      context = kKatakana;
      break;
    case QChar::Script_Bopomofo:
      context = kBopomofo;
      break;
    default:
      known = {kLaidOut, kNone};
      return known;
  }
  known = {ownAdvance(QString(QChar(unit)), 0, 1), context};
  return known;
}

float ResultWidths::neutralAdvance(char16_t unit, Context context) {
  std::vector<float>& advances = neutralAdvances_[context];
  if (advances.empty()) {
    advances.assign(kUnits, kUnknown);
  }
  float& advance = advances[unit];
  if (advance == kUnknown) {
    const QChar pair[] = {QChar(kContextLetters[context]), QChar(unit)};
    advance = ownAdvance(QString(pair, 2), 1, 1);
  }
  return advance;
}

// Laid out once per character and script: the font a character is drawn in may be a fallback
// chosen for the script around it.
float ResultWidths::ownAdvance(const QString& text, int from, int length) const {
  QTextLayout layout(text, font_);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  double sum = 0;
  for (const QGlyphRun& run : layout.glyphRuns(from, length)) {
    for (const QPointF& advance : run.rawFont().advancesForGlyphIndexes(run.glyphIndexes())) {
      sum += advance.x();
    }
  }
  return static_cast<float>(sum);
}
