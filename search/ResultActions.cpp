#include "search/ResultActions.h"

namespace sorvane {

std::u16string ResultActionText(ResultAction action) {
  switch (action) {
    case ResultAction::Open:
      return u"打开";
    case ResultAction::ShowLines:
      return u"显示匹配行";
    case ResultAction::ShowInFolder:
      return u"打开所在目录";
    case ResultAction::CopyPath:
      return u"复制路径";
    case ResultAction::CopyAllResults:
      return u"复制全部结果";
    case ResultAction::ExportResults:
      break;
  }
  return u"导出结果...";
}

bool ResultActionEnabled(ResultAction action, bool onResult, bool anyResults) {
  const bool wholeList =
      action == ResultAction::CopyAllResults || action == ResultAction::ExportResults;
  return wholeList ? anyResults : onResult;
}

std::u16string ResultListText(const std::vector<std::u16string>& paths,
                              std::u16string_view lineBreak) {
  std::u16string text;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0)
      text += lineBreak;
    text += paths[i];
  }
  return text;
}

}  // namespace sorvane
