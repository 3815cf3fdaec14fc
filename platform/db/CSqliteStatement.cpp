/*
 * Prepares one SQL statement, binds values to it and steps it once per run, then resets it and
 * clears its bindings, so that the next run starts with NULLs. Text and blobs are copied into
 * m_bytes, one string per parameter, and SQLite is given pointers to these copies, so the caller's
 * bytes may go away before Run. A failure to prepare or step goes into the database's error text.
 */
#include "platform/db/CSqliteStatement.h"

#include "platform/db/CSqliteDatabase.h"

#include <sqlite3.h>

CSqliteStatement::CSqliteStatement(CSqliteDatabase& database, std::string_view sql) : m_database(database)
{
    if (!database.m_db || sqlite3_prepare_v2(database.m_db, sql.data(), static_cast<int>(sql.size()), &m_statement,
                                             nullptr) != SQLITE_OK) {
        database.Fail();
        m_statement = nullptr;
        return;
    }
    // Sized once, before the first bind: a later resize could move strings whose bytes SQLite
    // still points to.
    m_bytes.resize(static_cast<size_t>(sqlite3_bind_parameter_count(m_statement)));
}

CSqliteStatement::~CSqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void CSqliteStatement::Bind(int index, int64_t value)
{
    sqlite3_bind_int64(m_statement, m_offset + index, value);
}

void CSqliteStatement::Bind(int index, double value)
{
    sqlite3_bind_double(m_statement, m_offset + index, value);
}

void CSqliteStatement::BindText(int index, std::string_view utf8)
{
    BindBytes(m_offset + index, utf8, true);
}

void CSqliteStatement::BindBlob(int index, std::span<const uint8_t> bytes)
{
    BindBytes(m_offset + index, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), false);
}

// A value without bytes of its own (a null view) binds as before: SQLite takes it for NULL.
void CSqliteStatement::BindBytes(int parameter, std::string_view bytes, bool text)
{
    // A parameter outside 1 to the statement's count has no string for its copy and is dropped
    // without an error.
    if (parameter < 1 || static_cast<size_t>(parameter) > m_bytes.size())
        return;
    const char* data = nullptr;
    if (bytes.data() != nullptr) {
        std::string& copy = m_bytes[static_cast<size_t>(parameter - 1)];
        copy.assign(bytes);
        data = copy.data();
    }
    const int size = static_cast<int>(bytes.size());
    if (text)
        sqlite3_bind_text(m_statement, parameter, data, size, SQLITE_STATIC);
    else
        sqlite3_bind_blob(m_statement, parameter, data, size, SQLITE_STATIC);
}

void CSqliteStatement::BindNull(int index)
{
    sqlite3_bind_null(m_statement, m_offset + index);
}

bool CSqliteStatement::Run()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return (result == SQLITE_DONE || result == SQLITE_ROW) || m_database.Fail();
}

bool CSqliteStatement::RunForNumber(int64_t* value)
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        *value = sqlite3_column_int64(m_statement, 0);
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    // A query that ends without a row gives false too, but leaves *value and the database's error
    // text as they were.
    return result == SQLITE_ROW || (result != SQLITE_DONE && m_database.Fail());
}
