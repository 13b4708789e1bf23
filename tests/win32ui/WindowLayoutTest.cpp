// The window as laid out: captions, places from the twip layout, styles, tab order, fixed size.

#include <array>
#include <cstdlib>

#include "WindowFixture.h"
#include "settings/iniFile.h"
#include "ui/win32/UiFont.h"
#include "ui/win32/WideText.h"

namespace {

struct Caption {
  ControlId id;
  const char16_t* text;
};

constexpr std::array kCaptions = {
    Caption{ControlId::Frame1, u"目录"},         Caption{ControlId::BrosweCmd, u"..."},
    Caption{ControlId::AllFolderChk, u"子目录"}, Caption{ControlId::Frame2, u"文件"},
    Caption{ControlId::SorvaneCmd, u"查找"},     Caption{ControlId::Frame3, u"字符"},
    Caption{ControlId::Frame6, u"编辑"},         Caption{ControlId::BrowseEditorCmd, u"..."},
    Caption{ControlId::Frame4, u"结果"},         Caption{ControlId::Frame5, u"统计"},
    Caption{ControlId::Label1, u"目录："},       Caption{ControlId::folderNumLbl, u"0"},
    Caption{ControlId::Label2, u"文件："},       Caption{ControlId::fileNumLbl, u"0"},
    Caption{ControlId::Label3, u"找到："},       Caption{ControlId::findFileNumLbl, u"0"},
    Caption{ControlId::Label4, u"用时："},       Caption{ControlId::runTimeLbl, u"0"},
    Caption{ControlId::Label5, u"当前："},       Caption{ControlId::curFileLbl, u"就绪"},
};

// Where the layout puts a control, in twips from the client area's corner (containers added).
struct Place {
  ControlId id;
  int left, top, width, height;  // height 0: the control's own (combo boxes, labels)
};

constexpr std::array kPlaces = {
    Place{ControlId::Frame1, 120, 120, 7575, 735},
    Place{ControlId::folderCmb, 240, 360, 5535, 0},
    Place{ControlId::BrosweCmd, 5880, 360, 735, 300},
    Place{ControlId::AllFolderChk, 6720, 360, 855, 300},
    Place{ControlId::fileCmb, 240, 1200, 7335, 0},
    Place{ControlId::SorvaneCmd, 7800, 240, 1455, 1455},
    Place{ControlId::sorvaneCmb, 240, 2040, 8895, 0},
    Place{ControlId::editorCmb, 240, 2880, 8055, 0},
    Place{ControlId::BrowseEditorCmd, 8400, 2880, 735, 300},
    Place{ControlId::Frame4, 120, 3480, 9135, 2295},
    Place{ControlId::resultLst, 240, 3720, 8895, 2040},
    Place{ControlId::Frame5, 120, 5880, 9135, 735},
    Place{ControlId::folderNumLbl, 840, 6120, 900, 0},
    Place{ControlId::curFileLbl, 840, 6360, 8340, 0},
};

RECT ClientRectOf(HWND window, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool HasStyle(HWND window, LONG_PTR style) {
  return (GetWindowLongPtrW(window, GWL_STYLE) & style) == style;
}

// The control that holds the focus, or the combo box whose edit field holds it.
HWND FocusedControl(HWND window) {
  HWND focus = GetFocus();
  while (focus != nullptr && GetParent(focus) != window)
    focus = GetParent(focus);
  return focus;
}

TEST_F(WindowTest, CaptionComesFromTheVersionAndEveryControlHasItsText) {
  EXPECT_EQ(WindowText(window->hwnd()), u"Sorvane ver 2.5.1");
  for (const Caption& caption : kCaptions)
    EXPECT_EQ(text(caption.id), caption.text) << IdOf(caption.id);
}

TEST_F(WindowTest, AfterLoadOnlyTheFolderBoxShowsAText) {
  EXPECT_EQ(text(ControlId::folderCmb), U16(programFolder().native()) + u"\\");
  EXPECT_EQ(text(ControlId::fileCmb), u"");
  EXPECT_EQ(text(ControlId::sorvaneCmb), u"");
  EXPECT_EQ(text(ControlId::editorCmb), u"");
  EXPECT_EQ(SendMessageW(control(ControlId::fileCmb), CB_GETCOUNT, 0, 0), 3)
      << "the first-run extension lists";
  EXPECT_EQ(SendMessageW(control(ControlId::AllFolderChk), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// sorvane.exe FOLDER, as Explorer's "open with" starts it.
TEST_F(WindowTest, StartArgumentSetsTheFolderBoxAndLeavesTheHistoriesUntilASearch) {
  const std::filesystem::path file = writeFile(L"start 这里\\a.txt", "needle");
  const std::u16string folder = U16(file.parent_path().native());
  const std::filesystem::path iniPath = programFolder() / L"sorvane.ini";
  const auto firstFolder = [&] {
    return sorvane::ReadIniValue(u"Directory", u"01", u"-", iniPath);
  };
  const std::u16string before = firstFolder();
  for (const std::filesystem::path& argument : {file.parent_path(), file}) {
    startArgument = argument;
    makeWindow(WindowServices{&folderBrowser, &fileChooser, &launcher, {}, {}});
    EXPECT_EQ(text(ControlId::folderCmb), folder);
    EXPECT_EQ(SendMessageW(control(ControlId::folderCmb), CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(firstFolder(), before);
  }
  setText(ControlId::fileCmb, u"txt");
  setText(ControlId::sorvaneCmb, u"needle");
  setText(ControlId::editorCmb, u"C:\\editor.exe");  // with a blank editor nothing is saved
  click(ControlId::SorvaneCmd);
  EXPECT_EQ(results(), std::vector<std::u16string>{U16(file.native())});
  EXPECT_EQ(firstFolder(), folder);
}

TEST_F(WindowTest, ControlsStandWhereTheTwipLayoutPutsThem) {
  const TwipScale& scale = window->scale();
  RECT client{};
  GetClientRect(window->hwnd(), &client);
  EXPECT_EQ(client.right, scale.Pixels(9360));
  EXPECT_EQ(client.bottom, scale.Pixels(6765));
  for (const Place& place : kPlaces) {
    const RECT rect = ClientRectOf(window->hwnd(), control(place.id));
    EXPECT_EQ(rect.left, scale.Pixels(place.left)) << IdOf(place.id);
    EXPECT_EQ(rect.top, scale.Pixels(place.top)) << IdOf(place.id);
    EXPECT_EQ(rect.right - rect.left, scale.Pixels(place.width)) << IdOf(place.id);
    if (place.height > 0) {
      EXPECT_EQ(rect.bottom - rect.top, scale.Pixels(place.height)) << IdOf(place.id);
    }
  }
  EXPECT_EQ(window->ResultListWidth(), scale.Pixels(8895));
}

// Every control where its twips fall at dpi and inside the client area, in a 9-point font of
// that DPI, and the window's fixed size around the design's client area.
void ExpectLayoutAt(frmMain& window, int dpi) {
  SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
  const TwipScale scale(dpi);
  ASSERT_EQ(window.scale().Dpi(), dpi);
  RECT client{};
  GetClientRect(window.hwnd(), &client);
  EXPECT_EQ(client.right, scale.Pixels(kClientTwips.cx));
  EXPECT_EQ(client.bottom, scale.Pixels(kClientTwips.cy));
  RECT outer{};
  GetWindowRect(window.hwnd(), &outer);
  EXPECT_EQ(outer.right - outer.left, window.fixedSize().cx);
  EXPECT_EQ(outer.bottom - outer.top, window.fixedSize().cy);
  for (const Place& place : kPlaces) {
    const RECT rect = ClientRectOf(window.hwnd(), window.control(place.id));
    EXPECT_EQ(rect.left, scale.Pixels(place.left)) << IdOf(place.id);
    EXPECT_EQ(rect.top, scale.Pixels(place.top)) << IdOf(place.id);
    EXPECT_EQ(rect.right - rect.left, scale.Pixels(place.width)) << IdOf(place.id);
    if (place.height > 0) {
      EXPECT_EQ(rect.bottom - rect.top, scale.Pixels(place.height)) << IdOf(place.id);
    }
  }
  for (int id = IdOf(ControlId::Frame1); id < IdOf(ControlId::Frame1) + kControlCount; ++id) {
    HWND shown = GetDlgItem(window.hwnd(), id);
    if (shown == nullptr)
      continue;
    const RECT rect = ClientRectOf(window.hwnd(), shown);
    EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
                rect.bottom <= client.bottom)
        << "control " << id << " leaves the window";
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(shown, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(9, dpi, 72)) << "control " << id;
  }
  EXPECT_EQ(window.ResultListWidth(), scale.Pixels(8895));
}

// The window starts at the system's DPI (96, or Wine's LogPixels, which test-windows.sh sets to
// 144 for a second run and names in SORVANE_EXPECT_DPI) and follows a move to a monitor of
// another DPI.
TEST_F(WindowTest, LayoutIsScaledToTheDpiItStartsAtAndToEachItMovesTo) {
  const char* expected = std::getenv("SORVANE_EXPECT_DPI");
  ExpectLayoutAt(*window, expected != nullptr ? std::atoi(expected) : 96);
  for (int dpi : {144, 96, 120}) {
    RECT suggested{};
    GetWindowRect(window->hwnd(), &suggested);
    SendMessageW(window->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    ExpectLayoutAt(*window, dpi);
  }
}

TEST_F(WindowTest, LabelsOfARowShareATopAndAreTallEnoughForTheirFont) {
  const RECT first = ClientRectOf(window->hwnd(), control(ControlId::Label1));
  for (ControlId id :
       {ControlId::folderNumLbl, ControlId::Label2, ControlId::fileNumLbl, ControlId::Label3,
        ControlId::findFileNumLbl, ControlId::Label4, ControlId::runTimeLbl}) {
    const RECT rect = ClientRectOf(window->hwnd(), control(id));
    EXPECT_EQ(rect.top, first.top) << IdOf(id);
    EXPECT_EQ(rect.bottom, first.bottom) << IdOf(id);
  }
  HWND label = control(ControlId::Label1);
  HDC dc = GetDC(label);
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(label, dc);
  EXPECT_GE(first.bottom - first.top, metrics.tmHeight);
}

TEST_F(WindowTest, WindowHasASizableBorderAMinimiseButtonAndNoMaximiseButton) {
  EXPECT_TRUE(HasStyle(window->hwnd(), WS_THICKFRAME | WS_MINIMIZEBOX | WS_CAPTION | WS_SYSMENU));
  EXPECT_FALSE(HasStyle(window->hwnd(), WS_MAXIMIZEBOX));
}

TEST_F(WindowTest, ControlsHaveTheirKinds) {
  for (ControlId box :
       {ControlId::folderCmb, ControlId::fileCmb, ControlId::sorvaneCmb, ControlId::editorCmb}) {
    EXPECT_EQ(GetWindowLongPtrW(control(box), GWL_STYLE) & 3, CBS_DROPDOWN) << IdOf(box);
    EXPECT_FALSE(HasStyle(control(box), CBS_SORT)) << IdOf(box);
  }
  HWND list = control(ControlId::resultLst);
  EXPECT_TRUE(HasStyle(list, LBS_NOTIFY));
  EXPECT_FALSE(HasStyle(list, LBS_SORT));
  EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
  EXPECT_EQ(GetWindowLongPtrW(control(ControlId::SorvaneCmd), GWL_STYLE) & BS_TYPEMASK,
            BS_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageW(window->hwnd(), DM_GETDEFID, 0, 0),
            MAKELRESULT(IdOf(ControlId::SorvaneCmd), DC_HASDEFID));
}

TEST_F(WindowTest, WindowIsCentredOnTheWorkArea) {
  RECT work{}, rect{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(window->hwnd(), &rect);
  EXPECT_LE(std::abs((rect.left + rect.right) - (work.left + work.right)), 1);
  EXPECT_LE(std::abs((rect.top + rect.bottom) - (work.top + work.bottom)), 1);
}

TEST_F(WindowTest, SearchTextBoxHasTheFocusAndTabFollowsTheLayoutOrder) {
  constexpr std::array kOrder = {
      ControlId::sorvaneCmb,      ControlId::fileCmb,    ControlId::folderCmb, ControlId::BrosweCmd,
      ControlId::AllFolderChk,    ControlId::SorvaneCmd, ControlId::resultLst, ControlId::editorCmb,
      ControlId::BrowseEditorCmd, ControlId::sorvaneCmb};
  for (ControlId expected : kOrder) {
    EXPECT_EQ(FocusedControl(window->hwnd()), control(expected)) << IdOf(expected);
    // Tab as the keyboard sends it, through the window's dialog handling.
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    IsDialogMessageW(window->hwnd(), &tab);
    handlePendingMessages();
  }
}

TEST_F(WindowTest, ResizedWindowSnapsBackToItsFixedSize) {
  const SIZE fixed = window->fixedSize();
  SetWindowPos(window->hwnd(), nullptr, 0, 0, fixed.cx + 80, fixed.cy - 40,
               SWP_NOMOVE | SWP_NOZORDER);
  RECT rect{};
  GetWindowRect(window->hwnd(), &rect);
  EXPECT_EQ(rect.right - rect.left, fixed.cx);
  EXPECT_EQ(rect.bottom - rect.top, fixed.cy);

  ShowWindow(window->hwnd(), SW_MINIMIZE);
  ShowWindow(window->hwnd(), SW_RESTORE);
  GetWindowRect(window->hwnd(), &rect);
  EXPECT_EQ(rect.right - rect.left, fixed.cx);
  EXPECT_EQ(rect.bottom - rect.top, fixed.cy);
}

TEST_F(WindowTest, WindowHasTheExecutablesSmallIcon) {
  EXPECT_NE(SendMessageW(window->hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
}

// A glyph for every character of every caption, so that none shows as a box.
TEST_F(WindowTest, CaptionsAreInAFontWithChineseGlyphs) {
  ASSERT_FALSE(ChineseUiFace().empty()) << "the system lists no Chinese face";
  for (const Caption& caption : kCaptions) {
    HWND shown = control(caption.id);
    HDC dc = GetDC(shown);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(shown, WM_GETFONT, 0, 0)));
    const std::u16string captionText = caption.text;
    std::vector<WORD> glyphs(captionText.size());
    GetGlyphIndicesW(dc, Wide(captionText), static_cast<int>(captionText.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    ReleaseDC(shown, dc);
    for (WORD glyph : glyphs)
      EXPECT_NE(glyph, 0xFFFF) << IdOf(caption.id);
  }
}

TEST_F(WindowTest, ResultListHasTheTooltipColours) {
  HDC dc = CreateCompatibleDC(nullptr);
  const LRESULT brush =
      SendMessageW(window->hwnd(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(control(ControlId::resultLst)));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_INFOTEXT));
  DeleteDC(dc);
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK)));
}

}  // namespace
