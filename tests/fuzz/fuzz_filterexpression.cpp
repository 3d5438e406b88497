// libFuzzer target: row filters as an operator or a user's text builds them. Whatever comes in, the
// parser gives a condition whose placeholders match its bound values, or refuses; a value quoted
// with textValue is always one value.

#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "bot/store/filterexpression.h"

using mervok::store::FilterExpression;

namespace {

QString knownColumn(const QString &name)
{
    static const QStringList columns = {QStringLiteral("Room"), QStringLiteral("HideMode"), QStringLiteral("City"),
                                        QStringLiteral("UIN"), QStringLiteral("Nick Name")};
    for (const QString &c : columns) {
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const auto sql = FilterExpression::parse(text, knownColumn, &error)) {
        if (sql->where.count(u'?') != sql->values.size())
            std::abort();
    }
    // Whatever the user typed, quoted as a value it adds no comparison of its own.
    const auto quoted = FilterExpression::parse(QStringLiteral("City=") + FilterExpression::textValue(text), knownColumn);
    if (!quoted || quoted->values.size() != 1 || quoted->values.first().toString() != text)
        std::abort();
    return 0;
}
