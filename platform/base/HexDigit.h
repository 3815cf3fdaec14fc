#pragma once
// The value of one hexadecimal digit of a text file (either case); -1 for anything else.

constexpr int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte that two hexadecimal digits write, "3F" or "3f"; -1 when either is no digit.
constexpr int HexByte(char high, char low)
{
    const int hi = HexDigit(high);
    const int lo = HexDigit(low);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}
