/*
 * Builds the labels browse by copying an existing declaration and replacing what differs.
 */
#include "bench/label_browse.hpp"

#include "data/labels.hpp"
#include "maint/browses.hpp"

namespace zor::bench {

const maint::BrowseDecl& labelBrowse() {
    // Built on the first call and kept, so the returned reference stays valid; the changes touch
    // only the copy.
    static const maint::BrowseDecl d = [] {
        maint::BrowseDecl b = maint::SHOACCT_BROWSE();  // the same window, locator and bar
        b.name = "LABELS";
        b.file = [](shell::Station& st) -> files::DataFile& { return st.labels; };
        b.listKey = data::LAB_LABELKEY;
        b.columns = {{4, 0, screen::pic::text(25)}};
        b.role = maint::BrowseRole::Lookup;
        b.addRule = maint::AddRule::Plain;
        b.number.reset();
        return b;
    }();
    return d;
}

}  // namespace zor::bench
