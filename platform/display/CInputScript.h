#pragma once
// The input script of the headless screen: one command a line (docs/script-file.md). The whole script
// is read and checked before the run starts, so a bad line stops the program before it does anything.

#include "platform/base/Geometry.h"
#include "platform/base/WString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
    enum class Kind { Wait, Tap, Down, Move, Up, DoubleTap, Key, Text, Screen, Screenshot, Windows, Sounds, Close };

    Kind kind = Kind::Close;
    int line = 0;     // 1-based line of the script file
    uint32_t ms = 0;  // Wait
    int x = 0;        // pen commands: screen pixels; Screen: the new width
    int y = 0;        // pen commands: screen pixels; Screen: the new height
    uint32_t key = 0; // Key: a virtual-key code
    WString text;     // Text
    std::string path; // Screenshot, Windows, Sounds
};

class CInputScript {
public:
    // Longest accepted line and file, so that a wrong file given as a script is refused quickly.
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr uint32_t kMaxWaitMs = 24u * 60 * 60 * 1000;

    // Reads the script in path for a screen that starts at screenSize. False with "FILE:LINE: reason"
    // (or "FILE: reason" when the file cannot be read) in error; the script is then left empty. A line
    // that would write over something that is no regular file (a FIFO, a device) is refused as well.
    bool Load(const std::string& path, SIZE screenSize, std::string* error);

    // The same from text already in memory; fileName is used in messages only.
    bool Parse(std::string_view text, std::string_view fileName, SIZE screenSize, std::string* error);

    const std::vector<ScriptStep>& Steps() const { return m_steps; }
    const std::string& FileName() const { return m_fileName; }

    // The virtual-key code of a key name ("Return", "F5", "A" ...), case-insensitive; false if unknown.
    static bool KeyFromName(std::string_view name, uint32_t* key);

private:
    bool CheckOutputs(std::string* error);

    std::vector<ScriptStep> m_steps;
    std::string m_fileName;
};
