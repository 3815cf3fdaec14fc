#pragma once
// Where the running program's documentation is: what the About box names.
//
// An installed program finds it beside its own folder, as the installation laid it out
// (PREFIX/bin/quendal and PREFIX/share/doc/quendal), whatever PREFIX the package chose. A program run
// from its build tree has it in the source tree's docs folder.

#include <string>
#include <string_view>

// The folder for the program file at executable: executable's folder joined with fromProgramFolder
// when that is a folder, else sourceDocs when that is one, else installedDocs as configured.
std::string DocumentationFolderFor(const std::string& executable, std::string_view fromProgramFolder,
                                   std::string_view sourceDocs, std::string_view installedDocs);

// The same for the running program, with the layout this build was configured for.
std::string DocumentationFolder();
