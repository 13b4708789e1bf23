// A result row's tip, the current-file label's width, Qt's own texts and the file manager.
#include <filesystem>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QUrl>

#include "WindowFixture.h"
#include "search/CurrentFileText.h"
#include "tests/common/TempFolder.h"
#include "ui/qt/QtFileManager.h"
#include "ui/qt/QtTranslations.h"

namespace sorvane {
namespace {

QString Text(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

QString Markup(const QString& tip) {
  return QStringLiteral("<p style='white-space:pre'>") + tip + QStringLiteral("</p>");
}

class ResultTipTest : public WindowTest {
 protected:
  QString tipOf(const std::filesystem::path& file) {
    const QAbstractItemModel* rows = resultList()->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
      if (window->resultAt(row).nativePath == file) {
        return rows->index(row, 0).data(Qt::ToolTipRole).toString();
      }
    }
    ADD_FAILURE() << "not listed: " << file;
    return {};
  }
};

TEST_F(ResultTipTest, TipNamesTheDecodingAndTheFirstLineHoldingTheText) {
  const auto utf16le = writeFile("utf16le.txt", std::string("\xFF\xFE"
                                                            "a\0\r\0\n\0<\0\x2D\x4E\x87\x65",
                                                            14));
  const auto utf8 = writeFile("utf8.txt", "one\ntwo\nthree \xE4\xB8\xAD\xE6\x96\x87\n");
  const auto gb2312 = writeFile("gb2312.txt", "\xD6\xD0\xCE\xC4 & more");
  search(Text(tree()), QStringLiteral("txt"), QStringLiteral(u"中文"));
  ASSERT_EQ(shownResults().size(), 3);
  box("sorvaneCmb")->setEditText(QStringLiteral("other"));  // the run's text counts

  EXPECT_EQ(tipOf(utf16le), Markup(QStringLiteral(u"编码：UTF-16LE\n第 2 行：&lt;中文")));
  EXPECT_EQ(tipOf(utf8), Markup(QStringLiteral(u"编码：UTF-8\n第 3 行：three 中文")));
  EXPECT_EQ(tipOf(gb2312), Markup(QStringLiteral(u"编码：GB2312\n第 1 行：中文 &amp; more")));
}

TEST_F(ResultTipTest, FileChangedAfterTheSearchShowsOnlyTheDecoding) {
  const auto file = writeFile("changed.txt", "a needle");
  search(Text(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
  ASSERT_EQ(shownResults().size(), 1);
  WriteBytes(file, "a pin");
  EXPECT_EQ(tipOf(file), Markup(QStringLiteral(u"编码：UTF-8")));
  std::filesystem::remove(file);
  EXPECT_EQ(tipOf(file), Markup(QStringLiteral(u"编码：UTF-8")));
}

// Paths the core cuts and paths it shows whole, both wider than the label: one cut each.
TEST_F(WindowTest, CurrentFileLabelCutsOnceAndKeepsTheFileNameInView) {
  for (int folders : {12, 6}) {
    std::u16string path = u"/";
    for (int i = 0; i < folders; ++i)
      path += u"很长的目录名字/";
    path += u"最后的文件名.txt";
    SCOPED_TRACE(path.size());
    window->ShowCurrentFile(CurrentFileText(path));
    window->RunEnded();
    const QLabel* label = control<QLabel>("curFileLbl");
    EXPECT_TRUE(label->text().endsWith(QStringLiteral(u"最后的文件名.txt")))
        << label->text().toStdString();
    EXPECT_TRUE(label->text().startsWith(QStringLiteral(u"/很长")));
    EXPECT_EQ(label->text().count(QStringLiteral("...")), 1) << label->text().toStdString();
    EXPECT_FALSE(label->text().contains(QChar(0x2026))) << "the label's own elision";
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  }
  window->ShowCurrentFile(u"/短/a.txt");
  window->RunEnded();
  EXPECT_EQ(control<QLabel>("curFileLbl")->text(), QStringLiteral(u"/短/a.txt"));
}

TEST_F(WindowTest, QtDialogsSpeakChineseOnceQtsTranslationsAreLoaded) {
  const std::unique_ptr<QTranslator> translator = LoadQtChineseTranslations();
  ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is installed by the set-up";
  QCoreApplication::installTranslator(translator.get());
  QFileDialog dialog(window.get());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QString lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  QCoreApplication::removeTranslator(translator.get());
  EXPECT_EQ(lookIn, QStringLiteral(u"查找范围："));
  EXPECT_EQ(cancel, QStringLiteral(u"取消"));
}

// Takes the URLs the desktop services would open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

TEST(QtFileManager, WithoutASessionBusTheFolderOpens) {
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sorvane-test-bus");
  TempFolder files;
  const auto file = files.Write("sub dir/a.txt", "x");
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
  QtFileManager manager;
  manager.ShowInFolder(file);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(Text(files.Root() / "sub dir"))});
}

TEST(QtFileManager, ShowItemsGetsPercentEncodedUris) {
  const std::filesystem::path file = u"/tmp/sub dir/中文 #1 100%.txt";
  const QStringList uris = QtFileManager::ShowItemsUris(file);
  ASSERT_EQ(uris.size(), 1);
  EXPECT_EQ(uris[0],
            QStringLiteral("file:///tmp/sub%20dir/%E4%B8%AD%E6%96%87%20%231%20100%25.txt"));
  EXPECT_EQ(QUrl(uris[0], QUrl::StrictMode).toLocalFile(),
            QStringLiteral(u"/tmp/sub dir/中文 #1 100%.txt"));
}

}  // namespace
}  // namespace sorvane

#include "WindowResultTipTest.moc"
