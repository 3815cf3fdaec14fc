/*
 * Runs the open and save dialogs as one modal window: Run checks the request, Build fills the
 * controls from it, and RunModal waits for the user. The name field is what Accept works from, and
 * a file chosen in the list has its name copied there first. Accept makes a path of the name,
 * ConfirmPath applies the request's flags, and Finish alone writes to the caller's structure, so a
 * cancelled dialog leaves it unchanged. m_entries and m_types match the rows of their two lists
 * one for one, so a row's index is also the vector's index.
 */
#include "platform/win/controls/CFileChooser.h"

#include "platform/base/AsciiCase.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramIdentity.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/controls/CItemList.h"
#include "platform/win/controls/Controls.h"
#include "platform/win/controls/MessageBox.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// These start well above IDOK and IDCANCEL, which OnCommand tells apart in the same switch.
constexpr int kFolderLabel = 100;
constexpr int kEntryList = 101;
constexpr int kTypeLabel = 102;
constexpr int kTypeList = 103;
constexpr int kNameLabel = 104;
constexpr int kNameField = 105;

constexpr LONG kMargin = 4;
constexpr LONG kLabelWidth = 40;
constexpr LONG kButtonWidth = 64;
constexpr LONG kButtonHeight = 26;
constexpr int kTypeListItems = 6;
// The filter is the program's own text; a missing final empty text ends the reading here.
constexpr size_t kMaxFilterLength = 8192;

// Run clears this at its start and sets it just for a failed setup, so FALSE with a zero here
// means that the user cancelled.
DWORD g_lastError = 0;

WString ToWide(const fs::path& path)
{
    return FileNameToWide(path.native());
}

fs::path FromWide(WStringView text)
{
    return fs::path(WideToFileName(text));
}

WString Trimmed(WString text)
{
    auto blank = [](WCHAR c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

// The folder of the last file chosen in this run, where the next dialog starts.
fs::path& LastChosenFolder()
{
    static fs::path folder;
    return folder;
}
} // namespace

BOOL GetOpenFileNameW(OPENFILENAMEW* request)
{
    return CFileChooser::Run(request, false);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* request)
{
    return CFileChooser::Run(request, true);
}

DWORD CommDlgExtendedError()
{
    return g_lastError;
}

void CFileChooser::ForgetChosenFolder()
{
    LastChosenFolder().clear();
}

// A star first stands for nothing; on a later mismatch the scan goes back to the latest star and
// lets it take one more character. With "a.b.kml" and "*.kml", the dot in "a." matches, "b" fails
// against "k", the star grows to "a.b", and the rest fits.
bool CFileChooser::MatchesPattern(WStringView name, WStringView pattern)
{
    size_t n = 0;
    size_t p = 0;
    size_t starAt = WStringView::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != WStringView::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    // "*.*" also takes names without a dot, as users of these dialogs expect.
    return p == pattern.size() || pattern.substr(p) == u".*";
}

WString CFileChooser::ClassName()
{
    return Utf8ToWide(CurrentProgramIdentity().displayName) + u"FileChooser";
}

BOOL CFileChooser::Run(OPENFILENAMEW* request, bool save)
{
    g_lastError = 0;
    if (!request || !request->lpstrFile || request->nMaxFile == 0) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    HWND hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, ClassName().c_str(), u"", WS_POPUP, 0, 0, 0, 0, request->hwndOwner,
                                nullptr, nullptr, nullptr);
    auto* chooser = dynamic_cast<CFileChooser*>(FromHandle(hwnd));
    if (!chooser) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    chooser->Build(request, save);
    int result = chooser->RunModal(request->hwndOwner);
    // The result is taken before the window goes, and chooser is not used afterwards.
    DestroyWindow(hwnd);
    return result == IDOK ? TRUE : FALSE;
}

