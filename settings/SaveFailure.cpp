#include "settings/SaveFailure.h"

#include "platform/FileWrite.h"
#include "platform/PathText.h"

namespace sorvane {

std::u16string SaveFailureMessage(const SaveFailure& failure) {
  return u"设置文件无法保存：" + platform::DisplayText(failure.file) + u"\n" +
         platform::SystemErrorText(failure.error);
}

std::optional<std::u16string> SaveFailureNotice::MessageFor(
    const std::optional<SaveFailure>& failure) {
  if (!failure || told_) {
    return std::nullopt;
  }
  told_ = true;
  return SaveFailureMessage(*failure);
}

}  // namespace sorvane
