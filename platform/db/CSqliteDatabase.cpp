/*
 * Opens, runs SQL on and closes one SQLite connection, turning each SQLite failure into false plus
 * a text in m_error. A null m_db means not open: Execute and Close then return false at once and
 * leave the earlier text in place.
 */
#include "platform/db/CSqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace {

// A relative name is opened as ./NAME, so that a folder called "file:..." is never read as an SQLite URI.
std::string PlainFileName(const std::string& path)
{
    return path.starts_with('/') ? path : "./" + path;
}

} // namespace

CSqliteDatabase::CSqliteDatabase(const std::string& path)
{
    if (sqlite3_open_v2(PlainFileName(path).c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // The message is copied before the close because SQLite's text belongs to the connection;
        // a failed open can still leave a handle to close.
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

bool CSqliteDatabase::Close()
{
    if (!m_db)
        return false;
    if (sqlite3_close(m_db) != SQLITE_OK)
        return Fail();
    m_db = nullptr;
    return true;
}

bool CSqliteDatabase::Fail()
{
    m_error = m_db ? sqlite3_errmsg(m_db) : "the database could not be created";
    return false;
}

bool CSqliteDatabase::Fail(std::string why)
{
    m_error = std::move(why);
    return false;
}
