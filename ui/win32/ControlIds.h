#pragma once

// The controls of frmMain by their names; each is the control's identifier, so that
// GetDlgItem finds it and its notifications name it.
enum class ControlId : int {
  Frame1 = 100,
  folderCmb,
  BrosweCmd,
  AllFolderChk,
  Frame2,
  fileCmb,
  SorvaneCmd,
  Frame3,
  sorvaneCmb,
  Frame6,
  editorCmb,
  BrowseEditorCmd,
  Frame4,
  resultLst,
  Frame5,
  Label1,
  folderNumLbl,
  Label2,
  fileNumLbl,
  Label3,
  findFileNumLbl,
  Label4,
  runTimeLbl,
  Label5,
  curFileLbl,
};

inline constexpr int IdOf(ControlId id) {
  return static_cast<int>(id);
}

// The identifiers run without gaps from the first control to the last.
inline constexpr int kControlCount = IdOf(ControlId::curFileLbl) - IdOf(ControlId::Frame1) + 1;
