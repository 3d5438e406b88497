#include "skincatalog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return store::readTextFile(m_files.at(index)).value_or(QString());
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
