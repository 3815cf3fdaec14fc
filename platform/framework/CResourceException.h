#pragma once

#include <exception>

// Thrown when a resource the program cannot do without is missing, such as a window class that could
// not be registered. It is the one exception the framework throws.
class CResourceException : public std::exception {
public:
    const char* what() const noexcept override { return "a resource could not be made"; }
};

[[noreturn]] inline void AfxThrowResourceException()
{
    throw CResourceException();
}
