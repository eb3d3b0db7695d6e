// The functions of cairo and fontconfig the PDF port calls, each going to its library opened
// the first time a report is printed to PDF (services/process/library_on_use.hpp). A call the
// PDF port starts to make needs its line here.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "services/print/pdf_libraries.hpp"
#include "services/process/library_on_use.hpp"

namespace {

// The static is made on the first call and returned by each later one, so the wrappers below that
// name cairo() share a single library object. C++ makes such a static once, even when two threads
// arrive together.
zor::process::LibraryOnUse& cairo() {
    // The name carries the ABI number, as the dynamic linker knows the library at run time; a bare
    // libcairo.so usually comes with the development files only. The number has to agree with the
    // cairo headers included above.
    static zor::process::LibraryOnUse library("libcairo.so.2", "the PDF writer");
    return library;
}

// Kept apart from cairo() because a function must be looked up in the library that exports it.
// cairo_ft_font_face_create_for_pattern takes an FcPattern but is cairo's own, so its line below
// names cairo().
zor::process::LibraryOnUse& fontconfig() {
    static zor::process::LibraryOnUse library("libfontconfig.so.1", "the font finder of the PDF writer");
    return library;
}

}  // namespace

// Both are needed for one font: the pattern fontconfig finds is handed to cairo. monospaceFont()
// asks here before its first fontconfig call, and openPdf() turns a failure into its error text.
// cairo is tried first; if it fails, && leaves fontconfig untried and `why` stays as the cairo
// attempt left it. monospaceFont() keeps its result in a static, so a failed load is not tried
// again by later PDF reports in the same run.
bool zor::print::pdfWriterLoads(std::string& why) { return cairo().loads(why) && fontconfig().loads(why); }

// clang-format off
ZOR_CALL_ON_USE(fontconfig(), FcPattern*, FcNameParse, (const FcChar8* name), (name))
ZOR_CALL_ON_USE(fontconfig(), FcBool, FcPatternAddInteger, (FcPattern* p, const char* object, int i), (p, object, i))
ZOR_CALL_ON_USE(fontconfig(), FcBool, FcConfigSubstitute, (FcConfig* config, FcPattern* p, FcMatchKind kind), (config, p, kind))
ZOR_CALL_ON_USE(fontconfig(), void, FcDefaultSubstitute, (FcPattern* pattern), (pattern))
ZOR_CALL_ON_USE(fontconfig(), FcPattern*, FcFontMatch, (FcConfig* config, FcPattern* p, FcResult* result), (config, p, result))
ZOR_CALL_ON_USE(fontconfig(), FcResult, FcPatternGetInteger, (const FcPattern* p, const char* object, int n, int* i), (p, object, n, i))
ZOR_CALL_ON_USE(fontconfig(), FcResult, FcPatternGetString, (const FcPattern* p, const char* object, int n, FcChar8** s), (p, object, n, s))
ZOR_CALL_ON_USE(fontconfig(), void, FcPatternDestroy, (FcPattern* p), (p))

ZOR_CALL_ON_USE(cairo(), cairo_font_face_t*, cairo_ft_font_face_create_for_pattern, (FcPattern* pattern), (pattern))
ZOR_CALL_ON_USE(cairo(), cairo_surface_t*, cairo_pdf_surface_create_for_stream, (cairo_write_func_t write, void* closure, double width, double height), (write, closure, width, height))
ZOR_CALL_ON_USE(cairo(), void, cairo_pdf_surface_set_metadata, (cairo_surface_t* surface, cairo_pdf_metadata_t metadata, const char* utf8), (surface, metadata, utf8))
ZOR_CALL_ON_USE(cairo(), cairo_t*, cairo_create, (cairo_surface_t* target), (target))
ZOR_CALL_ON_USE(cairo(), void, cairo_destroy, (cairo_t* cr), (cr))
ZOR_CALL_ON_USE(cairo(), void, cairo_set_font_face, (cairo_t* cr, cairo_font_face_t* face), (cr, face))
ZOR_CALL_ON_USE(cairo(), void, cairo_set_font_size, (cairo_t* cr, double size), (cr, size))
ZOR_CALL_ON_USE(cairo(), void, cairo_text_extents, (cairo_t* cr, const char* utf8, cairo_text_extents_t* extents), (cr, utf8, extents))
ZOR_CALL_ON_USE(cairo(), void, cairo_font_extents, (cairo_t* cr, cairo_font_extents_t* extents), (cr, extents))
ZOR_CALL_ON_USE(cairo(), void, cairo_set_source_rgb, (cairo_t* cr, double red, double green, double blue), (cr, red, green, blue))
ZOR_CALL_ON_USE(cairo(), void, cairo_move_to, (cairo_t* cr, double x, double y), (cr, x, y))
ZOR_CALL_ON_USE(cairo(), void, cairo_show_text, (cairo_t* cr, const char* utf8), (cr, utf8))
ZOR_CALL_ON_USE(cairo(), void, cairo_show_page, (cairo_t* cr), (cr))
ZOR_CALL_ON_USE(cairo(), void, cairo_surface_finish, (cairo_surface_t* surface), (surface))
ZOR_CALL_ON_USE(cairo(), cairo_status_t, cairo_surface_status, (cairo_surface_t* surface), (surface))
ZOR_CALL_ON_USE(cairo(), const char*, cairo_status_to_string, (cairo_status_t status), (status))
ZOR_CALL_ON_USE(cairo(), void, cairo_surface_destroy, (cairo_surface_t* surface), (surface))
// clang-format on