// The order matters. ReadTypes comes before the type list is filled, and a type is selected before
// ChooseStartFolder, because listing a folder asks that control which files to show. The request
// is kept by pointer and must outlive the dialog, which holds because Run returns after the modal
// loop.
void CFileChooser::Build(OPENFILENAMEW* request, bool save)
{
    m_request = request;
    m_save = save;
    ReadTypes(request->lpstrFilter);
    SetWindowTextW(Handle(), request->lpstrTitle ? request->lpstrTitle : (save ? u"Save As" : u"Open"));
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(Handle(), HWND_TOP, work.left, work.top, work.Width(), work.Height(), 0);

    LONG width = work.Width();
    LONG line = FontHeight() + 6;
    LONG top = TitleHeight() + kMargin;
    // The rows are placed from the bottom up and the entry list takes what is left. With a height
    // of 320 and a line of 20, the buttons start at 290, the name at 266 and the type at 242.
    LONG buttons = work.Height() - kMargin - kButtonHeight;
    LONG nameRow = buttons - kMargin - line;
    LONG typeRow = nameRow - kMargin - line;
    LONG fieldLeft = kMargin + kLabelWidth;
    AddChild(WC_STATICW, u"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, RECT{kMargin, top, width - kMargin, top + line - 4},
             kFolderLabel);
    // LBS_SORT must stay out of this style: the rows have to keep the order of m_entries.
    AddChild(WC_LISTBOXW, u"", WS_BORDER | WS_TABSTOP | LBS_NOTIFY,
             RECT{kMargin, top + line, width - kMargin, typeRow - kMargin}, kEntryList);
    AddChild(WC_STATICW, u"Type:", SS_LEFTNOWORDWRAP, RECT{kMargin, typeRow + 3, fieldLeft, typeRow + line},
             kTypeLabel);
    // A combo box's height includes its dropped list, hence one line for the field and six for the
    // items.
    HWND types = AddChild(WC_COMBOBOXW, u"", WS_TABSTOP | CBS_DROPDOWNLIST,
                          RECT{fieldLeft, typeRow, width - kMargin, typeRow + line * (kTypeListItems + 1)}, kTypeList);
    AddChild(WC_STATICW, u"Name:", SS_LEFTNOWORDWRAP, RECT{kMargin, nameRow + 3, fieldLeft, nameRow + line},
             kNameLabel);
    HWND name = AddChild(WC_EDITW, u"", WS_BORDER | WS_TABSTOP,
                         RECT{fieldLeft, nameRow, width - kMargin, nameRow + line}, kNameField);
    // With a width of 240 this is 104, so the first button ends at 168 and Cancel starts at 172,
    // one margin on.
    LONG okLeft = width - 2 * (kButtonWidth + kMargin);
    AddChild(WC_BUTTONW, save ? u"Save" : u"Open", WS_TABSTOP | BS_DEFPUSHBUTTON,
             RECT{okLeft, buttons, okLeft + kButtonWidth, buttons + kButtonHeight}, IDOK);
    AddChild(WC_BUTTONW, u"Cancel", WS_TABSTOP | BS_PUSHBUTTON,
             RECT{width - kMargin - kButtonWidth, buttons, width - kMargin, buttons + kButtonHeight}, IDCANCEL);

    for (const FileType& type : m_types)
        SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.label.c_str()));
    DWORD index = request->nFilterIndex;
    // nFilterIndex counts from 1. With three types, 3 selects the last one, while 0 or 4 falls
    // back to the first.
    int selected = index >= 1 && index <= m_types.size() ? static_cast<int>(index - 1) : 0;
    SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);

    fs::path start = FromWide(WStrFromBuffer(request->lpstrFile, request->nMaxFile));
    WString startName = ToWide(start.filename());
    // A start name such as "*.txt" is a pattern, not a file, so the field stays empty.
    if (startName.find_first_of(u"*?") == WString::npos)
        SetWindowTextW(name, startName.c_str());
    ChooseStartFolder();
    SendMessageW(name, EM_SETSEL, 0, -1);
}

void CFileChooser::SetInitialFocus()
{
    SetFocus(Item(kNameField));
}

