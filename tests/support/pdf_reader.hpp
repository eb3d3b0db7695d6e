#pragma once
// Reading PDFs back with poppler-utils: the text as laid out on the pages, what pdfinfo tells.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "services/print/output.hpp"

namespace zor::testing {

// What a command writes on its standard output; the test fails when it does not succeed.
inline std::string outputOf(const std::string& command) {
    std::string text;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << command;
        return text;
    }
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) text.append(chunk, n);
    EXPECT_EQ(::pclose(p), 0) << command;
    return text;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// One field of what pdfinfo tells of a PDF ("Pages", "Title" ...), blank when it tells none.
inline std::string infoField(const std::filesystem::path& pdf, const std::string& field) {
    const std::string info = "\n" + outputOf("pdfinfo " + quoted(pdf));
    const std::size_t at = info.find("\n" + field + ":");
    if (at == std::string::npos) return {};
    const std::size_t start = info.find_first_not_of(' ', at + field.size() + 2);
    return info.substr(start, info.find('\n', start) - start);
}

// The text of a PDF as laid out on its pages, a column to a character; a form feed ends a page.
inline std::string pdfText(const std::filesystem::path& pdf) {
    return outputOf("pdftotext -layout -fixed " + std::to_string(print::kPdfColumnWidth) + " -enc UTF-8 " +
                    quoted(pdf) + " -");
}

}  // namespace zor::testing
