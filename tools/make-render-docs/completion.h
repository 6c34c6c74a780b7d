// Shell completion for rulivane-render, written from the command words:
// the kinds, each one's options, and their values (choices, sheets,
// colours, lengths' units; files and the print system's queues as the
// shell finds them when it completes).
#pragma once

#include "tools/make-render-docs/command_words.h"

#include <string>
#include <vector>

namespace docs {

// Text in single quotes, as both shells read it: 'it'\''s'.
std::string quoted(const std::string &text);
// Words joined by spaces.
std::string joined(const std::vector<std::string> &words);

// For bash: share/bash-completion/completions/rulivane-render.
std::string bashCompletion(const std::vector<Word> &words);
// For zsh: share/zsh/vendor-completions/_rulivane-render.
std::string zshCompletion(const std::vector<Word> &words);

} // namespace docs
