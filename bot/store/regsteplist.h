#pragma once
// The registration steps and their file "RegSteps.dat": the three built-in steps when the file is
// missing, and the rule that the file is written only when the list differs from them.

#include <QList>
#include <QString>

namespace mervok::store {

class RegStepList
{
public:
    struct Step
    {
        QString question;
        QString field; // the Users column that receives the answer
        int maximum = 100; // 0: missing in the file
        QString savedMessage;
        QString errorMessage;
        QString defaultValue;
        bool enabled = true;

        bool operator==(const Step &) const = default;
    };

    static constexpr const char *kFileName = "RegSteps.dat";
    static constexpr int kBuiltInCount = 3;

    static QList<Step> builtInSteps();

    // The steps of the file; the built-in steps when it is missing or holds no readable step.
    // A maximum that is not a number falls back to 100.
    static QList<Step> read(const QString &path);
    static bool write(const QString &path, const QList<Step> &steps, QString *error = nullptr);
    // Only a list that differs from the built-in steps is worth a file: those come back from
    // nothing at the next start. (Counting steps alone lost edits of the three built-in ones.)
    static bool shouldWrite(const QList<Step> &steps);
};

} // namespace mervok::store