// The filter is a run of zero-ended texts, label and patterns in turn, closed by an empty label. A
// label "Maps" followed by "*.kml;*.kmz" gives one type with two patterns: 5 characters are used
// for the label and 12 for the patterns, counting the zeros.
void CFileChooser::ReadTypes(const WCHAR* filter)
{
    size_t used = 0;
    while (filter && used < kMaxFilterLength) {
        WString label = WStrFromBuffer(filter + used, kMaxFilterLength - used);
        if (label.empty())
            break;
        used += label.size() + 1;
        WString patterns = WStrFromBuffer(filter + used, kMaxFilterLength - used);
        used += patterns.size() + 1;
        FileType type{label, {}};
        for (size_t start = 0; start <= patterns.size();) {
            // The last pattern has no semicolon after it, so the end of the text closes it, and
            // the next start lies past the end and stops the loop. In "*.a; *.b" the pieces are
            // "*.a" and, once trimmed, "*.b".
            size_t end = std::min(patterns.find(u';', start), patterns.size());
            WString pattern = Trimmed(patterns.substr(start, end - start));
            if (!pattern.empty())
                type.patterns.push_back(pattern);
            start = end + 1;
        }
        m_types.push_back(std::move(type));
    }
    // With at least one type present, the first row that Build falls back to exists.
    if (m_types.empty())
        m_types.push_back(FileType{u"All files", {u"*"}});
}

void CFileChooser::ChooseStartFolder()
{
    std::error_code error;
    fs::path candidates[] = {
        m_request->lpstrInitialDir ? FromWide(m_request->lpstrInitialDir) : fs::path(),
        FromWide(WStrFromBuffer(m_request->lpstrFile, m_request->nMaxFile)).parent_path(),
        LastChosenFolder(),
        fs::current_path(error),
    };
    for (const fs::path& folder : candidates) {
        // A candidate that is empty, missing or not a folder passes the turn to the next; the
        // error code form returns false instead of throwing.
        if (!folder.empty() && fs::is_directory(folder, error)) {
            ShowFolder(fs::absolute(folder, error));
            return;
        }
    }
    ShowFolder(fs::path("/"));
}

bool CFileChooser::MatchesType(WStringView name) const
{
    int index = static_cast<int>(SendMessageW(Item(kTypeList), CB_GETCURSEL, 0, 0));
    // With no type selected, all names match. A type whose pattern list came out empty matches
    // none.
    if (index < 0 || index >= static_cast<int>(m_types.size()))
        return true;
    const std::vector<WString>& patterns = m_types[index].patterns;
    return std::any_of(patterns.begin(), patterns.end(), [&](const WString& p) { return MatchesPattern(name, p); });
}

void CFileChooser::ShowFolder(const fs::path& folder)
{
    // The argument may be m_folder itself, when the type changes, so it is not read again after
    // this assignment.
    m_folder = folder.lexically_normal();
    // "/maps/" has an empty last part, and its parent is "/maps", not "/". Dropping the slash here
    // lets ".." really go up a level. The root also has no last part but must stay as it is.
    if (m_folder.has_filename() == false && m_folder != m_folder.root_path())
        m_folder = m_folder.parent_path();
    std::vector<Entry> folders;
    std::vector<Entry> files;
    std::error_code error;
    // A folder that cannot be read gives an empty list, and an error on the way keeps the entries
    // found so far.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        WString name = ToWide(it->path().filename());
        if (name.empty() || name[0] == u'.')
            continue;
        // Kept apart from the loop's error: an entry whose kind cannot be told is treated as a
        // file and the listing goes on.
        std::error_code kindError;
        if (it->is_directory(kindError))
            folders.push_back(Entry{name, true});
        else if (MatchesType(name))
            files.push_back(Entry{name, false});
    }
    auto byName = [](const Entry& a, const Entry& b) { return CompareIgnoringCase(a.name, b.name) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    m_entries.clear();
    if (m_folder != m_folder.root_path())
        m_entries.push_back(Entry{u"..", true});
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());

    HWND list = Item(kEntryList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const Entry& entry : m_entries) {
        // The slash is for show; m_entries keeps the bare name, from which paths are built.
        WString shown = entry.folder ? entry.name + u"/" : entry.name;
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SetWindowTextW(Item(kFolderLabel), ToWide(m_folder).c_str());
}

