#pragma once
// Data folders for tests that start a bot more than once: each call of fresh() makes a new,
// empty folder inside one temporary folder that goes away with the test.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class DataFolders
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString fresh()
    {
        const QString dir = m_dir.filePath(QString::number(++m_n));
        QDir().mkpath(dir);
        return dir;
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
};
