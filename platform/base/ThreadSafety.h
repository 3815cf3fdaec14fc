#pragma once
// Clang's thread-safety annotations, so that the compiler checks who holds a lock: a member marked
// QUENDAL_GUARDED_BY(m) may be touched only with m held, a function marked QUENDAL_REQUIRES(m) only be
// called with it held, and QUENDAL_EXCLUDES(m) only without it. clang checks them with
// -Wthread-safety (scripts/check-thread-safety); other compilers see nothing.

#if defined(__clang__)
#define QUENDAL_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define QUENDAL_THREAD_ANNOTATION(x)
#endif

// A type that is a lock.
#define QUENDAL_CAPABILITY(name) QUENDAL_THREAD_ANNOTATION(capability(name))
// A type whose objects hold a lock from their construction to their destruction.
#define QUENDAL_SCOPED_CAPABILITY QUENDAL_THREAD_ANNOTATION(scoped_lockable)

#define QUENDAL_GUARDED_BY(lock) QUENDAL_THREAD_ANNOTATION(guarded_by(lock))

#define QUENDAL_REQUIRES(...) QUENDAL_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define QUENDAL_EXCLUDES(...) QUENDAL_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define QUENDAL_ACQUIRE(...) QUENDAL_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define QUENDAL_RELEASE(...) QUENDAL_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

// A function that touches guarded members without the lock on purpose; its comment says why.
#define QUENDAL_NO_THREAD_SAFETY_ANALYSIS QUENDAL_THREAD_ANNOTATION(no_thread_safety_analysis)
