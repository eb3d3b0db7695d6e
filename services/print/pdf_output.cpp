// A report set as a PDF: every 66 lines of the report make one US Letter page in a monospace
// TrueType font, 80 columns and 66 lines filling the page inside its margins. Carriage
// returns bring the column back to 1 (what follows is set over the line); the characters are
// the report's code page 437 bytes, drawn as their Unicode forms.
#include <fcntl.h>
#include <unistd.h>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "services/print/fd_output.hpp"
#include "services/print/output.hpp"
#include "services/print/pdf_libraries.hpp"
#include "services/values/cp437.hpp"

namespace zor::print {
namespace {

constexpr double kPageWidth = 612, kPageHeight = 792;  // US Letter, portrait, in points
constexpr double kMargin = 36;                         // half an inch above and below
constexpr int kLinesPerPage = 66, kColumns = 80;
constexpr double kLinePitch = (kPageHeight - 2 * kMargin) / kLinesPerPage;
constexpr const char* kFontWanted = "DejaVu Sans Mono";

struct FontFace {
    cairo_font_face_t* face = nullptr;
    std::string error;
};

// Looked up once: the monospace font fontconfig finds for the family we set reports in.
const FontFace& monospaceFont() {
    static const FontFace font = [] {
        FontFace f;
        if (!pdfWriterLoads(f.error)) return f;
        FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(kFontWanted));
        FcPatternAddInteger(wanted, FC_SPACING, FC_MONO);
        FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, wanted, &result);
        FcPatternDestroy(wanted);
        int spacing = 0;
        FcChar8* fontFile = nullptr;
        if (!found || FcPatternGetInteger(found, FC_SPACING, 0, &spacing) != FcResultMatch || spacing != FC_MONO ||
            FcPatternGetString(found, FC_FILE, 0, &fontFile) != FcResultMatch) {
            if (found) FcPatternDestroy(found);
            f.error = "no monospace font for PDF reports (the fonts-dejavu-core package)";
            return f;
        }
        f.face = cairo_ft_font_face_create_for_pattern(found);
        FcPatternDestroy(found);
        return f;
    }();
    return font;
}

class PdfOutput : public Output {
public:
    PdfOutput(int fd, std::string name, const PrintRun& run, cairo_font_face_t* face)
        : fd_(fd), name_(std::move(name)) {
        surface_ = cairo_pdf_surface_create_for_stream(&PdfOutput::toFile, this, kPageWidth, kPageHeight);
        const std::string title = cp437::toUtf8(run.title), author = cp437::toUtf8(run.author);
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_AUTHOR, author.c_str());
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "ZORRPT");
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, run.isoTime().c_str());
        cr_ = cairo_create(surface_);
        cairo_set_font_face(cr_, face);
        // The size at which a character is a column wide.
        cairo_set_font_size(cr_, 10);
        cairo_text_extents_t m;
        cairo_text_extents(cr_, "M", &m);
        cairo_set_font_size(cr_, 10 * kPdfColumnWidth / m.x_advance);
        advance_ = kPdfColumnWidth;
        left_ = (kPageWidth - kColumns * advance_) / 2;
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);
        ascent_ = fe.ascent;
        cairo_set_source_rgb(cr_, 0, 0, 0);
        lines_.emplace_back();
    }
    ~PdfOutput() override { close(); }
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    void write(std::string_view bytes) override {
        if (given_) return;
        for (char c : bytes) {
            const auto code = static_cast<std::uint8_t>(c);
            if (code == '\n') {
                column_ = 0;  // a printer's line feed keeps the column; every report line starts afresh
                lines_.emplace_back();
                if (lines_.size() > kLinesPerPage) {
                    lines_.pop_back();
                    showPage();
                }
            } else if (code == '\r') {
                column_ = 0;
            } else if (code == '\f') {
                showPage();
            } else if (code >= 0x20) {
                std::u32string& line = lines_.back();
                if (line.size() <= column_) line.resize(column_ + 1, U' ');
                line[column_++] = cp437::toUnicode(code);
            }
        }
    }

    // A stopped report still makes a whole PDF of what it printed: nothing is waited for here.
    void giveUp(Wait) override { given_ = true; }

    std::string close() override {
        if (!surface_) return error_;
        // The page begun after the last full one is shown only when something is on it, and
        // a PDF has one page at least.
        const bool begun = lines_.size() > 1 || !lines_.front().empty();
        if (begun || pages_ == 0) showPage();
        cairo_destroy(cr_);
        cairo_surface_finish(surface_);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS && error_.empty())
            error_ = name_ + ": " + cairo_status_to_string(cairo_surface_status(surface_));
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        if (::close(fd_) != 0 && error_.empty()) error_ = name_ + ": " + systemErrorText(errno);
        return error_;
    }

private:
    void showPage() {
        std::string utf8;
        for (std::size_t row = 0; row < lines_.size(); ++row) {
            const std::u32string& line = lines_[row];
            const double y = kMargin + static_cast<double>(row) * kLinePitch + ascent_;
            std::size_t start = 0;
            while (start < line.size()) {  // each run of printed characters, set on the column grid
                while (start < line.size() && line[start] == U' ') ++start;
                std::size_t end = start;
                while (end < line.size() && line[end] != U' ') ++end;
                if (end == start) break;
                utf8.clear();
                for (std::size_t i = start; i < end; ++i) cp437::appendUtf8(utf8, line[i]);
                cairo_move_to(cr_, left_ + static_cast<double>(start) * advance_, y);
                cairo_show_text(cr_, utf8.c_str());
                start = end;
            }
        }
        cairo_show_page(cr_);
        ++pages_;
        lines_.assign(1, {});
        column_ = 0;
    }

    static cairo_status_t toFile(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<PdfOutput*>(closure);
        while (length > 0) {
            ssize_t n = ::write(self->fd_, data, length);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (self->error_.empty()) self->error_ = self->name_ + ": " + systemErrorText(n < 0 ? errno : ENOSPC);
                return CAIRO_STATUS_WRITE_ERROR;
            }
            data += n;
            length -= static_cast<unsigned int>(n);
        }
        return CAIRO_STATUS_SUCCESS;
    }

    int fd_;
    std::string name_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    double advance_ = 0, left_ = 0, ascent_ = 0;
    std::vector<std::u32string> lines_;
    std::size_t column_ = 0;
    int pages_ = 0;
    bool given_ = false;
    std::string error_;
};

// The first of NAME.pdf, NAME-2.pdf, NAME-3.pdf ... that does not exist yet, made now.
int createUnused(const std::filesystem::path& path, std::filesystem::path& made, std::string& error) {
    const std::string stem = path.stem().string(), extension = path.extension().string();
    for (int n = 1; n < 100000; ++n) {
        made = n == 1 ? path : path.parent_path() / (stem + "-" + std::to_string(n) + extension);
        int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = systemErrorText(errno);
            return -1;
        }
    }
    error = "every name is taken";
    return -1;
}

}  // namespace

std::unique_ptr<Output> openPdf(const std::filesystem::path& path, const std::string& name, const PrintRun& run,
                                std::string& error) {
    const FontFace& font = monospaceFont();
    if (!font.face) {
        error = name + ": " + font.error;
        return nullptr;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = name + ": " + ec.message();
        return nullptr;
    }
    std::filesystem::path made;
    std::string why;
    int fd = createUnused(path, made, why);
    if (fd < 0) {
        error = name + ": " + why;
        return nullptr;
    }
    return std::make_unique<PdfOutput>(fd, made.filename().string(), run, font.face);
}

}  // namespace zor::print
