#include "ui/win32/UiFont.h"

#include <array>

namespace {

constexpr int kPoints = 9;

int CALLBACK NoteFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
  // Faces starting with "@" are the vertical forms of a face.
  if (font->lfFaceName[0] == L'@')
    return 1;
  *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
  return 0;
}

// The first face the system lists for the character set and name (any name when empty).
std::wstring FindFace(HDC dc, BYTE charset, const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = charset;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  std::wstring found;
  EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

}  // namespace

std::wstring ChineseUiFace() {
  constexpr std::array<const wchar_t*, 3> kFaces = {L"Microsoft YaHei UI", L"Microsoft YaHei",
                                                    L"SimSun"};
  HDC dc = GetDC(nullptr);
  std::wstring face;
  for (const wchar_t* name : kFaces) {
    face = FindFace(dc, DEFAULT_CHARSET, name);
    if (!face.empty())
      break;
  }
  if (face.empty())
    face = FindFace(dc, GB2312_CHARSET, L"");
  ReleaseDC(nullptr, dc);
  return face;
}

HFONT CreateUiFont(int dotsPerInch) {
  const std::wstring face = ChineseUiFace();
  return CreateFontW(-MulDiv(kPoints, dotsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face.empty() ? L"MS Shell Dlg 2" : face.c_str());
}
