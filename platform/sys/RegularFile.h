#pragma once
// Reading the files a user names (settings, logs, scenarios, tracks, scripts). Only regular files are
// read: a FIFO would hang the reader, and a device such as /dev/zero never ends. The file is opened
// without waiting, so that naming a FIFO fails at once, and is read to at most its limit plus one byte.

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileReadStatus {
    Read,
    Missing,    // no such file (or a part of the path is no folder)
    NotRegular, // a folder, FIFO, device or socket
    TooLarge,   // longer than the limit
    Failed,     // the system refused; errno says why
};

// Which file a path named when it was read: a file saved anew or moved in since has another stamp.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file path names now; false when there is none (errno says why).
bool StampFile(const std::string& path, FileStamp* stamp);

// Opens path for reading when it is a regular file; -1 otherwise, with status saying why and errno set
// (EISDIR for a folder, EINVAL for another file that is not regular).
int OpenRegularFile(const std::string& path, FileReadStatus* status);

// Reads the whole of path into bytes when it is a regular file of at most maxBytes; stamp, when given,
// receives the stamp of the file that was opened.
FileReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes,
                               FileStamp* stamp = nullptr);

// Why a read failed, to follow "PATH: ": "not a regular file", "No such file or directory".
std::string FileReadProblem(FileReadStatus status, size_t maxBytes, int systemError);
