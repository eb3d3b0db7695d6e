/*
 * Builds a complete browse declaration from one NamedFileBrowse row. The screen rows common to
 * these windows are constants here, while the columns, texts and bars come from the row.
 * fieldNamed turns field names into layout indexes, so an unknown name throws while the
 * declaration is being built. The list runs on the name key, and numbering is declared on the
 * number key.
 */
#include "basefiles/browse_standard.hpp"

#include <stdexcept>

namespace zor::basefiles {

namespace {
constexpr screen::Attr WINDOW_ATTR = 0x17;
constexpr screen::Attr BAR_ATTR = 0x1F;
constexpr int LOCATOR_ROW = 4;
constexpr int LOCATOR_LENGTH = 25;
constexpr int HEADING_ROW = 6;
constexpr int SEPARATOR_ROW = 7;
// The list takes rows 8 and down, so a window needs 8 rows besides its page: 7 above and the
// bottom frame line. A page of 10 fills rows 8 to 17 of a window 18 high.
constexpr int FIRST_LIST_ROW = 8;
constexpr int NUMBER_COL = 4;
constexpr int LIST_BAR_COL = 3;
}  // namespace

std::uint16_t fieldNamed(const files::FileLayout& layout, std::string_view name) {
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (layout.fields[i].name == name) return static_cast<std::uint16_t>(i);
    throw std::logic_error("no field " + std::string(name) + " in " + std::string(layout.fileName));
}

// The layout is dereferenced at once and must not be null. It is also handed on as a pointer
// rather than rebuilt.
BrowseDecl namedFileBrowse(const NamedFileBrowse& m) {
    using namespace screen;
    const files::FileLayout& layout = *m.layout;
    // The first column after the locator: a bracket in column 3 puts the 25 characters in columns
    // 4 to 28 and the label at 3 + 1 + 25 = 29.
    const int labelCol = m.bracketCol + 1 + LOCATOR_LENGTH;
    return {
        .name = m.name,
        .layout = m.layout,
        .listKey = m.nameKey,
        .columns =
            {
                {NUMBER_COL, fieldNamed(layout, m.numberField), pic::number("####0")},
                {m.nameCol, fieldNamed(layout, m.nameField), pic::text(25)},
                {m.cityCol, fieldNamed(layout, m.cityField), pic::text(20)},
                {m.stateCol, fieldNamed(layout, m.stateField), pic::text(2)},
            },
        .window =
            {
                .row = m.row,
                .col = m.col,
                .height = m.height,
                .width = m.width,
                .attr = WINDOW_ATTR,
                .help = "t",
                // Texts first, then the bars painted over them: a text shows in the bar's colours
                // where it lies on a bar.
                .items =
                    {
                        box(1, 1, m.height, m.width),
                        hrule(SEPARATOR_ROW, 1, m.width, Line::Double),
                        text(2, m.titleCol, m.title),
                        text(LOCATOR_ROW, m.bracketCol, "["),
                        text(LOCATOR_ROW, labelCol, m.locatorLabel),
                        text(HEADING_ROW, m.headingCol, m.heading),
                        bar(m.titleBar.row, m.titleBar.col, m.titleBar.width, BAR_ATTR),
                        bar(LOCATOR_ROW, m.bracketCol, 1, BAR_ATTR),
                        bar(m.labelBar.row, m.labelBar.col, m.labelBar.width, BAR_ATTR),
                        bar(m.headingBar.row, m.headingBar.col, m.headingBar.width, BAR_ATTR),
                    },
            },
        .listRow = FIRST_LIST_ROW,
        .barCol = LIST_BAR_COL,
        .barWidth = m.barWidth,
        .pageSize = m.pageSize,
        .locator = LocatorDecl{.row = LOCATOR_ROW, .col = m.bracketCol + 1, .length = LOCATOR_LENGTH},
        .firstFieldRow = LOCATOR_ROW,
        .firstFieldCol = labelCol,
        .preBarFieldRow = LOCATOR_ROW,
        .preBarFieldCol = labelCol,
        .role = m.role,
        .addRule = AddRule::NextNumber,
        .number = NumberDecl{.key = m.numberKey, .field = fieldNamed(layout, m.numberField), .first = 1},
        .form = m.form,
    };
}

}  // namespace zor::basefiles
