#include "ui/qt/QtTranslations.h"

#include <QLibraryInfo>

std::unique_ptr<QTranslator> LoadQtChineseTranslations() {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  return translator;
}