void CFileChooser::OnCommand(int id, UINT code)
{
    switch (id) {
    case IDOK:
        if (code == BN_CLICKED)
            OnDefault();
        break;
    case IDCANCEL:
        if (code == BN_CLICKED)
            OnCancel();
        break;
    case kEntryList:
        if (code == LBN_SELCHANGE)
            OnListSelection();
        else if (code == LBN_DBLCLK)
            OpenSelectedEntry();
        break;
    case kTypeList:
        if (code == CBN_SELCHANGE)
            ShowFolder(m_folder);
        break;
    default:
        break;
    }
}

void CFileChooser::OnListSelection()
{
    int index = static_cast<int>(SendMessageW(Item(kEntryList), LB_GETCURSEL, 0, 0));
    // Selecting a folder leaves the field alone, so a name already typed survives.
    if (index >= 0 && index < static_cast<int>(m_entries.size()) && !m_entries[index].folder)
        SetWindowTextW(Item(kNameField), m_entries[index].name.c_str());
}

void CFileChooser::OpenSelectedEntry()
{
    int index = static_cast<int>(SendMessageW(Item(kEntryList), LB_GETCURSEL, 0, 0));
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    const Entry& entry = m_entries[index];
    if (entry.folder) {
        // The new path is complete before the call, which matters because ShowFolder clears
        // m_entries and entry then refers to nothing.
        ShowFolder(entry.name == u".." ? m_folder.parent_path() : m_folder / FromWide(entry.name));
        return;
    }
    SetWindowTextW(Item(kNameField), entry.name.c_str());
    Accept();
}

void CFileChooser::OnDefault()
{
    int index = static_cast<int>(SendMessageW(Item(kEntryList), LB_GETCURSEL, 0, 0));
    bool folderChosen = index >= 0 && index < static_cast<int>(m_entries.size()) && m_entries[index].folder;
    // A selected folder counts only while the list has the focus. Otherwise the name field
    // decides, even if a folder row is still marked.
    if (GetFocus() == Item(kEntryList) && folderChosen) {
        OpenSelectedEntry();
        return;
    }
    Accept();
}

void CFileChooser::OnCancel()
{
    EndModal(IDCANCEL);
}

fs::path CFileChooser::PathOfName(const WString& name) const
{
    fs::path typed = FromWide(name);
    // With "/maps" shown, "../a.kml" becomes "/a.kml".
    return (typed.is_absolute() ? typed : m_folder / typed).lexically_normal();
}

// For a save, "track" with the type "*.kml;*.kmz" becomes "track.kml", from the first usable
// pattern. If the type offers none, as with "*", lpstrDefExt is used with or without its dot. A
// name like "track.v2" already has an extension and stays.
WString CFileChooser::WithExtension(const WString& name) const
{
    if (!m_save || FromWide(name).has_extension())
        return name;
    int index = static_cast<int>(SendMessageW(Item(kTypeList), CB_GETCURSEL, 0, 0));
    if (index >= 0 && index < static_cast<int>(m_types.size())) {
        for (const WString& pattern : m_types[index].patterns) {
            // "*.kml" gives ".kml"; a pattern with more wildcards gives nothing.
            if (pattern.size() > 2 && pattern.compare(0, 2, u"*.") == 0 &&
                pattern.find_first_of(u"*?", 2) == WString::npos)
                return name + pattern.substr(1);
        }
    }
    const WCHAR* defaultExtension = m_request->lpstrDefExt;
    if (defaultExtension && *defaultExtension) {
        WString extension = defaultExtension;
        if (extension.find_first_of(u"*?") == WString::npos)
            return name + (extension[0] == u'.' ? extension : u"." + extension);
    }
    return name;
}

