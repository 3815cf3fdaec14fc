#pragma once
// The WiGLE account's API name and token, from QUENDAL_WIGLE_AUTH="name:token" or from the file
// ~/.config/quendal/wigle ($XDG_CONFIG_HOME/quendal/wigle) holding that line. As ssh does with a key, the
// file is refused when anyone but its owner may read or write it. The token is kept here and handed to
// the upload only: no message names it.

#include <string>

class CWigleCredentials {
public:
    // Finds the credentials; false with the reason (which never holds the token) otherwise.
    bool Find(std::string* problem);

    const std::string& Name() const { return m_name; }
    const std::string& Token() const { return m_token; }

    static std::string FilePath();

private:
    bool Take(const std::string& line);

    std::string m_name;
    std::string m_token;
};
