/*
 * Finds the API name and token for WiGLE, trying the environment variable first and the
 * credentials file second. Find runs the checks in order, writes a reason to problem when one
 * fails, and passes each candidate line to Take, which alone fills m_name and m_token. Callers use
 * those two only after Find has returned true.
 */
#include "tools/CWigleCredentials.h"

#include "platform/sys/ProgramPath.h"
#include "platform/sys/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr size_t kMaxFileBytes = 4096;

std::string ModeText(mode_t mode)
{
    // The mask drops the file type bits, so a regular file's 0100644 is shown as 0644, the form
    // chmod takes.
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

} // namespace

std::string CWigleCredentials::FilePath()
{
    return ConfigFolder() + "/wigle";
}

bool CWigleCredentials::Find(std::string* problem)
{
    // A variable that is set settles the matter: when its text is malformed, Find fails here and
    // does not fall back to the file.
    if (const char* variable = std::getenv("QUENDAL_WIGLE_AUTH")) {
        if (Take(variable))
            return true;
        *problem = "QUENDAL_WIGLE_AUTH must be the API name and token as NAME:TOKEN";
        return false;
    }
    const std::string path = FilePath();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        *problem = "no WiGLE credentials: set QUENDAL_WIGLE_AUTH=NAME:TOKEN (the account's API name and token) "
                   "or write that line to " +
                   path + " (mode 600)";
        return false;
    }
    // 077 covers the group and other bits: 0640 leaves 040 and is refused, 0600 leaves 0. This
    // comes before the read, so a refused file's contents are not loaded.
    if ((info.st_mode & 077) != 0) {
        *problem = path + ": others may read or change it (mode " + ModeText(info.st_mode) + "): chmod 600 " + path;
        return false;
    }
    std::string text;
    const FileReadStatus status = ReadRegularFile(path, kMaxFileBytes, &text);
    if (status != FileReadStatus::Read) {
        *problem = path + ": " + FileReadProblem(status, kMaxFileBytes, errno);
        return false;
    }
    // Without a line ending find_first_of gives npos, and substr then takes the whole text.
    const std::string line = text.substr(0, text.find_first_of("\r\n"));
    if (Take(line))
        return true;
    *problem = path + ": its first line must be the API name and token as NAME:TOKEN";
    return false;
}

// NAME:TOKEN, both present, without control characters (which no name or token has, and which would
// change the request's header).
bool CWigleCredentials::Take(const std::string& line)
{
    // The first colon splits the line, so a token may hold colons itself: a:b:c gives the name a
    // and the token b:c.
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == line.size())
        return false;
    if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    // Both members are set only after every check has passed, so a refused line leaves them as
    // they were.
    m_name = line.substr(0, colon);
    m_token = line.substr(colon + 1);
    return true;
}
