/*
 * Loads the settings of a data directory, obtains the owner password they point to and builds the
 * file environment from both, stopping at the first failure.
 */
#include "admin/installation.hpp"

namespace zor::admin {

std::unique_ptr<Installation> openInstallation(const std::filesystem::path& dir, std::string& error,
                                               const station::PasswordPrompt& prompt) {
    auto loaded = station::loadSettings(dir);
    if (!loaded.ok()) {
        error = loaded.error;
        return nullptr;
    }
    auto password = station::ownerPassword(loaded.settings, prompt);
    if (!password.ok()) {
        error = password.error;
        return nullptr;
    }
    auto inst = std::make_unique<Installation>();
    inst->dir = dir;
    // ownerPassword has read loaded.settings by now, so it can be moved; the environment below
    // must take its storage from inst->settings.
    inst->settings = std::move(loaded.settings);
    inst->env = std::make_unique<files::FileEnv>(dir, std::move(password.password), files::KdfCost::standard(),
                                                 inst->settings.storage);
    return inst;
}

}  // namespace zor::admin
