#pragma once
// The desktop's clipboard. Without a window system (headless runs, tests) the text is kept for
// this process only, so copy and paste still meet inside the game.

#include <string>

namespace engine::Clipboard {

/// Puts the text on the clipboard; false, with the reason in `error`, if the system refused it.
bool SetText(const std::string& text, std::string* error = nullptr);
/// The clipboard's text ("" when it holds none).
std::string GetText();

}  // namespace engine::Clipboard