// Blanks around the name are taken for slips of the pen, unless a file or folder has that very name:
// on Linux " lead.qdl" is a name of its own.
WString CFileChooser::NameInField() const
{
    WString written = GetWindowTextString(Item(kNameField));
    WString trimmed = Trimmed(written);
    std::error_code error;
    if (!trimmed.empty() && written != trimmed && fs::exists(PathOfName(written), error))
        return written;
    return trimmed;
}

void CFileChooser::Accept()
{
    WString name = NameInField();
    if (name.empty()) {
        OpenSelectedEntry();
        return;
    }
    std::error_code error;
    fs::path typed = PathOfName(name);
    // Tested before an extension is added, so typing "maps" in a save dialog enters that folder
    // instead of saving "maps.kml".
    if (fs::is_directory(typed, error)) {
        ShowFolder(typed);
        SetWindowTextW(Item(kNameField), u"");
        return;
    }
    fs::path path = PathOfName(WithExtension(name));
    if (!ConfirmPath(path))
        return;
    Finish(ToWide(path));
}

bool CFileChooser::ConfirmPath(const fs::path& path)
{
    std::error_code error;
    bool exists = fs::exists(path, error);
    DWORD flags = m_request->Flags;
    WString shown = ToWide(path.filename());
    // The one extra place is for the closing zero: a path of 12 characters needs a buffer of 13.
    if (ToWide(path).size() + 1 > m_request->nMaxFile) {
        Tell(u"The path is too long for the program.", MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!m_save && (flags & OFN_FILEMUSTEXIST) && !exists) {
        Tell(shown + u"\nThe file does not exist.", MB_OK | MB_ICONWARNING);
        return false;
    }
    // In a save, OFN_FILEMUSTEXIST asks for no more than the folder, since the file may be new.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !fs::is_directory(path.parent_path(), error)) {
        Tell(ToWide(path.parent_path()) + u"\nThe folder does not exist.", MB_OK | MB_ICONWARNING);
        return false;
    }
    // Accept has already opened a folder typed by name; this catches one met after the extension
    // was added. The dialog stays open.
    if (m_save && exists && fs::is_directory(path, error))
        return false;
    if (m_save && exists && (flags & OFN_OVERWRITEPROMPT))
        return Ask(shown + u" already exists.\nDo you want to replace it?") == IDYES;
    return true;
}

void CFileChooser::Tell(const WString& text, UINT type)
{
    WString title = GetWindowTextString(Handle());
    MessageBoxW(Handle(), text.c_str(), title.c_str(), type);
}

int CFileChooser::Ask(const WString& text)
{
    WString title = GetWindowTextString(Handle());
    return MessageBoxW(Handle(), text.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING);
}

void CFileChooser::Finish(const WString& path)
{
    WStrCopy(m_request->lpstrFile, m_request->nMaxFile, path);
    size_t slash = path.rfind(u'/');
    size_t nameStart = slash == WString::npos ? 0 : slash + 1;
    // For "/maps/a.kml" the name starts at 6 and the extension at 8. A dot in a folder's name lies
    // before the name, and a dot that begins the name does not count, so both give 0 for the
    // extension.
    size_t dot = path.rfind(u'.');
    m_request->nFileOffset = static_cast<WORD>(nameStart);
    m_request->nFileExtension = static_cast<WORD>(dot != WString::npos && dot > nameStart ? dot + 1 : 0);
    if (m_request->lpstrFileTitle && m_request->nMaxFileTitle > 0)
        WStrCopy(m_request->lpstrFileTitle, m_request->nMaxFileTitle, WStringView(path).substr(nameStart));
    int index = static_cast<int>(SendMessageW(Item(kTypeList), CB_GETCURSEL, 0, 0));
    // Counted from 1 again, so the same request can be passed back and select this type.
    m_request->nFilterIndex = static_cast<DWORD>(index >= 0 ? index + 1 : 0);
    LastChosenFolder() = FromWide(path).parent_path();
    // Ends the dialog last, when the request is completely filled in.
    EndModal(IDOK);
}
