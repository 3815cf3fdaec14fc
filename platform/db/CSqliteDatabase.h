#pragma once
// An SQLite database in a file of its own, written by one connection on one thread and closed before
// anyone else reads it. The program's own code sees this interface only, never SQLite's.

#include <cstdint>
#include <string>

struct sqlite3;

class CSqliteDatabase {
public:
    // Opens the file, making it a new database when it is empty.
    explicit CSqliteDatabase(const std::string& path);
    ~CSqliteDatabase();
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

    // False when the database could not be opened.
    bool IsOpen() const { return m_db != nullptr; }

    // Runs one or more statements separated by semicolons; false, with Error() saying why, on failure.
    bool Execute(const std::string& sql);

    // Writes what the connection still holds into the file and closes it; false, with Error() saying
    // why, when that failed. Every statement of the database must have been destroyed before.
    bool Close();

    const std::string& Error() const { return m_error; }

private:
    friend class CSqliteStatement;
    friend class CSqliteRtreeLoader;
    bool Fail();
    bool Fail(std::string why);

    sqlite3* m_db = nullptr;
    std::string m_error;
};
