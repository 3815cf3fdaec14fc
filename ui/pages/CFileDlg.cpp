#include "ui/pages/CFileDlg.h"

#include "netlog/CMergeInput.h"
#include "netlog/CNetworkLog.h"
#include "netlog/ExportFormat.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/sys/CodePage.h"
#include "platform/win/controls/CommDlg.h"
#include "res/dialogs/ControlIds.h"
#include "res/dialogs/DialogResources.h"
#include "res/strings/StringSlots.h"
#include "settings/CLanguageStrings.h"
#include "ui/pages/CPageHost.h"

#include <cerrno>

namespace {
const CRuntimeClass kFileDlgClass("CFileDlg", CColoredDlg::ThisClass());

constexpr int kExportBoxes[] = {IDC_FULL_NAME, IDC_SHIFT_IDENTICAL, IDC_EXPORT_OPEN, IDC_EXPORT_WEP, IDC_EXPORT_WPA};

// Pairs of a label and its pattern, ended by an empty label; the 1-based index of a pair is the file
// type that the save passes on to the log.
constexpr WCHAR kLogFilter[] = u"Quendal Log (*.qdl)\0*.qdl\0";
// Merge also takes the files of other mappers, told apart by their contents.
constexpr WCHAR kMergeFilter[] = u"Quendal Log (*.qdl)\0*.qdl\0"
                                 u"WiGLE or airodump-ng CSV (*.csv)\0*.csv\0";
constexpr WCHAR kSaveFilter[] = u"Quendal Log (*.qdl)\0*.qdl\0"
                                u"Google Earth (*.kml)\0*.kml\0"
                                u"OziExplorer (*.wpt)\0*.wpt\0"
                                u"Garmin/Magellan/Navigon\0*.csv\0"
                                u"Kismet CSV\0*.csv\0"
                                u"TomTom 6 (*.ov2)\0*.ov2\0";
constexpr DWORD kMaxPath = 260;

int WriteFailureSlot(int systemError)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
        return SLOT_NO_WRITE_PERMISSION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SLOT_DISK_FULL;
    case ENOENT:
    case ENOTDIR:
        return SLOT_NO_FOLDER;
    default:
        return SLOT_CANNOT_WRITE;
    }
}

int ReadFailureSlot(const LogReadReport& report)
{
    switch (report.status) {
    case LogReadStatus::NotLogPath:
    case LogReadStatus::NotLog:
        return SLOT_NOT_LOG;
    case LogReadStatus::Truncated:
        return SLOT_TRUNCATED;
    default:
        break;
    }
    switch (report.systemError) {
    case ENOENT:
    case ENOTDIR:
        return SLOT_NO_FILE;
    case EACCES:
    case EPERM:
        return SLOT_NO_READ_PERMISSION;
    default:
        return SLOT_CANNOT_READ;
    }
}

// The platform's application message box: the file's path, and below it the reason in the active
// language; for a reason no message names, the system's own words follow it.
void TellFailure(WStringView path, int slot, const std::string& systemReason = {})
{
    WString text = WString(path) + u"\n" + theStrings.GetText(slot);
    if ((slot == SLOT_CANNOT_WRITE || slot == SLOT_CANNOT_READ) && !systemReason.empty())
        text += u" (" + Utf8ToWide(systemReason) + u")";
    AfxMessageBox(text, MB_ICONWARNING | MB_OK);
}

// A load or merge that read less than the whole file says so; the records it read stay in the log.
void TellReadResult(WStringView path, const LogReadReport& report)
{
    if (report.status != LogReadStatus::Read)
        TellFailure(path, ReadFailureSlot(report),
                    report.systemError != 0 ? SystemReasonText(report.systemError) : std::string());
}

// Shows the open or save dialog for the filter; true with the chosen path and the 1-based type.
bool AskForFile(bool save, const WCHAR* filter, WString* path, int* type)
{
    WCHAR file[kMaxPath] = {};
    OPENFILENAMEW request;
    request.hwndOwner = nullptr;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = kMaxPath;
    request.lpstrDefExt = u"*.*";
    request.Flags = save ? OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY
                         : OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    if (!chosen)
        return false;
    *path = WStrFromBuffer(file, kMaxPath);
    *type = static_cast<int>(request.nFilterIndex);
    return true;
}

// The file the user chose in the open dialog; false when the dialog was cancelled.
bool ChooseFile(const WCHAR* filter, WString* path)
{
    int type = 0;
    return AskForFile(false, filter, path, &type);
}
} // namespace

CFileDlg::CFileDlg(CWnd* parent) : CColoredDlg(IDD_LOGS, parent)
{
}

const CRuntimeClass* CFileDlg::ThisClass()
{
    return &kFileDlgClass;
}

const CMessageMap* CFileDlg::GetMessageMap() const
{
    static const CMessageMap map(CColoredDlg::GetMessageMap(),
                                 {
                                     msg::Command(IDC_CLEAR, &CFileDlg::OnClear),
                                     msg::Command(IDC_LOAD, &CFileDlg::OnLoad),
                                     msg::Command(IDC_MERGE, &CFileDlg::OnMerge),
                                     msg::Command(IDC_SAVE_EXPORT, &CFileDlg::OnSaveExport),
                                 });
    return &map;
}

BOOL CFileDlg::OnInitDialog()
{
    CColoredDlg::OnInitDialog();
    for (int id : kExportBoxes)
        CheckDlgButton(id, BST_CHECKED);
    return TRUE;
}

void CFileDlg::OnClear()
{
    theNetworkLog.Clear();
    ReturnScannerToList();
}

void CFileDlg::OnLoad()
{
    WString path;
    if (!ChooseFile(kLogFilter, &path))
        return;
    theNetworkLog.Clear();
    ReturnScannerToList();
    TellReadResult(path, theNetworkLog.LoadFile(path));
}

void CFileDlg::OnMerge()
{
    WString path;
    if (!ChooseFile(kMergeFilter, &path))
        return;
    const MergeInputReport report = CMergeInput::Merge(theNetworkLog, path);
    if (report.kind == MergeInputKind::Log)
        TellReadResult(path, report.log);
    else if (std::string reason; CMergeInput::Refused(report, &reason))
        TellFailure(path, report.kind == MergeInputKind::Unknown ? SLOT_NOT_LOG : SLOT_CANNOT_READ);
}

void CFileDlg::OnSaveExport()
{
    WString path;
    int type = 0;
    if (!AskForFile(true, kSaveFilter, &path, &type))
        return;
    if (!SaveDialogFormat(path, type)) {
        TellFailure(path, SLOT_UNKNOWN_TYPE);
        return;
    }
    if (theNetworkLog.RecordCount() == 0) {
        TellFailure(path, SLOT_EMPTY_LOG);
        return;
    }
    WriteFailure failure;
    if (!theNetworkLog.SaveOrExport(path, type, IsTicked(IDC_FULL_NAME), IsTicked(IDC_SHIFT_IDENTICAL),
                                    IsTicked(IDC_EXPORT_OPEN), IsTicked(IDC_EXPORT_WEP), IsTicked(IDC_EXPORT_WPA),
                                    &failure))
        TellFailure(path, WriteFailureSlot(failure.error), failure.reason);
}

bool CFileDlg::IsTicked(int id) const
{
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

void CFileDlg::ReturnScannerToList()
{
    if (auto* host = dynamic_cast<CPageHost*>(GetParent()))
        host->ReturnScannerToList();
}
