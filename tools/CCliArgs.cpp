/*
 * Takes options out of a command line piece by piece. Flag, Value and Number erase what they
 * recognise, so Positional has to be called last: it treats whatever is left as plain arguments or
 * unknown options. Problems are kept in m_error.
 */
#include "tools/CCliArgs.h"

#include <charconv>

bool CCliArgs::Flag(const std::string& name)
{
    for (auto it = m_args.begin(); it != m_args.end(); ++it) {
        if (*it == name) {
            m_args.erase(it);
            return true;
        }
    }
    return false;
}

// Accepts "name value" and "name=value". The next argument is taken as it stands, even if it
// starts with a dash, and "name=" yields an empty string, not nullopt.
std::optional<std::string> CCliArgs::Value(const std::string& name)
{
    for (size_t i = 0; i < m_args.size(); ++i) {
        if (m_args[i] == name) {
            if (i + 1 >= m_args.size()) {
                m_error = "option " + name + " needs a value";
                m_args.erase(m_args.begin() + static_cast<long>(i));
                return std::nullopt;
            }
            std::string value = m_args[i + 1];
            m_args.erase(m_args.begin() + static_cast<long>(i), m_args.begin() + static_cast<long>(i) + 2);
            return value;
        }
        if (m_args[i].starts_with(name + "=")) {
            std::string value = m_args[i].substr(name.size() + 1);
            m_args.erase(m_args.begin() + static_cast<long>(i));
            return value;
        }
    }
    return std::nullopt;
}

// Both bounds are allowed. Empty for an absent option as well as a bad one; only the latter sets
// m_error.
std::optional<long long> CCliArgs::Number(const std::string& name, long long min, long long max)
{
    auto text = Value(name);
    if (!text)
        return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Comparing end rejects trailing text: "12x" parses as 12 but stops at the x.
    if (ec != std::errc() || end != text->data() + text->size() || value < min || value > max) {
        m_error = "option " + name + " takes a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max) + ", not '" + *text + "'";
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> CCliArgs::Positional(size_t min, size_t max)
{
    for (const auto& arg : m_args) {
        // A lone "-" counts as a plain argument.
        if (arg.size() > 1 && arg[0] == '-') {
            if (m_error.empty())
                m_error = "unknown option " + arg;
            return {};
        }
    }
    if (m_error.empty() && (m_args.size() < min || m_args.size() > max))
        m_error = m_args.size() < min ? "missing arguments" : "too many arguments";
    return m_error.empty() ? m_args : std::vector<std::string>();
}
