#pragma once
// The Logs page: clears the network log, replaces it with a log file or merges one into it, and saves
// or exports it. Its check boxes choose what the exports contain; they live in the controls only and
// are all ticked whenever the page is made. The page does no file work itself: it asks for a name with
// the file dialogs and calls the log's operations, and tells the user, in a message box, of a save or
// export that wrote nothing and of a load or merge that did not read the whole file.

#include "ui/controls/CColoredDlg.h"

class CFileDlg : public CColoredDlg {
public:
    explicit CFileDlg(CWnd* parent = nullptr);

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }
    const CMessageMap* GetMessageMap() const override;

    BOOL OnInitDialog() override;

private:
    void OnClear();
    void OnLoad();
    void OnMerge();
    void OnSaveExport();

    bool IsTicked(int id) const;
    void ReturnScannerToList();
};
