// Feeds arbitrary bytes to the table-file reader under small limits: it must never crash, and a
// file it takes must write back and read again equal.

#include <cstdlib>

#include <QByteArray>

#include "bot/store/persistedtable.h"

using mervok::store::PersistedTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PersistedTable::Limits limits;
    limits.maxFileBytes = 64 * 1024;
    limits.maxRows = 200;
    limits.maxColumns = 32;
    limits.maxValueChars = 4096;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto table = PersistedTable::fromXml(bytes, &error, limits);
    if (!table) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const QByteArray written = table->toXml(&error);
    if (written.isEmpty())
        std::abort();
    PersistedTable::Limits roomy = limits;
    roomy.maxFileBytes = 1 << 24;
    const auto again = PersistedTable::fromXml(written, &error, roomy);
    if (!again || !(*again == *table))
        std::abort();
    return 0;
}
