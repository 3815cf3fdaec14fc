#include "netlog/CAutosave.h"

#include "netlog/CNetworkLog.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramPath.h"

#include <cerrno>
#include <cstdio>

uint32_t lastAutosaveTick = 0;

namespace {

// The autosave folder: the program file's path up to its last separator, or the root when it has none.
// A path cut to fit the buffer would name another folder, so it gives no folder at all.
bool AutosaveFolder(WString* folder)
{
    WCHAR path[4096];
    DWORD length = GetModuleFileNameW(nullptr, path, std::size(path));
    if (length == 0 || length >= std::size(path))
        return false;
    WStringView text(path, length);
    size_t cut = text.rfind(u'/');
    *folder = cut == WStringView::npos ? WString() : WString(text.substr(0, cut));
    return true;
}

// A failed autosave is the one loss the user would not notice otherwise: it gets one line on stderr. An
// empty log has nothing to save, and writes no file.
bool Autosave(const CNetworkLog& log, WStringView fileName)
{
    if (log.RecordCount() == 0)
        return false;
    WString folder;
    WriteFailure failure{0, "the program's folder cannot be found"};
    const bool saved = AutosaveFolder(&folder) &&
                       log.SaveOrExport(folder + u"/" + WString(fileName), 1, true, false, true, true, true, &failure);
    if (!saved)
        std::fprintf(stderr, "%s: the autosave %s cannot be written: %s\n", program_invocation_short_name,
                     WideToFileName(folder + u"/" + WString(fileName)).c_str(), failure.reason.c_str());
    return saved;
}

} // namespace

bool CAutosave::SaveTimed(const CNetworkLog& log)
{
    return Autosave(log, u"autosave-timed.qdl");
}

bool CAutosave::SaveOnExit(const CNetworkLog& log)
{
    return Autosave(log, u"autosave-onexit.qdl");
}

void CAutosave::SaveTimedIfDue(const CNetworkLog& log)
{
    // The elapsed time survives the 32-bit wrap of the tick count, where a sum would not.
    if (GetTickCount() - lastAutosaveTick > 60000) {
        SaveTimed(log);
        lastAutosaveTick = GetTickCount();
    }
}
