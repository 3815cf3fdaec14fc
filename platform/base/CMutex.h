#pragma once
// A mutex that clang's thread-safety analysis knows as a lock (std::mutex carries no annotations in
// libstdc++). Held through CMutexLock.

#include "platform/base/ThreadSafety.h"

#include <mutex>

class QUENDAL_CAPABILITY("mutex") CMutex {
public:
    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    void Lock() QUENDAL_ACQUIRE() { m_mutex.lock(); }
    void Unlock() QUENDAL_RELEASE() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};
