#pragma once
// The one reader of "--name VALUE" and "--name=VALUE" command lines, shared by the platform's backend
// options and every program's own options. Options are taken out by name as their reader asks for
// them; whatever is left is handed on in order, so that each reader sees only what is not yet taken and
// a misspelt option is reported by whoever reads last instead of being ignored.

#include "platform/base/TextScanner.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class COptionParser {
public:
    explicit COptionParser(std::vector<std::string> args) : m_args(std::move(args)) {}

    // True when --name is present (every occurrence is removed). "--name=VALUE" for a flag is an error.
    bool Flag(std::string_view name)
    {
        bool present = false;
        for (size_t i = 0; i < m_args.size();) {
            if (m_args[i] == name) {
                present = true;
                Erase(i, 1);
            } else if (IsInline(m_args[i], name)) {
                Fail("option " + std::string(name) + " takes no value");
                Erase(i, 1);
            } else {
                ++i;
            }
        }
        return present;
    }

    // The value of "--name VALUE" or "--name=VALUE"; the last one given wins and every occurrence is
    // removed. nullopt when absent; a name without its value sets an error.
    std::optional<std::string> Value(std::string_view name)
    {
        std::optional<std::string> value;
        for (size_t i = 0; i < m_args.size();) {
            if (IsInline(m_args[i], name)) {
                value = m_args[i].substr(name.size() + 1);
                Erase(i, 1);
            } else if (m_args[i] != name) {
                ++i;
            } else if (i + 1 < m_args.size()) {
                value = m_args[i + 1];
                Erase(i, 2);
            } else {
                Fail("option " + std::string(name) + " needs a value");
                Erase(i, 1);
            }
        }
        return value;
    }

    // A whole number option; an error for text that is not one, or outside [min, max].
    std::optional<long long> Number(std::string_view name, long long min, long long max)
    {
        std::optional<std::string> text = Value(name);
        if (!text)
            return std::nullopt;
        long long value = 0;
        if (!ParseWholeNumber(*text, min, max, &value)) {
            Fail("option " + std::string(name) + " takes a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", not '" + *text + "'");
            return std::nullopt;
        }
        return value;
    }

    // Records a refused value of an option the caller has read; the first error is the one reported.
    void Fail(std::string message)
    {
        if (m_error.empty())
            m_error = std::move(message);
    }

    // The arguments not taken so far, in their order.
    const std::vector<std::string>& Rest() const { return m_args; }

    // The positional arguments; an error when an unknown option is left or their count is outside
    // [min, max].
    std::vector<std::string> Positional(size_t min, size_t max)
    {
        for (const std::string& arg : m_args) {
            if (arg.size() > 1 && arg[0] == '-') {
                Fail("unknown option " + arg);
                return {};
            }
        }
        if (m_error.empty() && (m_args.size() < min || m_args.size() > max))
            Fail(m_args.size() < min ? "missing arguments" : "too many arguments");
        return m_error.empty() ? m_args : std::vector<std::string>();
    }

    bool HasError() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    static bool IsInline(std::string_view arg, std::string_view name)
    {
        return arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=';
    }

    void Erase(size_t at, size_t count)
    {
        m_args.erase(m_args.begin() + static_cast<std::ptrdiff_t>(at),
                     m_args.begin() + static_cast<std::ptrdiff_t>(at + count));
    }

    std::vector<std::string> m_args;
    std::string m_error;
};
