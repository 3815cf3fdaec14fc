#include "platform/db/CSqliteStatement.h"

#include "platform/db/CSqliteDatabase.h"

#include <sqlite3.h>

CSqliteStatement::CSqliteStatement(CSqliteDatabase& database, std::string_view sql) : m_database(database)
{
    if (!database.m_db || sqlite3_prepare_v2(database.m_db, sql.data(), static_cast<int>(sql.size()), &m_statement,
                                             nullptr) != SQLITE_OK) {
        database.Fail();
        m_statement = nullptr;
    }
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
    sqlite3_bind_text(m_statement, m_offset + index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void CSqliteStatement::BindBlob(int index, std::span<const uint8_t> bytes)
{
    sqlite3_bind_blob(m_statement, m_offset + index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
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
    return result == SQLITE_ROW || (result != SQLITE_DONE && m_database.Fail());
}
