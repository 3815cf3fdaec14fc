#pragma once
// An SQLite database built in memory and handed out as the bytes of its file, so that whoever writes it
// to disk can do so through the same safe writer as every other file. The program's own code sees this
// interface only, never SQLite's.

#include <cstdint>
#include <string>

struct sqlite3;

class CSqliteDatabase {
public:
    CSqliteDatabase();
    ~CSqliteDatabase();
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

    // False when the database could not be created (no memory).
    bool IsOpen() const { return m_db != nullptr; }

    // Runs one or more statements separated by semicolons; false, with Error() saying why, on failure.
    bool Execute(const std::string& sql);

    // The whole database as the bytes of its file; false when it cannot be had.
    bool Serialize(std::string* bytes);

    const std::string& Error() const { return m_error; }

private:
    friend class CSqliteStatement;
    bool Fail();

    sqlite3* m_db = nullptr;
    std::string m_error;
};
