// The window of a browse: the member's declared window with its fields in accept order.
#include "basefiles/browse_engine.hpp"

namespace zor::basefiles {

screen::WindowDecl Browse::windowDecl() {
    screen::WindowDecl w = decl_.window;
    w.fields.clear();
    w.fields.push_back(screen::hidden(decl_.firstFieldRow, decl_.firstFieldCol));
    if (decl_.extraFields)
        for (screen::FieldDecl& f : decl_.extraFields(*this)) w.fields.push_back(std::move(f));
    w.fields.push_back(screen::hidden(decl_.preBarFieldRow, decl_.preBarFieldCol));
    w.fields.push_back(screen::list(decl_.listRow, decl_.barCol, decl_.pageSize, decl_.barWidth,
                                    screen::bind(barIndex_), decl_.barAttr));
    extraFieldCount_ = static_cast<int>(w.fields.size()) - 3;
    return w;
}

}  // namespace zor::basefiles
