#include "script/language.h"

namespace mervok::script {

QStringList commandWords()
{
    return {QStringLiteral("Send"),       QStringLiteral("Reply"),      QStringLiteral("LoadFile"),
            QStringLiteral("SaveFile"),   QStringLiteral("CreateFile"), QStringLiteral("DeleteFile"),
            QStringLiteral("AddLine"),    QStringLiteral("DelLine"),    QStringLiteral("EditLine"),
            QStringLiteral("Line")};
}

QStringList variableWords()
{
    return {QStringLiteral("MESSAGE"), QStringLiteral("UIN"),  QStringLiteral("DATE"), QStringLiteral("TIME"),
            QStringLiteral("NICK"),    QStringLiteral("ID"),   QStringLiteral("FILE"), QStringLiteral("RANDOM")};
}

} // namespace mervok::script
