/*
 * Copies TOML text to ASCII in one pass over the bytes, with a state that says whether the current
 * byte lies in bare syntax, a comment or one of the four kinds of quoted text. Newlines and bytes
 * beyond ASCII are dealt with before the state's own rules. A longer sequence is read by decoded
 * and, inside a text, written by escapeOf. Apart from the refusals this does not check the TOML: a
 * text left unclosed is copied through as it stands.
 */
#include "station/settings_text.hpp"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace zor::station {
namespace {

// The code point a UTF-8 sequence starts at `at`, and its length; 0 for a length when the bytes
// are not UTF-8 (overlong, a surrogate, cut short).
std::pair<std::uint32_t, std::size_t> decoded(std::string_view text, std::size_t at) {
    // Past the end this reads as 0, which lies in none of the ranges below, so a sequence cut
    // short fails like a wrong byte.
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    const auto follows = [&](std::size_t i, unsigned low, unsigned high) { return byte(i) >= low && byte(i) <= high; };
    // C0 and C1 could only begin overlong forms of ASCII. The bytes C3 A9 give (3 << 6) | 0x29 =
    // 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF && follows(at + 1, 0x80, 0xBF))
        return {((lead & 0x1Fu) << 6) | (byte(at + 1) & 0x3Fu), 2};
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0 a second byte under A0 would be overlong; after ED one over 9F would make a
        // surrogate.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        if (follows(at + 1, low, high) && follows(at + 2, 0x80, 0xBF))
            return {((lead & 0x0Fu) << 12) | ((byte(at + 1) & 0x3Fu) << 6) | (byte(at + 2) & 0x3Fu), 3};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0 a second byte under 90 would be overlong; after F4 one over 8F would pass
        // 10FFFF, the last code point.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        if (follows(at + 1, low, high) && follows(at + 2, 0x80, 0xBF) && follows(at + 3, 0x80, 0xBF))
            return {((lead & 0x07u) << 18) | ((byte(at + 1) & 0x3Fu) << 12) | ((byte(at + 2) & 0x3Fu) << 6) |
                        (byte(at + 3) & 0x3Fu),
                    4};
    }
    return {0, 0};
}

std::string escapeOf(std::uint32_t codePoint) {
    // The longer form takes ten characters and the closing zero, 11 bytes.
    char buffer[12];
    if (codePoint <= 0xFFFF) std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(codePoint));
    else std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(codePoint));
    return buffer;
}

}  // namespace

AsciiSettingsText asciiSettingsText(std::string_view text) {
    enum class In { Plain, Comment, Basic, Literal, MultiBasic, MultiLiteral };
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // Left in, the mark would count as a character outside a text and have the file refused.
    if (text.substr(0, 3) == byteOrderMark) text.remove_prefix(3);

    AsciiSettingsText result;
    std::string& out = result.text;
    out.reserve(text.size());
    In in = In::Plain;
    std::size_t line = 1;
    const auto refuse = [&](const char* reason) {
        result.refusedLine = line;
        result.reason = reason;
        result.text.clear();
        return result;
    };
    const auto opens = [&](std::size_t at, char quote) { return text.substr(at, 3) == std::string(3, quote); };
    // The quotes that close a three-quote text: three, after up to two of the text's own.
    const auto closingRun = [&](std::size_t at, char quote) {
        // With four quotes in a row the run is 4: the first belongs to the text and the last three
        // close it.
        std::size_t run = 3;
        while (run < 5 && at + run < text.size() && text[at + run] == quote) ++run;
        return run;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            if (in == In::Comment || in == In::Basic || in == In::Literal) in = In::Plain;  // these end at the line
            out += c;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            const auto [codePoint, length] = decoded(text, i);
            if (length == 0) return refuse("holds bytes that are not UTF-8");
            if (in == In::Plain) return refuse("a character that is not plain ASCII stands outside a text or a comment");
            out += in == In::Comment ? std::string("?") : escapeOf(codePoint);
            // The loop's own ++i steps over the last byte of the sequence.
            i += length - 1;
            continue;
        }
        switch (in) {
            case In::Plain:
                // Three quotes are tried before one, or they would pass for an empty text and the
                // start of another. For """ two are written here and the third below.
                if (c == '#') in = In::Comment;
                else if (c == '"' && opens(i, '"')) { in = In::MultiBasic; out += "\"\""; i += 2; }
                else if (c == '"') in = In::Basic;
                else if (c == '\'' && opens(i, '\'')) { in = In::MultiLiteral; out += "\"\"\""; i += 2; continue; }
                else if (c == '\'') { in = In::Literal; out += '"'; continue; }
                out += c;
                break;
            case In::Comment: out += c; break;
            case In::Basic:
            case In::MultiBasic:
                if (c == '\\') {
                    if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80)
                        return refuse("an escape in a text is not valid");
                    out += c;
                    if (i + 1 < text.size()) {
                        // Taken together with its backslash, an escaped quote cannot close the
                        // text. A newline taken here misses the count at the top of the loop.
                        out += text[++i];
                        if (text[i] == '\n') ++line;
                    }
                } else if (in == In::Basic && c == '"') {
                    in = In::Plain;
                    out += c;
                } else if (in == In::MultiBasic && opens(i, '"')) {
                    const std::size_t run = closingRun(i, '"');
                    out.append(run, '"');
                    i += run - 1;
                    in = In::Plain;
                } else {
                    out += c;
                }
                break;
            case In::Literal:
            case In::MultiLiteral:
                if (in == In::Literal && c == '\'') {
                    in = In::Plain;
                    out += '"';
                } else if (in == In::MultiLiteral && opens(i, '\'')) {
                    const std::size_t run = closingRun(i, '\'');
                    // Of five closing quotes two are the text's own and stay apostrophes, which
                    // need no escape between double quotes.
                    out.append(run - 3, '\'');
                    out += "\"\"\"";
                    i += run - 1;
                    in = In::Plain;
                } else if (c == '"' || c == '\\') {
                    // Both are ordinary characters in a '...' text but not in a "..." text:
                    // C:\data becomes C:\\data.
                    out += '\\';
                    out += c;
                } else {
                    out += c;
                }
                break;
        }
    }
    return result;
}

}  // namespace zor::station
