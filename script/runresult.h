#pragma once
// How a whole script run ended, with the result text the runner shows or drops.

#include <QString>

namespace mervok::script {

struct RunResult
{
    enum class Status {
        Completed,     // every line ran
        ScriptMissing, // the script file does not exist
        Failed,        // a statement failed and ended the run
        LimitReached,  // a run bound was reached and ended the run
    };

    Status status = Status::Completed;
    QString text;
};

} // namespace mervok::script
