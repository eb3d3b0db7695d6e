// After a save refused for another station's change: the fields that station changed are
// marked, and F5 puts back what the user changed wherever that station left the field alone.
// Records are compared field by field over their whole layout, so fields on the other pages
// of a chained record take part too.
#include <cstring>
#include <string>

#include "basefiles/form_engine.hpp"
#include "basefiles/form_run.hpp"

namespace zor::basefiles {
namespace {

bool sameField(const files::FieldDesc& f, const RecordImage& x, const RecordImage& y) {
    return std::memcmp(x.data() + f.offset, y.data() + f.offset, f.size) == 0;
}

constexpr int BOTTOM_ROW = screen::ROWS;

// Row 25 of the display in the top window's coordinates.
void showBottom(PageRun& r, const std::string& text) {
    const screen::Grid& g = r.scr.grid();
    if (!r.bottomUnder) {
        std::vector<screen::Cell> under;
        for (int c = 1; c <= screen::COLS; ++c) under.push_back(g.at(BOTTOM_ROW, c));
        r.bottomUnder = std::move(under);
    }
    const int row = BOTTOM_ROW - r.scr.windowRow() + 1, col = 2 - r.scr.windowCol();
    r.scr.setColours(r.page.message ? r.page.message->attr : r.page.attr);
    r.scr.show(row, col, screen::centre(text, screen::COLS));
    r.scr.resetColours();
}

void restoreBottom(PageRun& r) {
    if (!r.bottomUnder) return;
    const int row = BOTTOM_ROW - r.scr.windowRow() + 1, col = 2 - r.scr.windowCol();
    for (int c = 0; c < screen::COLS; ++c) {
        const screen::Cell& cell = (*r.bottomUnder)[static_cast<std::size_t>(c)];
        r.scr.setColours(cell.attr);
        r.scr.show(row, col + c, std::string(1, static_cast<char>(cell.ch)));
    }
    r.scr.resetColours();
    r.bottomUnder.reset();
}

// The layout field that holds the byte at offset, if any is marked.
bool markedAt(const PageRun& r, std::size_t offset) {
    if (!r.collision) return false;
    const auto fields = r.file.layout().fields;
    for (std::size_t i : r.collision->changedFields)
        if (offset >= fields[i].offset && offset < fields[i].offset + fields[i].size) return true;
    return false;
}

}  // namespace

void noteCollision(PageRun& r, const RecordImage& before, const RecordImage& mine) {
    Collision c{.before = before, .mine = mine, .changedFields = {}};
    const RecordImage& theirs = r.base;
    const auto fields = r.file.layout().fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!sameField(fields[i], before, theirs)) c.changedFields.push_back(i);
    r.collision = std::move(c);
    showBottom(r, KEEP_CHANGES_TEXT);
}

void keepMyChanges(PageRun& r) {
    if (!r.collision) return;
    Collision& c = *r.collision;
    const RecordImage& theirs = r.base;
    RecordImage kept = r.buffer();
    int both = 0;
    for (const files::FieldDesc& f : r.file.layout().fields) {
        if (sameField(f, c.mine, c.before)) continue;
        if (sameField(f, theirs, c.before)) {
            if (!c.kept) std::memcpy(kept.data() + f.offset, c.mine.data() + f.offset, f.size);
        } else if (!sameField(f, c.mine, theirs)) {
            ++both;
        }
    }
    c.kept = true;
    r.setBuffer(kept);
    if (both > 0) showBottom(r, std::to_string(both) + CHANGED_BY_BOTH_TEXT);
    else restoreBottom(r);
}

void endCollision(PageRun& r) {
    r.collision.reset();
    restoreBottom(r);
}

screen::WindowDecl markedWindowOf(const PageRun& r) {
    screen::WindowDecl w = windowOf(r.page);
    const unsigned char* record = r.file.buffer();
    const std::size_t length = r.file.layout().recordLength;
    for (screen::FieldDecl& f : w.fields) {
        const auto* at = static_cast<const unsigned char*>(f.var.address());
        if (!at || at < record || at >= record + length) continue;
        const auto offset = static_cast<std::size_t>(at - record);
        f.attrWhenShown = [&r, offset, own = std::move(f.attrWhenShown)](const Decimal& shown) -> screen::Attr {
            if (markedAt(r, offset)) return CHANGED_FIELD_ATTR;
            return own ? own(shown) : 0;
        };
    }
    return w;
}

}  // namespace zor::basefiles
