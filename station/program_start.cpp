#include "station/program_start.hpp"

#include <clocale>
#include <cstdio>
#include <exception>
#include <iostream>

#include "services/process/core_dumps.hpp"
#include "services/process/secret_environment.hpp"
#include "services/screen/terminal.hpp"
#include "station/command_line.hpp"
#include "station/password.hpp"
#include "station/rekey_journal.hpp"
#include "station/server_rekey.hpp"
#include "station/settings.hpp"

#ifndef ZOR_VERSION
#define ZOR_VERSION "1.0.0"
#endif

namespace zor::station {

int runMainProcedure(Station& st, const ProgramInfo& program) {
    screen::Screen& scr = st.screen();
    try {
        mainProcedure(st, program.files, program.menu);
        return 0;
    } catch (const screen::ProgramExit& e) {
        return e.status;
    } catch (const std::exception& e) {
        // Nothing more can be done; the operator reads the reason and ends the program.
        try {
            for (;;) scr.stop(e.what());
        } catch (const screen::ProgramExit& x) {
            return x.status;
        }
    }
}

int runProgram(int argc, char** argv, const ProgramInfo& program) {
    process::refuseCoreDumps();
    const CommandLine cl = parseCommandLine(argc, argv);
    switch (cl.action) {
    case CommandLine::Action::Help: std::cout << usageText(program.name, program.purpose); return 0;
    case CommandLine::Action::Version: std::cout << program.name << " " << ZOR_VERSION << "\n"; return 0;
    case CommandLine::Action::Usage:
        std::cerr << program.name << ": " << cl.error << "\n" << usageText(program.name, program.purpose);
        return 2;
    case CommandLine::Action::Run: break;
    }

    std::error_code ec;
    const std::filesystem::path dataDir = std::filesystem::current_path(ec);
    if (ec) {
        std::cerr << program.name << ": cannot tell the current directory: " << ec.message() << "\n";
        return 1;
    }
    const SettingsResult settings = loadSettings(dataDir);
    if (!settings.ok()) {
        std::cerr << program.name << ": " << settings.error << "\n";
        return 1;
    }
    // A change of the owner password that stopped half-way is undone or finished first.
    std::string rekeyDetail;
    const bool onServer = settings.settings.storage.engine == files::Storage::Engine::Postgresql;
    switch (onServer ? finishInterruptedServerRekey(settings.settings, false, rekeyDetail)
                     : finishInterruptedRekey(dataDir, settings.settings.ownerPasswordFile, rekeyDetail)) {
    case RekeyRecovery::Nothing: break;
    case RekeyRecovery::Failed: std::cerr << program.name << ": " << rekeyDetail << "\n"; return 1;
    case RekeyRecovery::RolledBack:
    case RekeyRecovery::Finished: std::cerr << program.name << ": " << rekeyDetail << "\n"; break;
    }
    PasswordResult password = ownerPassword(settings.settings);
    process::wipeSecretVariables();  // a station never uses a new owner password
    if (!password.ok()) {
        std::cerr << program.name << ": " << password.error << "\n";
        return 1;
    }
    // The terminal's character set is taken before the key's derivation starts: loading the
    // locale maps files, which would wait while the derivation fills its memory.
    std::setlocale(LC_ALL, "");
    // The environment keeps the password in locked memory and wipes this copy.
    files::FileEnv env(dataDir, std::move(password.password), files::KdfCost::standard(), settings.settings.storage);
    env.setReadsOnly(program.writesNothing);
    Station st(env);
    st.startSettings = settings.settings;
    // The owner password's key is derived while the terminal is set up.
    beforeTheScreen(st, program.files);
    screen::Terminal terminal;
    screen::Screen scr(terminal);
    st.scr = &scr;
    return runMainProcedure(st, program);
}

}  // namespace zor::station
