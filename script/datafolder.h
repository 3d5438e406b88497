#pragma once
// The folder that a script's files live in: turns the paths a script names into paths inside it.

#include <optional>

#include <QString>

namespace mervok::script {

class DataFolder
{
public:
    explicit DataFolder(const QString &root);

    QString root() const { return m_root; }

    // The absolute path for a path written in a script (relative to the folder, "\" or "/"
    // as separator), or nothing when it would lead outside the folder or is not a file path.
    std::optional<QString> resolve(const QString &scriptPath) const;

private:
    QString m_root;
};

} // namespace mervok::script
