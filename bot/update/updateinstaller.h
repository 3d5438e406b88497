#pragma once
// Downloads the update program with progress and cancel, checks its detached signature against
// the operator's public key, and only then writes the script that starts it once the bot has
// ended. Without a key, or with a signature that does not verify, the file stays downloaded and
// is never run.

#include <functional>

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "bot/update/boundeddownload.h"

class QNetworkAccessManager;

namespace mervok::update {

class UpdateInstaller : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxBytes = 256LL * 1024 * 1024;

    UpdateInstaller(QNetworkAccessManager *network, const QString &programFolder, QObject *parent = nullptr);

    static QString programFileName() { return QStringLiteral("Update.exe"); }
    static QString scriptFileName() { return QStringLiteral("update.sh"); }
    // The signature is published beside the program, under its address with ".sig" appended.
    static QUrl signatureUrl(const QUrl &programUrl);
    // The script: waits for this process to end, then starts the update program in its folder.
    static QString scriptText(const QString &programFolder, qint64 waitForPid);

    void setPublicKey(const QString &key) { m_publicKey = key; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }
    // Starts the written script; by default detached through /bin/sh.
    void setLauncher(std::function<bool(const QString &scriptPath)> launcher) { m_launcher = std::move(launcher); }

    void start(const QUrl &programUrl);
    void cancel();
    bool isRunning() const { return m_download != nullptr; }
    QString programPath() const;

signals:
    void progress(qint64 received, qint64 total);
    // The download failed or was cancelled; nothing is left behind.
    void failed(const QString &reason);
    // Downloaded but not run, with the message for the operator.
    void notRun(const QString &message);
    // Verified, the script is written and started: the program must end now.
    void readyToClose();

private:
    void onProgram(bool ok);
    void onSignature(bool ok);
    void refuse(const QString &why);

    QNetworkAccessManager *m_network;
    QString m_folder;
    QString m_publicKey;
    qint64 m_maxBytes = kDefaultMaxBytes;
    int m_idleTimeoutMs = 30'000;
    std::function<bool(const QString &)> m_launcher;
    QUrl m_programUrl;
    QPointer<BoundedDownload> m_download;
};

} // namespace mervok::update
