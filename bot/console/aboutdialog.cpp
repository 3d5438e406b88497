#include "aboutdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QSysInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bot/store/libraryversions.h"
#include "mainwindow.h"

namespace mervok::console {

QString AboutDialog::buildText()
{
    QString compiler;
#if defined(__clang__)
    compiler = QStringLiteral("Clang ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
    compiler = QStringLiteral("GCC ") + QStringLiteral(__VERSION__);
#endif
    QString text = QStringLiteral("Версия %1").arg(QCoreApplication::applicationVersion());
    if (!compiler.isEmpty())
        text += QStringLiteral(", собрана %1").arg(compiler.trimmed());
    text += QStringLiteral(" для %1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::buildCpuArchitecture());
#ifndef NDEBUG
    text += QStringLiteral(", отладочная сборка");
#endif
    return text;
}

QList<UsedLibrary> AboutDialog::libraries()
{
    const QString lgpl = QStringLiteral("GNU LGPL 3.0");
    QList<UsedLibrary> out = {
        {QStringLiteral("Qt (Core, Gui, Widgets, Network, Sql, Charts, PrintSupport)"), QString::fromLatin1(qVersion()),
         lgpl + QStringLiteral(" (Qt Charts: GNU GPL 3.0)")},
        {QStringLiteral("SQLite"), store::sqliteVersion(), QStringLiteral("общественное достояние")},
    };
#if defined(MERVOK_HAVE_MULTIMEDIA)
    out.append({QStringLiteral("Qt Multimedia (звуковые оповещения)"), QString::fromLatin1(qVersion()), lgpl});
#endif
    if (store::serverDriverAvailable())
        out.append({QStringLiteral("libpq (драйвер Qt QPSQL, база данных на сервере PostgreSQL)"), QString(),
                    QStringLiteral("PostgreSQL License")});
    return out;
}

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("О программе"));
    setObjectName(QStringLiteral("AboutDialog"));
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(QStringLiteral("<b>%1</b>").arg(MainWindow::windowTitleText().toHtmlEscaped()), this);
    title->setObjectName(QStringLiteral("lbAboutTitle"));
    layout->addWidget(title);
    auto *purpose = new QLabel(QStringLiteral("Чат-бот для сети ICQ с окном администратора."), this);
    layout->addWidget(purpose);
    auto *build = new QLabel(buildText(), this);
    build->setObjectName(QStringLiteral("lbAboutBuild"));
    build->setWordWrap(true);
    build->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(build);

    layout->addWidget(new QLabel(QStringLiteral("Используемые библиотеки:"), this));
    auto *list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("lvLibraries"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Библиотека"), QStringLiteral("Версия"), QStringLiteral("Лицензия")});
    for (const UsedLibrary &library : libraries())
        new QTreeWidgetItem(list, {library.name, library.version.isEmpty() ? QStringLiteral("—") : library.version,
                                   library.licence});
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    layout->addWidget(list, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(620, 360);
}

} // namespace mervok::console
