#pragma once
// The file open and save dialogs, with the record, flags and error codes the program's code uses.

#include "platform/win/WinDefs.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// CommDlgExtendedError's answers.
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// lpstrFilter holds pairs of zero-terminated texts, a label and its patterns ("*.csv", "*.a;*.b"), and
// ends with an empty text. nFilterIndex is the 1-based type, in and out. lpstrFile is a buffer of
// nMaxFile characters: a name or path to start with (or empty) going in, the chosen path coming out.
// lpstrDefExt is added to a name typed without an extension when the chosen type gives none.
struct OPENFILENAMEW {
    DWORD lStructSize = sizeof(OPENFILENAMEW);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    const WCHAR* lpstrFilter = nullptr;
    WCHAR* lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    WCHAR* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    WCHAR* lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    const WCHAR* lpstrInitialDir = nullptr;
    const WCHAR* lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    const WCHAR* lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    const WCHAR* lpTemplateName = nullptr;
};

// TRUE with the chosen path in lpstrFile; FALSE when the user cancelled (nothing is written then) or
// the record is not usable (CommDlgExtendedError says which).
BOOL GetOpenFileNameW(OPENFILENAMEW* request);
BOOL GetSaveFileNameW(OPENFILENAMEW* request);
DWORD CommDlgExtendedError();
