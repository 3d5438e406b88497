#include "appearancepage.h"

#include <QCheckBox>
#include <QComboBox>

#include "../mainwindow.h"
#include "../optionstore.h"
#include "../pagecontext.h"
#include "../skincatalog.h"

namespace mervok::console {

AppearancePage::AppearancePage(PageContext &context, QWidget *parent)
    : FormPage(context, parent)
    , m_skins(new QComboBox)
{
    group(QStringLiteral("Скины"));
    QCheckBox *use = optionCheck(QStringLiteral("Settings"), QStringLiteral("UseSkin"), QStringLiteral("Использовать скины"),
                                 QStringLiteral("chUseSkin"));
    m_skins->setObjectName(QStringLiteral("cbSkins"));
    m_skins->setMinimumWidth(220);
    if (context.skins && context.skins->count() > 0)
        m_skins->addItems(context.skins->names());
    else
        m_skins->addItem(SkinCatalog::noSkinsText());
    row(QStringLiteral("Скин:"), m_skins);
    context.bindOption(m_skins, QStringLiteral("App"), QStringLiteral("Skin"));
    optionCheck(QStringLiteral("Settings"), QStringLiteral("SkinAnimEffects"), QStringLiteral("Анимационные эффекты"),
                QStringLiteral("chSkinAnimEffects"));
    connect(use, &QCheckBox::toggled, this, [&context] { applySkin(context); });
    connect(m_skins, &QComboBox::activated, this, [&context] { applySkin(context); });

    group(QStringLiteral("Окно"));
    optionCheck(QStringLiteral("Settings"), QStringLiteral("DefMenu"), QStringLiteral("Стандартный вид меню"),
                QStringLiteral("chDefMenu"));
    optionCheck(QStringLiteral("Settings"), QStringLiteral("ShowHeaderPanel"), QStringLiteral("Показывать панель заголовка"),
                QStringLiteral("chShowHeaderPanel"));
    profileField(QStringLiteral("StayOnTop"), QStringLiteral("Поверх всех окон"), QStringLiteral("chStayOnTop"));
    finish();
}

void AppearancePage::applySkin(PageContext &context)
{
    if (!context.skins || !context.options)
        return;
    const QString use = context.options->option(QStringLiteral("Settings"), QStringLiteral("UseSkin")).toString();
    const bool wanted = use.trimmed() != QLatin1String("0") && !use.trimmed().isEmpty();
    const int index = context.options->option(QStringLiteral("App"), QStringLiteral("Skin")).toInt();
    context.skins->apply(wanted, index);
    if (auto *window = qobject_cast<MainWindow *>(context.window))
        window->setSkinned(context.skins->isApplied());
}

} // namespace mervok::console
