#pragma once
// Renders the editor window offscreen to PNG files: a coloured script, a paused test run and
// an error mark.

#include <QString>

namespace mervok::editor {

// Writes script.png, paused.png and error.png into folder. False when a file cannot be written.
bool renderScreenshots(const QString &folder);

} // namespace mervok::editor
