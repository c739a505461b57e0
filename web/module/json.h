// Text as a JSON string, for the module's answers.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Escapes quotes, backslashes and bytes below 0x20, copies other bytes unchanged, and returns the
// result with its surrounding quotes.
inline std::string jsonText(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // The unsigned cast below keeps UTF-8 bytes from 0x80 up, negative where char is signed,
        // from being escaped as control characters.
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else
            out += c;
    }
    return out + '"';
}
