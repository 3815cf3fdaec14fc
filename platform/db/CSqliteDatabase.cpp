#include "platform/db/CSqliteDatabase.h"

#include <sqlite3.h>

CSqliteDatabase::CSqliteDatabase()
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Fail();
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

CSqliteDatabase::~CSqliteDatabase()
{
    sqlite3_close(m_db);
}

bool CSqliteDatabase::Execute(const std::string& sql)
{
    return m_db && (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || Fail());
}

bool CSqliteDatabase::Serialize(std::string* bytes)
{
    if (!m_db)
        return false;
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(m_db, "main", &size, 0);
    if (!data) {
        m_error = "the database could not be copied out (no memory)";
        return false;
    }
    bytes->assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    sqlite3_free(data);
    return true;
}

bool CSqliteDatabase::Fail()
{
    m_error = m_db ? sqlite3_errmsg(m_db) : "the database could not be created";
    return false;
}
