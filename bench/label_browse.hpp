#pragma once
// The labels file listed on the browse engine: one column, the label, with the locator; a
// lookup, so its keys only move and re-read. It lets the engine be timed on 1M records.
#include "maint/browse_decl.hpp"

namespace zor::bench {

const maint::BrowseDecl& labelBrowse();

}  // namespace zor::bench
