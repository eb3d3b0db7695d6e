// The window of a form page, drawn from its declaration: frame, line, title, labels, then
// the label areas painted over them; fields in accept order.
#include "basefiles/form_page.hpp"

namespace zor::basefiles {

// These numbers must match the order in which windowOf appends its fields. One entry and a prompt
// give lastData 2, savePrompt 3, save 4 and confirm 5; without prompt text savePrompt is 0, save 3
// and confirm 4.
PageFields fieldNumbers(const FormPage& page) {
    PageFields n;
    n.lastData = 1 + static_cast<int>(page.fields.size());
    n.savePrompt = page.save.text.empty() ? 0 : n.lastData + 1;
    n.save = (n.savePrompt ? n.savePrompt : n.lastData) + 1;
    n.confirm = n.save + 1;
    return n;
}

screen::WindowDecl windowOf(const FormPage& page) {
    using namespace screen;
    WindowDecl w{
        .row = page.row,
        .col = page.col,
        .height = page.height,
        .width = page.width,
        .attr = page.attr,
        .help = page.help,
    };

    w.items.push_back(box(1, 1, page.height, page.width));
    // Both end rows count: a line from row 3 to row 7 is 5 rows high.
    if (page.line)
        w.items.push_back(vrule(page.line->fromRow, page.line->col, page.line->toRow - page.line->fromRow + 1));
    if (!page.title.empty()) w.items.push_back(text(page.titleRow, page.titleCol, page.title));
    if (page.number && !page.number->label.empty())
        w.items.push_back(text(page.number->row, page.number->labelCol, page.number->label));
    for (const FormField& f : page.fields)
        if (!f.label.empty()) w.items.push_back(text(f.decl.row, f.labelCol ? f.labelCol : page.labelCol, f.label));
    w.items.insert(w.items.end(), page.items.begin(), page.items.end());
    // Coming after page.items as well, the paint also recolours brackets and colons that lie
    // inside an area.
    for (const Area& a : page.labelAreas) w.items.push_back(paint(a.row, a.col, a.height, a.width, page.labelAttr));

    w.fields.push_back(hidden(page.firstRow, page.firstCol));
    for (const FormField& f : page.fields) w.fields.push_back(f.decl);
    if (!page.save.text.empty()) w.fields.push_back(prompt(page.save.row, page.save.col, page.save.text));
    w.fields.push_back(hidden(page.save.saveRow, page.save.saveCol));
    // The delete confirmation shares its cell with the save field and starts without text. It is
    // appended on every page, since fieldNumbers counts it as save + 1 even where no delete is
    // asked for.
    w.fields.push_back(prompt(page.save.saveRow, page.save.saveCol, ""));
    return w;
}

}  // namespace zor::basefiles
