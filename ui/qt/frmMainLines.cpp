// The result list's lines window and export.

#include <QComboBox>
#include <QTableView>

#include "platform/PathText.h"
#include "search/ResultExport.h"
#include "ui/qt/LinesWindow.h"
#include "ui/qt/ResultListModel.h"
#include "ui/qt/frmMain.h"
#include "ui/shared/ResultOpener.h"

namespace {

constexpr std::int16_t kEditorFlashSeconds = 3;  // as the double-click's

}  // namespace

LinesWindow* frmMain::linesWindow() const {
  return linesWindow_.data();
}

void frmMain::showLinesWindow() {
  const std::optional<sorvane::SearchResult> selected = selectedResult();
  if (!selected) {
    return;
  }
  // The run's text, not the box's, as for the tip.
  linesWindow_ = new LinesWindow(
      *selected, state_.FindText,
      [this](const std::filesystem::path& file, std::int64_t line) { openAtLine(file, line); },
      this);
  linesWindow_->show();
}

// The editor box's check and the history save of a double-click, at a line of the lines window.
void frmMain::openAtLine(const std::filesystem::path& file, std::int64_t line) {
  sorvane::OpenFileAtLine(
      editorCmb->currentText().toStdU16String(), &file, [line] { return line; },
      [this] { FlashControl(sorvane::InputBox::Editor, kEditorFlashSeconds); },
      [this] { SaveHistory(); }, *services_.editorLauncher);
}

void frmMain::exportResults() {
  const QString path = services_.fileDialog->ChooseSaveFile(
      this, QStringLiteral("导出结果"), QStringLiteral("sorvane-results.txt"),
      QStringLiteral("制表符分隔的文本 (*.txt *.tsv);;所有文件 (*)"));
  if (path.isEmpty()) {
    return;
  }
  std::vector<sorvane::SearchResult> results;
  for (int row = 0; row < resultModel_->rowCount(); ++row) {
    results.push_back(resultModel_->at(row));
  }
  const std::string bytes = sorvane::ResultExportText(results, state_.FindText);
  if (!sorvane::SaveResultExport(platform::NativePath(path.toStdU16String()), bytes)) {
    ShowCriticalMessage(u"无法保存文件：" + path.toStdU16String());
  }
}
