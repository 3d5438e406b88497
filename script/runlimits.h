#pragma once
// Bounds that keep one script run from stalling its runner or exhausting memory.

#include <QtGlobal>

namespace mervok::script {

struct RunLimits
{
    // Lines executed in one run, comments and empty lines included.
    int maxStatements = 10000;
    // Lines in the working list, and characters in it (or in any text a statement builds).
    qsizetype maxListLines = 100000;
    qsizetype maxTextChars = 4 * 1024 * 1024;
    // Size of the script file and of any file LoadFile reads.
    qint64 maxFileBytes = 4 * 1024 * 1024;
};

} // namespace mervok::script
