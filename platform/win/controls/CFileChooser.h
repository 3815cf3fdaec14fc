#pragma once

#include "platform/win/controls/CModalWindow.h"
#include "platform/win/controls/CommDlg.h"

#include <filesystem>
#include <vector>

// The file open and save dialogs, laid out for a small touch screen: the whole work area, the folder
// at the top, a list of its subfolders and of the files of the chosen type (".." leads up), the type
// list, the name field, and the OK and Cancel buttons. A tap selects an entry and a chosen file's name
// goes to the name field; a double tap, Return or OK opens a folder or takes the file. The name field
// has the focus first, so a name can be typed at once; Tab goes round the controls. A name may be a
// path, relative to the folder shown or absolute.
//
// A dialog starts in the request's initial folder, else in the folder of the name it is given, else
// in the folder of the last file chosen in this run, else in the current directory.
//
// Before taking a name the dialog checks what the flags ask: that the file exists, that its folder
// exists, and whether an existing file may be replaced. A save adds the chosen type's extension to a
// name typed without one. Hidden entries (names starting with '.') are not listed.
class CFileChooser : public CModalWindow {
public:
    explicit CFileChooser(HWND hwnd) : CModalWindow(hwnd) {}

    static BOOL Run(OPENFILENAMEW* request, bool save);
    // The program's display name followed by "FileChooser".
    static WString ClassName();

    // Wildcard match of a file name against one pattern ('*' and '?'), regardless of case.
    static bool MatchesPattern(WStringView name, WStringView pattern);
    // Starts the next dialog as the first of the run would (in the current directory).
    static void ForgetChosenFolder();

protected:
    void OnCommand(int id, UINT code) override;
    void OnDefault() override;
    void OnCancel() override;
    // The name field first, so that a name can be typed at once.
    void SetInitialFocus() override;

private:
    struct FileType {
        WString label;
        std::vector<WString> patterns;
    };
    struct Entry {
        WString name;
        bool folder = false;
    };

    void Build(OPENFILENAMEW* request, bool save);
    void ReadTypes(const WCHAR* filter);
    void ChooseStartFolder();
    void ShowFolder(const std::filesystem::path& folder);
    bool MatchesType(WStringView name) const;
    void OnListSelection();
    void OpenSelectedEntry();
    WString NameInField() const;
    void Accept();
    std::filesystem::path PathOfName(const WString& name) const;
    WString WithExtension(const WString& name) const;
    bool ConfirmPath(const std::filesystem::path& path);
    void Tell(const WString& text, UINT type);
    int Ask(const WString& text);
    void Finish(const WString& path);

    HWND Item(int id) const { return GetDlgItem(Handle(), id); }

    OPENFILENAMEW* m_request = nullptr;
    bool m_save = false;
    std::vector<FileType> m_types;
    std::vector<Entry> m_entries;
    std::filesystem::path m_folder;
};
