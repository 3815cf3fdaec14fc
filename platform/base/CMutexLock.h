#pragma once
// Holds a CMutex for the lifetime of the guard, as the analysis sees it too.

#include "platform/base/CMutex.h"
#include "platform/base/ThreadSafety.h"

class QUENDAL_SCOPED_CAPABILITY CMutexLock {
public:
    explicit CMutexLock(CMutex& mutex) QUENDAL_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~CMutexLock() QUENDAL_RELEASE() { m_mutex.Unlock(); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    CMutex& m_mutex;
};
