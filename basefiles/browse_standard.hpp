#pragma once
// The common window of the name-ordered base-file browses: frame, title, locator, heading and
// a list of number, name, city and state; one table row per member makes its declaration.
#include <string>

#include "basefiles/browse_decl.hpp"

namespace zor::basefiles {

struct BarPlace {
    int row, col, width;
};

struct NamedFileBrowse {
    std::string name;
    const files::FileLayout* layout;
    int numberKey, nameKey;
    std::string numberField, nameField, cityField, stateField;

    int height, width, row, col;  // the window
    std::string title;
    int titleCol;
    std::string locatorLabel;  // "] COMPANY NAME", right after the locator text
    int bracketCol;            // "[", then the 25 characters of the locator
    std::string heading;
    int headingCol;
    int pageSize;
    int nameCol, cityCol, stateCol, barWidth;
    BarPlace titleBar, labelBar, headingBar;

    BrowseRole role;
    std::function<void(station::Station&)> form{};  // maintenance browses
};

BrowseDecl namedFileBrowse(const NamedFileBrowse& m);

// The index of a layout's field by its name (without the prefix).
std::uint16_t fieldNamed(const files::FileLayout& layout, std::string_view name);

}  // namespace zor::basefiles
