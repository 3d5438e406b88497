#pragma once
// The outcome of one script line: its result text and, for a faulty line, the part to mark.

#include <QString>

namespace mervok::script {

struct StatementResult
{
    enum class Kind {
        Nothing, // empty line, comment, or a statement that did nothing
        Done,    // the statement did its work; text is its result
        Warning, // "[WARNING] ..." result, the run goes on
        Error,   // "[ERROR] ..." result, the run goes on
        Failure, // the statement could not be carried out; the run ends
    };

    Kind kind = Kind::Nothing;
    QString text;
    int lineNumber = 0; // from 1
    // The faulty part of the line, in characters of the line, for warnings and errors.
    int markStart = 0;
    int markLength = 0;

    bool isProblem() const { return kind == Kind::Warning || kind == Kind::Error; }
};

} // namespace mervok::script
