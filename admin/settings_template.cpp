/*
 * Builds the text of a new settings file, mixing live settings with commented-out examples. Values
 * from the caller go through quoted, so they stay valid TOML strings when they hold quotes or
 * backslashes. The order of the parts matters: the owner password line is a top-level key and must
 * come before the first section header, or TOML would take it as part of that section.
 */
#include "admin/settings_template.hpp"

namespace zor::admin {
namespace {

// A TOML basic string.
std::string quoted(const std::string& text) {
    // A backslash goes before each quote and backslash: C:\zor becomes "C:\\zor" with its quotes.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

std::string storageSection(const files::Storage& storage) {
    // The text ends after one line end, so a caller that wants a blank line before the next
    // section adds it.
    return "[storage]\nengine = \"postgresql\"\nconnection = " + quoted(storage.connection) +
           "\nschema = " + quoted(storage.schema) + "\n";
}

std::string settingsTemplate(const station::Company& company, const std::string& passwordFile,
                             const files::Storage& storage) {
    std::string t;
    t += "# Settings of this ZOR installation. Both programs and zoradmin read this file from the\n";
    t += "# data directory (the directory they are started in).\n\n";
    t += "# The owner password of the data files comes from the environment variable\n";
    t += "# ZOR_OWNER_PASSWORD, else from the file named here (only its owner may read it:\n";
    t += "# chmod 600), else the programs ask for it when they start.\n";
    // With no file name the line stays a comment, so the setting is absent and does not hold an
    // empty name.
    if (passwordFile.empty()) t += "# owner_password_file = \"/etc/zor/owner\"\n\n";
    else t += "owner_password_file = " + quoted(passwordFile) + "\n\n";
    t += "# Where the data files are: without [storage], the SQLite files (*.DAT) of this directory,\n";
    t += "# for stations on this machine. On a PostgreSQL server, for stations on several machines:\n";
    t += "# a libpq connection string or URI and the installation's schema. No password here: the\n";
    t += "# password file of each user (~/.pgpass, or PGPASSFILE), or a client certificate.\n";
    // The live section replaces the example; writing both would leave a second [storage] header
    // that cannot be uncommented, as TOML allows a table to be defined only once.
    if (storage.engine == files::Storage::Engine::Postgresql) {
        t += storageSection(storage) + "\n";
    } else {
        t += "# [storage]\n";
        t += "# engine = \"postgresql\"\n";
        t += "# connection = \"host=db.office dbname=zor user=zor sslmode=verify-full\"\n";
        t += "# schema = \"zor\"\n\n";
    }
    t += "[company]                      # printed at the head of every report\n";
    t += "name  = " + quoted(company.name) + "    # up to 32 characters, reports print 30\n";
    t += "city  = " + quoted(company.city) + "\n";
    t += "state = " + quoted(company.state) + "\n\n";
    t += "[warnings]\n";
    t += "days_ahead = 30                # a driver's or carrier's document due within this many days\n";
    t += "                               # is shown in yellow, an expired one in red (0 to 365)\n\n";
    t += "[printers]\n";
    t += "# Where the standard printer (PRN) and each port (LPT1 to LPT3, COM1, COM2) send a report:\n";
    t += "#   { file = \"PATH\" }                 a file (relative paths are in the data directory)\n";
    t += "#   { device = \"/dev/usb/lp0\" }       a printer device\n";
    t += "#   { command = [\"lp\", \"-d\", \"Q\"] }   a print command, the report on its input\n";
    // The words in braces are written out as they stand; nothing in this function fills them in.
    t += "#   { pdf = \"reports/{report}.pdf\" }  a PDF for each run, a report page to a US Letter page;\n";
    t += "#                                  its folder is made, a name in use gets -2, -3 ...\n";
    t += "#   { view = true }                  on the screen once it has run (PgUp/PgDn, / to find,\n";
    t += "#                                  F10 to print it on a port, Esc to close); view = true\n";
    t += "#                                  beside another kind shows it and prints it there too\n";
    t += "# In a pdf name and in command arguments {report} is the report's name, {title} its title,\n";
    t += "# {date} the day (YYYY-MM-DD) and {time} the time (HHMMSS) of the run; an argument stays one.\n";
    t += "# A port that is not set prints to PRN; PRN not set writes PRN.TXT.\n";
    // PRN is the only printer line that is live in a new file.
    t += "PRN  = { file = \"PRN.TXT\" }\n";
    // Several examples below reuse a port name such as LPT1 or LPT3. Only one line for each port
    // may be uncommented, because TOML refuses a key given twice in one table.
    t += "# LPT1 = { command = [\"lp\", \"-d\", \"front-desk\"] }\n";
    t += "# LPT2 = { device = \"/dev/usb/lp0\" }\n";
    t += "# LPT3 = { pdf = \"reports/{report}-{date}.pdf\" }\n";
    t += "# COM1 = { file = \"reports/com1.txt\" }\n";
    t += "# COM2 = { view = true }\n";
    t += "# LPT3 = { pdf = \"reports/{report}-{date}.pdf\", view = true }\n";
    t += "# Through CUPS, one 66-line report page to a sheet and the job named by the report:\n";
    t += "#   Letter paper:\n";
    // Letter paper is 11 inches high, so 66 lines fit at 6 lines to the inch and no lpi option is
    // needed.
    t += "# LPT1 = { command = [\"lp\", \"-d\", \"office\", \"-t\", \"{title}\", \"-o\", \"media=Letter\"] }\n";
    t += "#   A4 paper:\n";
    // A4 is about 11.69 inches high: 66 lines at 5.65 to the inch take 11.68 inches and just fill
    // the sheet.
    t += "# LPT1 = { command = [\"lp\", \"-d\", \"office\", \"-t\", \"{title}\", \"-o\", \"media=A4\", \"-o\", "
         "\"lpi=5.65\"] }\n";
    // Rounding up keeps the last line on the page. For 10.5 printable inches, 66 / 10.5 is 6.286:
    // at 6.29 the lines take 10.49 inches, but at 6.28 they would take 10.51.
    t += "#   a printer with margins: \"-o\", \"lpi=N\" where N = 66 / printable height in inches, rounded up\n";
    t += "#   a raw line printer set to 66-line forms:\n";
    t += "# LPT1 = { command = [\"lp\", \"-d\", \"dotmatrix\", \"-t\", \"{title}\", \"-o\", \"raw\"] }\n";
    return t;
}

}  // namespace zor::admin
