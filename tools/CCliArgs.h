#pragma once

#include <optional>
#include <string>
#include <vector>

// The arguments of one subcommand: options are taken out by name as the command asks for them, and
// whatever is left must be the positional arguments, so a misspelt option is reported, not ignored.
class CCliArgs {
public:
    explicit CCliArgs(std::vector<std::string> args) : m_args(std::move(args)) {}

    // True when --name is present (and removes it).
    bool Flag(const std::string& name);

    // The value of "--name VALUE" or "--name=VALUE" (and removes both); nullopt when absent. A name
    // without its value sets an error.
    std::optional<std::string> Value(const std::string& name);

    // A whole number option; an error for text that is not one, or outside [min, max].
    std::optional<long long> Number(const std::string& name, long long min, long long max);

    // The positional arguments; an error when an unknown option is left or their count is outside
    // [min, max].
    std::vector<std::string> Positional(size_t min, size_t max);

    bool HasError() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    std::vector<std::string> m_args;
    std::string m_error;
};
