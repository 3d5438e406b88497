#include "editor/prompts.h"

#include <QFileDialog>

namespace mervok::editor {

Prompts::~Prompts() = default;

void Prompts::message(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QStringLiteral("Quillon"), text, QMessageBox::Ok, parent);
    box.exec();
}

QString Prompts::openFileName(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть скрипт"), folder,
                                        QStringLiteral("Скрипты чата (*.chatscript)"));
}

QString Prompts::saveFileName(QWidget *parent, const QString &suggestion)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить скрипт"), suggestion,
                                        QStringLiteral("Скрипт чата (*.chatscript)"));
}

QMessageBox::StandardButton Prompts::askToSave(QWidget *parent, const QString &fileName)
{
    return QMessageBox::question(parent, QStringLiteral("Quillon"),
                                 QStringLiteral("Сохранить изменения в скрипте \"%1\"?").arg(fileName),
                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

} // namespace mervok::editor
