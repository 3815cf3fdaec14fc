#include "ui/pages/CFileDlg.h"

#include "netlog/CMergeInput.h"
#include "netlog/CNetworkLog.h"
#include "netlog/ExportFormat.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/sys/CodePage.h"
#include "platform/win/controls/CommDlg.h"
#include "res/dialogs/DialogResources.h"
#include "settings/CLanguageStrings.h"
#include "ui/pages/CPageHost.h"

#include <cerrno>

namespace {
const CRuntimeClass kFileDlgClass("CFileDlg", CColoredDlg::ThisClass());

constexpr int kClearButton = 1026;
constexpr int kLoadButton = 1028;
constexpr int kMergeButton = 1029;
constexpr int kSaveExportButton = 1030;
constexpr int kFullName = 1027;
constexpr int kShiftIdentical = 1031;
constexpr int kExportOpen = 1032;
constexpr int kExportWep = 1033;
constexpr int kExportWpa = 1034;
constexpr int kExportBoxes[] = {kFullName, kShiftIdentical, kExportOpen, kExportWep, kExportWpa};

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

// The messages of a save or a read that failed, in the active language.
constexpr int kSlotEmptyLog = 101;
constexpr int kSlotUnknownType = 102;
constexpr int kSlotNoWritePermission = 103;
constexpr int kSlotDiskFull = 104;
constexpr int kSlotNoFolder = 105;
constexpr int kSlotCannotWrite = 106;
constexpr int kSlotNoFile = 107;
constexpr int kSlotNoReadPermission = 108;
constexpr int kSlotNotLog = 109;
constexpr int kSlotCannotRead = 110;
constexpr int kSlotTruncated = 111;

int WriteFailureSlot(int systemError)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
        return kSlotNoWritePermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kSlotDiskFull;
    case ENOENT:
    case ENOTDIR:
        return kSlotNoFolder;
    default:
        return kSlotCannotWrite;
    }
}

int ReadFailureSlot(const LogReadReport& report)
{
    switch (report.status) {
    case LogReadStatus::NotLogPath:
    case LogReadStatus::NotLog:
        return kSlotNotLog;
    case LogReadStatus::Truncated:
        return kSlotTruncated;
    default:
        break;
    }
    switch (report.systemError) {
    case ENOENT:
    case ENOTDIR:
        return kSlotNoFile;
    case EACCES:
    case EPERM:
        return kSlotNoReadPermission;
    default:
        return kSlotCannotRead;
    }
}

// The platform's application message box: the file's path, and below it the reason in the active
// language; for a reason no message names, the system's own words follow it.
void TellFailure(WStringView path, int slot, const std::string& systemReason = {})
{
    WString text = WString(path) + u"\n" + theStrings.GetText(slot);
    if ((slot == kSlotCannotWrite || slot == kSlotCannotRead) && !systemReason.empty())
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
                                     msg::Command(kClearButton, &CFileDlg::OnClear),
                                     msg::Command(kLoadButton, &CFileDlg::OnLoad),
                                     msg::Command(kMergeButton, &CFileDlg::OnMerge),
                                     msg::Command(kSaveExportButton, &CFileDlg::OnSaveExport),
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
        TellFailure(path, report.kind == MergeInputKind::Unknown ? kSlotNotLog : kSlotCannotRead);
}

void CFileDlg::OnSaveExport()
{
    WString path;
    int type = 0;
    if (!AskForFile(true, kSaveFilter, &path, &type))
        return;
    if (!SaveDialogFormat(path, type)) {
        TellFailure(path, kSlotUnknownType);
        return;
    }
    if (theNetworkLog.RecordCount() == 0) {
        TellFailure(path, kSlotEmptyLog);
        return;
    }
    WriteFailure failure;
    if (!theNetworkLog.SaveOrExport(path, type, IsTicked(kFullName), IsTicked(kShiftIdentical), IsTicked(kExportOpen),
                                    IsTicked(kExportWep), IsTicked(kExportWpa), &failure))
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
