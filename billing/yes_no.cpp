#include "billing/yes_no.hpp"

#include <string>

namespace zor::billing {

namespace {

// The window's answer key to a question or a message.
int answerKey(screen::Screen& scr, std::string_view question, std::string_view help) {
    using namespace screen;
    const int width = static_cast<int>(question.size()) + 6;
    WindowDecl d;
    d.row = 11;
    d.col = (COLS - width) / 2 + 1;
    d.height = 3;
    d.width = width;
    d.attr = 0x4F;  // bright white on red: it stops the work until answered
    d.help = std::string(help);
    d.items = {box(1, 1, 3, width, Line::Double)};
    d.fields = {prompt(2, 4, question)};
    Window window(scr, d);
    scr.cursorOff();
    scr.clearAlerts();
    scr.accept();
    return scr.lastKey();
}

}  // namespace

bool askYesNo(screen::Screen& scr, std::string_view question, std::string_view help) {
    const int key = answerKey(scr, question, help);
    return key == 'Y' || key == 'y';
}

void tell(screen::Screen& scr, std::string_view message, std::string_view help) {
    scr.beep();
    answerKey(scr, message, help);
}

}  // namespace zor::billing
