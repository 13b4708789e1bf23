#pragma once

#include <memory>

#include <QTranslator>

// Qt's own Simplified Chinese texts (qtbase_zh_CN, from Qt's translations folder), so that the
// standard dialogs' buttons and labels speak Chinese whatever the system's language. Returns
// the loaded translator for the caller to install and keep, or null when Qt has none.
std::unique_ptr<QTranslator> LoadQtChineseTranslations();
