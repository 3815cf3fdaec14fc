#pragma once
// Runs a real reader of an export (gpsbabel, xmllint); tests/RequiredTools.h says whether it is there.

#include "tests/RequiredTools.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// The tool's standard output and its exit status.
inline std::string RunTool(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, n);
    *status = ::pclose(pipe);
    return output;
}

// The rows after the header of gpsbabel's universal CSV, read from a file of the given format.
inline std::string GpsbabelAsCsv(const std::string& format, const std::string& path, int* status)
{
    return RunTool("gpsbabel -i " + format + " -f '" + path + "' -o unicsv,utf8 -F -", status);
}

// A python3 script run on a file: its output and exit status. The script reads the path as sys.argv[1].
inline std::string RunPython(const std::string& script, const std::string& path, int* status)
{
    return RunTool("python3 -c '" + script + "' '" + path + "'", status);
}
