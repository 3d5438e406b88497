#include "updatepage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/update/updateaddresses.h"
#include "updatecontroller.h"

namespace mervok::console {

UpdatePage::UpdatePage(PageContext &context, UpdateController &controller)
    : m_checkAtStart(new QCheckBox(QStringLiteral("Проверять обновления при запуске")))
    , m_beta(new QCheckBox(QStringLiteral("Проверять наличие beta версий")))
    , m_sound(new QCheckBox(QStringLiteral("Доступно обновление (Update.wav)")))
{
    setObjectName(QStringLiteral("settings.updates"));
    auto *layout = new QVBoxLayout(this);

    auto *checks = new QGroupBox(QStringLiteral("Обновления"));
    auto *checksLayout = new QVBoxLayout(checks);
    m_checkAtStart->setObjectName(QStringLiteral("chCheckUpdates"));
    m_beta->setObjectName(QStringLiteral("chCheckBeta"));
    m_sound->setObjectName(QStringLiteral("chUpdateSound"));
    m_checkAtStart->setChecked(controller.checkAtStart);
    m_beta->setChecked(controller.beta());
    m_sound->setChecked(controller.sound);
    checksLayout->addWidget(m_checkAtStart);
    checksLayout->addWidget(m_beta);
    checksLayout->addWidget(m_sound);
    layout->addWidget(checks);
    connect(m_checkAtStart, &QCheckBox::toggled, &controller, [&controller](bool on) { controller.checkAtStart = on; });
    connect(m_beta, &QCheckBox::toggled, &controller, [&controller](bool on) { controller.setBeta(on); });
    connect(m_sound, &QCheckBox::toggled, &controller, [&controller](bool on) { controller.sound = on; });

    auto *server = new QGroupBox(QStringLiteral("Сервер обновлений"));
    auto *form = new QFormLayout(server);
    const QString section = QString::fromLatin1(update::UpdateAddresses::kSection);
    const struct
    {
        const char *name;
        const char *key;
        const char *caption;
    } fields[] = {
        {"eVersionURL", "VersionURL", "Файл версии:"},
        {"eBetaVersionURL", "BetaVersionURL", "Файл beta версии:"},
        {"eHistoryURL", "HistoryURL", "Список изменений:"},
        {"eNewsURL", "NewsURL", "Новости:"},
        {"ePublicKey", "PublicKey", "Открытый ключ (Ed25519):"},
    };
    for (const auto &f : fields) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setPlaceholderText(QString::fromLatin1(f.key) == u"PublicKey" ? QStringLiteral("ключ в base64")
                                                                            : QStringLiteral("http:// или https://"));
        context.bindOption(edit, section, QString::fromLatin1(f.key));
        form->addRow(QString::fromUtf8(f.caption), edit);
    }
    auto *hint = new QLabel(QStringLiteral(
        "Пока адрес не задан, ничего не загружается. Загруженная программа обновления запускается, только если её "
        "подпись (файл с тем же адресом и окончанием .sig) проверена этим ключом."));
    hint->setObjectName(QStringLiteral("lbUpdateHint"));
    hint->setWordWrap(true);
    form->addRow(hint);
    layout->addWidget(server);
    layout->addStretch(1);
}

} // namespace mervok::console
