#include "pluginkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <QTimer>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace mervok::plugins {

namespace {

// An address inside this library; internal linkage keeps it in each plug-in's own copy.
const char libraryMarker = 0;

} // namespace

QByteArray toCp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString fromCp1251(const char *bytes)
{
    if (bytes == nullptr)
        return {};
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes));
}

QString decodeFileText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder cp1251("windows-1251");
    return cp1251.decode(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

void setAnswer(char **slot, const QString &text)
{
    const QByteArray bytes = toCp1251(text);
    mervok_string_assign(slot, bytes.constData(), size_t(bytes.size()));
}

void pause(int milliseconds)
{
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QString libraryFilePath()
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&libraryMarker), &module))
        return {};
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(module, path, DWORD(std::size(path)));
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, int(length)));
#else
    Dl_info info{};
    if (dladdr(&libraryMarker, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
#endif
}

QString libraryFolder()
{
    return QFileInfo(libraryFilePath()).absolutePath();
}

QString botFolder()
{
    QDir folder(libraryFolder());
    folder.cdUp();
    return folder.absolutePath();
}

const char *staticText(QByteArray &storage, const QString &text) noexcept
{
    try {
        if (storage.isNull())
            storage = toCp1251(text);
        return storage.constData();
    } catch (...) {
        return "";
    }
}

} // namespace mervok::plugins
