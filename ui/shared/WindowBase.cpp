#include "ui/shared/WindowBase.h"

#include <string>

#include "platform/PathText.h"
#include "search/Frame.h"
#include "search/RunControl.h"
#include "settings/History.h"
#include "settings/SettingsFile.h"
#include "sorvane/Version.h"
#include "ui/shared/ResultOpener.h"

namespace sorvane {

namespace {

std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::u16string ProgramCaption() {
  return Ascii(SORVANE_PRODUCT_NAME) + u" ver " + Ascii(std::to_string(SORVANE_VERSION_MAJOR)) +
         u"." + Ascii(std::to_string(SORVANE_VERSION_MINOR)) + u"." +
         Ascii(std::to_string(SORVANE_VERSION_REVISION));
}

bool WindowBase::PumpEvents() {
  const Clock::time_point now = Clock::now();
  if (lastPump_ && now - *lastPump_ < kFrame)
    return !state_.Idle;
  showPendingLabels();
  if (!lastResults_ || now - *lastResults_ >= kResultsInterval)
    showResults(now);
  handleEvents();
  lastPump_ = Clock::now();
  return !state_.Idle;
}

void WindowBase::SaveHistory() {
  sorvane::SaveHistory(historyBoxes(), IniPath, HistoryMax);
}

void WindowBase::RunStarted() {
  showPendingUpdates();
  lastPump_.reset();
  lastResults_.reset();
}

void WindowBase::RunEnded() {
  showPendingUpdates();
  lastPump_.reset();
  lastResults_.reset();
}

void WindowBase::LoadProgram(const ProgramPlace& place, const std::function<void()>& setIcon) {
  programFolder_ = platform::DisplayText(place.programFolder);
  AppDir = AppDirFrom(programFolder_);
  setCaption(ProgramCaption());
  IniPath = SettingsPathFrom(place.programFolder, place.executableName, place.userConfigHome);
  setIcon();
  HistoryMax = kHistoryDepth;
  setInputText(InputBox::Folder, AppDir);
  state_.SearchSubfolders = false;
  state_.Idle = true;

  WriteFirstRunDefaults(IniPath, AppDir);
  LoadHistories(historyBoxes(), IniPath, HistoryMax);
}

void WindowBase::searchClicked() {
  if (!closing_)
    SorvaneCmdClick(state_, *this);
}

void WindowBase::openResult(const SearchResult* selected, EditorLauncher& launcher) {
  OpenResult(
      InputText(InputBox::Editor), selected,
      [this] { FlashControl(InputBox::Editor, kFlashSeconds); }, [this] { SaveHistory(); },
      launcher);
}

void WindowBase::beginClosing() {
  closing_ = true;
  state_.Idle = true;
}

void WindowBase::showPendingUpdates() {
  showPendingLabels();
  showResults(Clock::now());
}

void WindowBase::showResults(Clock::time_point now) {
  lastResults_ = now;
  showPendingResults();
}

}  // namespace sorvane
