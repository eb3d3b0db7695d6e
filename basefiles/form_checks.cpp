/*
 * Builds the checks that runCheck calls when a data field is completed. Each factory returns a
 * closure that reads the field's variable through the context; true lets the cursor go on, false
 * sends it to ctx.field. Values given to a factory are copied into the closure, but uniqueIn keeps
 * a reference to its file, which must outlive the check.
 */
#include "basefiles/form_checks.hpp"
#include "station/file_stop.hpp"

#include <string>
#include <utility>

namespace zor::basefiles {
namespace {

const screen::Var& varOf(CheckContext& ctx) { return ctx.screen().fieldDecl(ctx.field).var; }

}  // namespace

Check todayIfBlank() {
    return [](CheckContext& ctx) {
        const screen::Var& v = varOf(ctx);
        if (v.number().isZero()) {
            v.setNumber(screen::Screen::today());
            ctx.screen().display(ctx.field);
        }
        return true;
    };
}

Check inRange(Decimal lo, Decimal hi) {
    return [lo, hi](CheckContext& ctx) {
        const Decimal v = varOf(ctx).number();
        if (v >= lo && v <= hi) return true;
        ctx.screen().beep();
        return false;
    };
}

Check nonZero() {
    return [](CheckContext& ctx) {
        if (!varOf(ctx).number().isZero()) return true;
        ctx.screen().beep();
        return false;
    };
}

Check nonBlank() {
    return [](CheckContext& ctx) {
        if (varOf(ctx).text().find_first_not_of(' ') != std::string::npos) return true;
        ctx.screen().beep();
        return false;
    };
}

Check uniqueIn(files::DataFile& file, int key, std::string_view text) {
    return [&file, key, message = std::string(text)](CheckContext& ctx) {
        const bool taken = file.duplicate(key);
        // The error is tested before the answer is used, because a failed lookup says nothing
        // about duplicates.
        if (file.error() != files::OK) {
            station::stopFor(ctx.screen(), file);
            return false;
        }
        if (!taken) return true;
        ctx.st.MESSAGE = message;
        ctx.screen().select(2);
        ctx.screen().beep();
        // runCheck selects ctx.field after a refusal, so without this the cursor would return to
        // the checked field.
        ctx.field = 2;
        return false;
    };
}

Check allOf(std::vector<Check> checks) {
    return [checks = std::move(checks)](CheckContext& ctx) {
        for (const Check& c : checks)
            if (c && !c(ctx)) return false;
        return true;
    };
}

}  // namespace zor::basefiles
