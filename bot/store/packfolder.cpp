#include "bot/store/packfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#if __has_include(<zip.h>)
#include <zip.h>
#define MERVOK_HAVE_LIBZIP 1
#endif

namespace mervok::store {

namespace {

bool isPlainFolderName(const QString &name)
{
    return !name.isEmpty() && name != u'.' && name != QStringLiteral("..") && !name.contains(u'/')
        && !name.contains(u'\\');
}

} // namespace

QString PackFolder::archivePath(const QString &dataDir, const QString &name)
{
    return QDir(dataDir).filePath(name + QStringLiteral(".zip"));
}

bool PackFolder::available()
{
#ifdef MERVOK_HAVE_LIBZIP
    return true;
#else
    return false;
#endif
}

PackFolder::Result PackFolder::pack(const QString &dataDir, const QString &name, QString *error)
{
    if (!isPlainFolderName(name)) {
        if (error)
            *error = QStringLiteral("not a folder name: %1").arg(name);
        return Result::BadName;
    }
    const QDir root(dataDir);
    const QString folder = root.filePath(name);
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("no folder %1").arg(folder);
        return Result::NoFolder;
    }
#ifndef MERVOK_HAVE_LIBZIP
    if (error)
        *error = QStringLiteral("built without zip support");
    return Result::Unsupported;
#else
    const QString archivePathText = archivePath(dataDir, name);
    const QByteArray archive = QFile::encodeName(archivePathText);
    // A new archive of a folder only its owner may read (History, Logs) is no more open than it.
    const bool freshArchive = !QFileInfo::exists(archivePathText);
    const bool privateFolder = !(QFileInfo(folder).permissions()
                                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup
                                    | QFileDevice::ExeOther));
    int code = 0;
    // libzip writes the new archive beside the old one and renames it over it at zip_close, so an
    // interrupted pack leaves the previous archive as it was.
    zip_t *zip = zip_open(archive.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        if (error) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, code);
            *error = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
        }
        return Result::Failed;
    }
    auto fail = [&](const QString &what) {
        if (error)
            *error = what + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return Result::Failed;
    };

    if (zip_dir_add(zip, (name + u'/').toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
        return fail(name);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList files;
    QStringList dirs;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString inArchive = name + u'/' + QDir(folder).relativeFilePath(info.filePath());
        if (info.isDir())
            dirs.append(inArchive + u'/');
        else if (info.isFile())
            files.append(info.filePath());
    }
    dirs.sort();
    files.sort();
    for (const QString &dir : dirs) {
        if (zip_dir_add(zip, dir.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
            return fail(dir);
    }
    for (const QString &file : files) {
        const QString inArchive = name + u'/' + QDir(folder).relativeFilePath(file);
        zip_source_t *source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
        if (!source)
            return fail(file);
        if (zip_file_add(zip, inArchive.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            return fail(file);
        }
    }
    if (zip_close(zip) < 0)
        return fail(QStringLiteral("close"));
    if (freshArchive && privateFolder)
        QFile::setPermissions(archivePathText, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Result::Packed;
#endif
}

} // namespace mervok::store
