/*
 * Tries the folder beside the executable, then the source tree's, and falls back to the installed
 * one without checking that it exists.
 */
#include "platform/sys/DocumentationFolder.h"

#include "platform/sys/ProgramPath.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string DocumentationFolderFor(const std::string& executable, std::string_view fromProgramFolder,
                                   std::string_view sourceDocs, std::string_view installedDocs)
{
    std::error_code error;
    if (!executable.empty()) {
        // Normalising folds ".." steps: /opt/bin joined with ../share/doc becomes /opt/share/doc.
        const fs::path beside = (fs::path(executable).parent_path() / fromProgramFolder).lexically_normal();
        // With an error_code, a missing folder gives false instead of an exception.
        if (fs::is_directory(beside, error))
            return beside.string();
    }
    if (!sourceDocs.empty() && fs::is_directory(sourceDocs, error))
        return std::string(sourceDocs);
    return std::string(installedDocs);
}

std::string DocumentationFolder()
{
    return DocumentationFolderFor(ExecutablePath(), QUENDAL_DOC_FROM_PROGRAM, QUENDAL_SOURCE_DOCS,
                                  QUENDAL_INSTALLED_DOCS);
}
