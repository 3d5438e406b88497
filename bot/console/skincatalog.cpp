#include "skincatalog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "arrowpictures.h"
#include "bot/store/textfile.h"

namespace mervok::console {

void SkinCatalog::load(const QString &skinsFolder)
{
    m_folder = skinsFolder;
    m_names.clear();
    m_files.clear();
    const QFileInfoList files =
        QDir(skinsFolder).entryInfoList({QStringLiteral("*.qss")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &fi : files) {
        m_names << fi.completeBaseName();
        m_files << fi.absoluteFilePath();
    }
}

void SkinCatalog::seed(const QString &skinsFolder, const QString &shippedFolder)
{
    if (shippedFolder.isEmpty() || !QFileInfo(shippedFolder).isDir())
        return;
    QDir target(skinsFolder);
    if (target.exists() && !target.entryList({QStringLiteral("*.qss")}, QDir::Files).isEmpty())
        return;
    if (!target.mkpath(QStringLiteral(".")))
        return;
    const QFileInfoList files = QDir(shippedFolder).entryInfoList({QStringLiteral("*.qss")}, QDir::Files);
    for (const QFileInfo &fi : files)
        QFile::copy(fi.absoluteFilePath(), target.filePath(fi.fileName()));
}

QString SkinCatalog::styleSheet(int index) const
{
    if (index < 0 || index >= m_files.size())
        return {};
    const QString sheet = store::readTextFile(m_files.at(index)).value_or(QString());
    return resolvePictures(sheet, QFileInfo(m_files.at(index)).absolutePath());
}

QString SkinCatalog::resolvePictures(const QString &sheet, const QString &skinFolder)
{
    // Qt reads a relative url() against the working folder; a skin means its own folder, and the
    // built-in arrows where it has no picture of that name.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([^)\\s:]+)\\s*\\)"));
    QString out;
    qsizetype last = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        QString path;
        if (QFileInfo(name).isRelative()) {
            const QString own = QDir(skinFolder).filePath(name);
            path = QFileInfo::exists(own) ? own : ArrowPictures::pathFor(name);
        }
        if (path.isEmpty())
            continue;
        out += QStringView(sheet).mid(last, m.capturedStart() - last);
        out += QStringLiteral("url(") + QDir::fromNativeSeparators(path) + QLatin1Char(')');
        last = m.capturedEnd();
    }
    out += QStringView(sheet).mid(last);
    return out;
}

bool SkinCatalog::apply(bool use, int index) const
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QString sheet = use ? styleSheet(index) : QString();
    m_applied = !sheet.isEmpty();
    if (app)
        app->setStyleSheet(sheet);
    return m_applied || !use;
}

} // namespace mervok::console
