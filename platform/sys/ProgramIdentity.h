#pragma once
// The program's name as the platform spells it: in its messages, its folders, its temporary files, its
// window title and window classes. The program names itself once, first thing in main; until then (the
// globals built before main, the platform's own tests) the platform uses the same names by default, so
// that no message or folder depends on whether main has run yet.

struct ProgramIdentity {
    const char* name;         // "quendal": the messages' prefix, the data and settings folders, temporary files
    const char* displayName;  // "Quendal": the window title, the start of the platform's window class names
    const char* programFiles; // "quendal quendal-cli": the program files a capability is granted to
};

// Names the program from now on; the texts must outlive the run (string literals).
void SetProgramIdentity(const ProgramIdentity& identity);

const ProgramIdentity& CurrentProgramIdentity();
