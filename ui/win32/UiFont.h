#pragma once

#include <windows.h>

#include <string>

// The first of the usual Chinese UI faces that the system has (Microsoft YaHei UI, Microsoft
// YaHei, SimSun), or else the first face it lists for the GB2312 character set, so that the
// Chinese captions never show as boxes. Empty when the system has no Chinese face at all.
std::wstring ChineseUiFace();

// The window's font: 9 points of ChineseUiFace at dotsPerInch. The caller deletes it.
HFONT CreateUiFont(int dotsPerInch);
