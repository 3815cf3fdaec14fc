#pragma once
// One prepared statement of a CSqliteDatabase, run again and again with new values: bind, Step, and the
// next row's values replace them. Parameters are numbered from 1.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CSqliteDatabase;
struct sqlite3_stmt;

class CSqliteStatement {
public:
    CSqliteStatement(CSqliteDatabase& database, std::string_view sql);
    ~CSqliteStatement();
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;

    // False when the statement did not compile (the database's Error() says why).
    bool IsReady() const { return m_statement != nullptr; }

    // The binds that follow number their parameters from offset + 1 on: for the later rows of a statement
    // that inserts several rows of the same columns at once.
    void SetParameterOffset(int offset) { m_offset = offset; }

    void Bind(int index, int64_t value);
    void Bind(int index, double value);
    void BindText(int index, std::string_view utf8);
    void BindBlob(int index, std::span<const uint8_t> bytes);
    void BindNull(int index);

    // Runs the statement with the values bound and makes it ready for the next ones; false on failure.
    bool Run();

    // Runs a query and reads the first column of its first row as a number; false on failure or when
    // the query yields no row.
    bool RunForNumber(int64_t* value);

private:
    CSqliteDatabase& m_database;
    void BindBytes(int parameter, std::string_view bytes, bool text);

    sqlite3_stmt* m_statement = nullptr;
    int m_offset = 0;
    // A copy of each parameter's text or blob, kept until the next bind of that parameter: SQLite reads
    // it where it lies, and a statement run again and again reuses the room instead of allocating.
    std::vector<std::string> m_bytes;
};
