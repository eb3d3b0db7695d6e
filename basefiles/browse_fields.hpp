#pragma once
// Fields of a record image reached through the file's layout: what the browse engine shows
// in a row, the number it counts on, and the key value it positions on.
#include <cstdint>
#include <string>
#include <string_view>

#include "services/files/data_file.hpp"
#include "services/screen/var.hpp"

namespace zor::basefiles {

// The field as a screen variable (numbers, dates and texts).
screen::Var fieldVar(files::DataFile& file, std::uint16_t field);

// A 16- or 32-bit number field.
std::int64_t readNumber(files::DataFile& file, std::uint16_t field);
void writeNumber(files::DataFile& file, std::uint16_t field, std::int64_t value);
std::int64_t largestNumber(files::DataFile& file, std::uint16_t field);

// The bytes of a key's field in the buffer, and writing them back.
std::string keyBytes(files::DataFile& file, int key);
void putKeyBytes(files::DataFile& file, int key, std::string_view bytes);
// A text written into a key's text field, blank-padded; into a number key, its digits.
void putKeyText(files::DataFile& file, int key, std::string_view text);

}  // namespace zor::basefiles
