#include "ui/shared/WindowBase.h"

#include <string>

#include "platform/PathText.h"
#include "search/Frame.h"
#include "search/RunControl.h"
#include "search/StartFolder.h"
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

// Unsigned differences of the tick count stay right when it wraps.
bool WindowBase::PumpEvents() {
  const std::uint32_t now = platform::CoarseTickCount();
  if (lastPump_ && now - *lastPump_ < kFrame.count())
    return !state_.Idle;
  showPendingLabels();
  if (!lastResults_ || now - *lastResults_ >= kResultsInterval.count())
    showResults(now);
  handleEvents();
  lastPump_ = platform::CoarseTickCount();
  return !state_.Idle;
}

void WindowBase::SaveHistory() {
  if (auto message =
          saveFailures_.MessageFor(sorvane::SaveHistory(historyBoxes(), IniPath, HistoryMax)))
    ShowCriticalMessage(*message);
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
  setInputText(InputBox::Folder, StartFolderText(place.startArgument, AppDir));
  state_.SearchSubfolders = false;
  state_.Idle = true;

  WriteFirstRunDefaults(IniPath, place.programFolder);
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
      launcher, state_.FindText);
}

void WindowBase::beginClosing() {
  closing_ = true;
  state_.Idle = true;
}

void WindowBase::showPendingUpdates() {
  showPendingLabels();
  showResults(platform::CoarseTickCount());
}

void WindowBase::showResults(std::uint32_t now) {
  lastResults_ = now;
  showPendingResults();
}

}  // namespace sorvane
