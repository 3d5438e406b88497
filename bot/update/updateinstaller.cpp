#include "bot/update/updateinstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "bot/engine/restartscript.h"
#include "bot/update/boundeddownload.h"
#include "bot/update/signatureverifier.h"
#include "common/textcodec.h"

namespace mervok::update {

UpdateInstaller::UpdateInstaller(QNetworkAccessManager *network, const QString &programFolder, QObject *parent)
    : QObject(parent), m_network(network), m_folder(programFolder)
{
    m_launcher = [](const QString &script) {
        return QProcess::startDetached(QStringLiteral("/bin/sh"), {script}, QFileInfo(script).absolutePath());
    };
}

QUrl UpdateInstaller::signatureUrl(const QUrl &programUrl)
{
    QUrl url = programUrl;
    url.setPath(programUrl.path() + QStringLiteral(".sig"));
    return url;
}

QString UpdateInstaller::scriptText(const QString &programFolder, qint64 waitForPid)
{
    using engine::RestartScript;
    // The old run is ended by its process id, never by a program name another process may share.
    return QStringLiteral("#!/bin/sh\n"
                          "# Written by the bot after a verified update download: starts the update once the bot has ended.\n"
                          "cd %1 || exit 1\n"
                          "n=0\n"
                          "while kill -0 %2 2>/dev/null; do\n"
                          "    n=$((n + 1))\n"
                          "    if [ \"$n\" -ge 30 ]; then kill -9 %2 2>/dev/null; fi\n"
                          "    sleep 1\n"
                          "done\n"
                          "exec ./%3\n")
        .arg(RestartScript::shellQuote(QDir(programFolder).absolutePath()))
        .arg(waitForPid)
        .arg(programFileName());
}

QString UpdateInstaller::programPath() const
{
    return QDir(m_folder).filePath(programFileName());
}

void UpdateInstaller::start(const QUrl &programUrl)
{
    if (m_download)
        return;
    m_programUrl = programUrl;
    BoundedDownload::Options options;
    options.maxBytes = m_maxBytes;
    options.idleTimeoutMs = m_idleTimeoutMs;
    options.targetFile = programPath();
    m_download = new BoundedDownload(m_network, programUrl, options, this);
    connect(m_download, &BoundedDownload::progress, this, &UpdateInstaller::progress);
    connect(m_download, &BoundedDownload::finished, this, &UpdateInstaller::onProgram);
    m_download->start();
}

void UpdateInstaller::cancel()
{
    if (m_download)
        m_download->cancel();
}

void UpdateInstaller::onProgram(bool ok)
{
    BoundedDownload *d = m_download;
    m_download = nullptr;
    const QString why = d ? d->errorText() : QString();
    if (d)
        d->deleteLater();
    if (!ok) {
        emit failed(why);
        return;
    }
    // Never executable until its signature has verified.
    QFile::setPermissions(programPath(), QFile::ReadOwner | QFile::WriteOwner);
    if (m_publicKey.trimmed().isEmpty()) {
        refuse(QStringLiteral("в настройках не задан открытый ключ для проверки подписи "
                              "(ключ PublicKey раздела [Update] файла Settings.ini)"));
        return;
    }
    BoundedDownload::Options options;
    options.maxBytes = 4096;
    options.idleTimeoutMs = m_idleTimeoutMs;
    m_download = new BoundedDownload(m_network, signatureUrl(m_programUrl), options, this);
    connect(m_download, &BoundedDownload::finished, this, &UpdateInstaller::onSignature);
    m_download->start();
}

void UpdateInstaller::onSignature(bool ok)
{
    BoundedDownload *d = m_download;
    m_download = nullptr;
    const QByteArray signature = d ? d->data() : QByteArray();
    if (d)
        d->deleteLater();
    if (!ok) {
        refuse(QStringLiteral("не удалось загрузить подпись обновления"));
        return;
    }
    QFile program(programPath());
    if (!program.open(QIODevice::ReadOnly)) {
        emit failed(program.errorString());
        return;
    }
    const QByteArray bytes = program.readAll();
    program.close();
    switch (SignatureVerifier::verify(bytes, signature, m_publicKey)) {
    case SignatureVerifier::Result::Valid: break;
    case SignatureVerifier::Result::NoKey:
    case SignatureVerifier::Result::BadKey:
        refuse(QStringLiteral("открытый ключ в настройках (PublicKey раздела [Update]) неверен"));
        return;
    case SignatureVerifier::Result::BadSignature:
        refuse(QStringLiteral("подпись обновления не прошла проверку, файл мог быть подменён"));
        return;
    }
    QFile::setPermissions(programPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString script = QDir(m_folder).filePath(scriptFileName());
    QString error;
    if (!text::commitFile(script, scriptText(m_folder, QCoreApplication::applicationPid()).toUtf8(), &error)
        || !QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        emit failed(error.isEmpty() ? QStringLiteral("файл ") + scriptFileName() + QStringLiteral(" не записан") : error);
        return;
    }
    if (!m_launcher || !m_launcher(script)) {
        emit failed(QStringLiteral("файл ") + scriptFileName() + QStringLiteral(" не запущен"));
        return;
    }
    emit readyToClose();
}

void UpdateInstaller::refuse(const QString &why)
{
    emit notRun(QStringLiteral("Обновление загружено в файл %1, но не запущено: %2.")
                    .arg(QDir::toNativeSeparators(programPath()), why));
}

} // namespace mervok::update
