#pragma once
// Opening things outside the window for the page: web addresses on a few allowed hosts in the
// user's browser, and existing local folders in the file manager.

#include <array>
#include <string_view>

#include "common/json.h"
#include "dispatch/error_value.h"

namespace qv {

class Dispatcher;
class Opener;

// The only hosts open_external_url opens, compared whole with the parsed host (lower case, ASCII).
inline constexpr std::array<std::string_view, 7> ALLOWED_EXTERNAL_HOSTS = {
    "claude.ai",                    // the outside AI assistant
    "obsidian.md",                  // the outside note-taking application
    "gitforwindows.org",            // downloads of Git for Windows
    "app.quorvane.com.br",          // the panel's own web application
    "auth.mercadolivre.com.br",     // the marketplace's authorisation pages
    "produto.mercadolivre.com.br",  // the marketplace's listing pages
    "www.mercadolivre.com.br",      // the marketplace's site
};

// Answers null once the opener has taken the parsed URL's serialisation.
CommandResult<Json> open_external_url(Opener& opener, std::string_view url);

// Answers null once the opener has taken the folder's canonical path.
CommandResult<Json> open_local_folder(Opener& opener, std::string_view path);

void connect_link_commands(Dispatcher& dispatcher);

}  // namespace qv
