#include "WindowFixture.h"

#include "app/win32/TrueColorIcon.h"
#include "ui/win32/WideText.h"

std::u16string U16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}

std::wstring W(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

void WindowTest::SetUp() {
  WindowServices services;
  services.folderBrowser = &folderBrowser;
  services.fileChooser = &fileChooser;
  services.editorLauncher = &launcher;
  services.criticalMessage = [this](const std::u16string& text) {
    messages.push_back(text);
    if (onMessage)
      onMessage();
  };
  services.quit = [this] { ++quitCalls; };
  services.fileManager = &fileManager;
  makeWindow(services);
}

void WindowTest::makeWindow(WindowServices services) {
  window.reset();
  sorvane::test::TempFolder::MakeFolder(programFolder());
  sorvane::test::TempFolder::MakeFolder(tree());
  window = std::make_unique<frmMain>(std::move(services));
  window->setFlashSecondLength(30);
  ProgramFacts facts;
  facts.programFolder = programFolder();
  facts.executableName = L"sorvane";
  facts.userConfigHome.clear();
  facts.setIcon = [](HWND shown) { SetTrueColorIcon(shown, u"", 0); };
  facts.startArgument = startArgument;
  window->Load(facts);
  window->Show();
  handlePendingMessages();
}

void WindowTest::TearDown() {
  if (firstFile.timer != 0)
    KillTimer(nullptr, firstFile.timer);
  firstFile = {};
  window.reset();
  handlePendingMessages();
}

std::u16string WindowTest::text(ControlId id) const {
  return WindowText(control(id));
}

void WindowTest::setText(ControlId id, const std::u16string& text) {
  SetText(control(id), text);
}

void WindowTest::click(ControlId id) {
  SendMessageW(control(id), BM_CLICK, 0, 0);
}

std::vector<std::u16string> WindowTest::results() const {
  HWND list = control(ControlId::resultLst);
  std::vector<std::u16string> rows;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (WPARAM row = 0; row < static_cast<WPARAM>(count); ++row) {
    std::wstring entry(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1,
                       L'\0');
    entry.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(entry.data()))));
    rows.push_back(U16(entry));
  }
  return rows;
}

void WindowTest::handlePendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void WindowTest::search(const std::u16string& folder, const std::u16string& filter,
                        const std::u16string& pattern) {
  setText(ControlId::folderCmb, folder);
  setText(ControlId::fileCmb, filter);
  setText(ControlId::sorvaneCmb, pattern);
  click(ControlId::SorvaneCmd);
}

std::filesystem::path WindowTest::writeFile(const std::wstring& relativePath,
                                            const std::string& bytes) {
  const std::filesystem::path file = tree() / relativePath;
  std::filesystem::create_directories(file.parent_path());
  EXPECT_TRUE(sorvane::test::TempFolder::WriteFile(file, bytes)) << file;
  return file;
}

std::u16string WindowTest::writeSlowFolder(int laterFiles) {
  const std::filesystem::path slow = writeFile(L"slow\\zeros.txt", "");
  std::filesystem::resize_file(slow, std::uintmax_t{256} << 20);
  for (int i = 0; i < laterFiles; ++i)
    writeFile(L"slow\\later\\" + std::to_wstring(i) + L".txt", "needle");
  if (SendMessageW(control(ControlId::AllFolderChk), BM_GETCHECK, 0, 0) != BST_CHECKED)
    click(ControlId::AllFolderChk);
  return U16((tree() / L"slow").native());
}

WindowTest::FirstFile WindowTest::firstFile;

void WindowTest::onceAFileIsCounted(std::function<void()> act) {
  firstFile.window = window.get();
  firstFile.act = std::move(act);
  firstFile.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR, DWORD) {
    if (firstFile.window->state().FileCount == 0)
      return;
    KillTimer(nullptr, firstFile.timer);
    firstFile.timer = 0;
    firstFile.act();
  });
}
