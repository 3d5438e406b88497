#pragma once
// The words of the chat-script language, for the interpreter and for the editor's menus,
// colouring and completion.

#include <QStringList>

namespace mervok::script {

// Command names as the editor writes them: Send, Reply, LoadFile, ... and Line.
QStringList commandWords();
// Variable words in the order they are replaced: MESSAGE, UIN, DATE, TIME, NICK, ID, FILE, RANDOM.
QStringList variableWords();

} // namespace mervok::script
