#include "owndetailspage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/icq/icqclient.h"
#include "bot/pools/owndetails.h"
#include "bot/pools/poolmanager.h"

namespace mervok::console {

namespace {

struct TextField
{
    const char *name;
    const char *label;
    QString icq::GeneralInfo::*member;
};

const TextField kGeneralFields[] = {
    {"eNickName", "Ник:", &icq::GeneralInfo::nickName},   {"eFirstName", "Имя:", &icq::GeneralInfo::firstName},
    {"eLastName", "Фамилия:", &icq::GeneralInfo::lastName}, {"eEmail", "E-mail:", &icq::GeneralInfo::email},
    {"eCity", "Город:", &icq::GeneralInfo::city},         {"eState", "Область:", &icq::GeneralInfo::state},
    {"eStreet", "Улица:", &icq::GeneralInfo::street},     {"eZip", "Индекс:", &icq::GeneralInfo::zip},
    {"ePhone", "Телефон:", &icq::GeneralInfo::phone},     {"eFax", "Факс:", &icq::GeneralInfo::fax},
    {"eCellular", "Мобильный:", &icq::GeneralInfo::cellular},
};

QSpinBox *spin(const char *name, int minimum, int maximum)
{
    auto *s = new QSpinBox;
    s->setObjectName(QLatin1String(name));
    s->setRange(minimum, maximum);
    return s;
}

} // namespace

OwnDetailsPage::OwnDetailsPage(PageContext &context, pools::PoolManager &pools, QWidget *parent)
    : QWidget(parent)
    , m_pools(pools)
    , m_details(new pools::OwnDetails(*context.engine, pools, this))
    , m_stack(new QStackedWidget)
    , m_pool(new QComboBox)
    , m_statusLabel(new QLabel)
    , m_country(spin("eCountry", 0, 65535))
    , m_timeZone(spin("eTimeZone", -24, 24))
    , m_age(spin("eAge", 0, 150))
    , m_birthYear(spin("eBirthYear", 0, 2100))
    , m_birthMonth(spin("eBirthMonth", 0, 12))
    , m_birthDay(spin("eBirthDay", 0, 31))
    , m_language{spin("eLanguage1", 0, 255), spin("eLanguage2", 0, 255), spin("eLanguage3", 0, 255)}
    , m_gender(new QComboBox)
    , m_publishEmail(new QCheckBox(QStringLiteral("Показывать E-mail")))
    , m_about(new QPlainTextEdit)
{
    // The no-pool text is the bot's own mark-up with its link.
    auto *noPool = new QLabel(pools::OwnDetails::noPoolText());
    noPool->setObjectName(QStringLiteral("lNoPool"));
    noPool->setTextFormat(Qt::RichText);
    noPool->setAlignment(Qt::AlignCenter);
    connect(noPool, &QLabel::linkActivated, this, [this](const QString &href) {
        if (href == QLatin1String("CreatePool"))
            emit createPoolRequested();
    });

    auto *form = new QWidget;
    m_pool->setObjectName(QStringLiteral("cbOwnPool"));
    m_statusLabel->setObjectName(QStringLiteral("lOwnStatus"));
    auto *requestButton = new QPushButton(QStringLiteral("Запросить данные"));
    requestButton->setObjectName(QStringLiteral("bOwnRequest"));
    auto *saveButton = new QPushButton(QStringLiteral("Сохранить"));
    saveButton->setObjectName(QStringLiteral("bOwnSave"));
    connect(requestButton, &QPushButton::clicked, this, &OwnDetailsPage::request);
    connect(saveButton, &QPushButton::clicked, this, &OwnDetailsPage::save);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Пул:")));
    top->addWidget(m_pool, 1);
    top->addWidget(requestButton);
    top->addWidget(saveButton);

    auto *general = new QGroupBox(QStringLiteral("Основные"));
    auto *grid = new QGridLayout(general);
    int i = 0;
    for (const TextField &f : kGeneralFields) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QLatin1String(f.name));
        grid->addWidget(new QLabel(QString::fromUtf8(f.label)), i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    grid->addWidget(new QLabel(QStringLiteral("Страна (код):")), i / 2, (i % 2) * 2);
    grid->addWidget(m_country, i / 2, (i % 2) * 2 + 1);
    ++i;
    grid->addWidget(new QLabel(QStringLiteral("Часовой пояс:")), i / 2, (i % 2) * 2);
    grid->addWidget(m_timeZone, i / 2, (i % 2) * 2 + 1);
    ++i;
    m_publishEmail->setObjectName(QStringLiteral("chPublishEmail"));
    grid->addWidget(m_publishEmail, i / 2 + 1, 1);

    auto *moreBox = new QGroupBox(QStringLiteral("Дополнительно"));
    auto *moreForm = new QFormLayout(moreBox);
    m_gender->setObjectName(QStringLiteral("cbGender"));
    m_gender->addItems({QStringLiteral("Не указан"), QStringLiteral("Женский"), QStringLiteral("Мужской")});
    auto *homePage = new QLineEdit;
    homePage->setObjectName(QStringLiteral("eHomePage"));
    auto *birth = new QHBoxLayout;
    birth->addWidget(m_birthDay);
    birth->addWidget(m_birthMonth);
    birth->addWidget(m_birthYear);
    auto *languages = new QHBoxLayout;
    for (QSpinBox *l : m_language)
        languages->addWidget(l);
    moreForm->addRow(QStringLiteral("Возраст:"), m_age);
    moreForm->addRow(QStringLiteral("Пол:"), m_gender);
    moreForm->addRow(QStringLiteral("Домашняя страница:"), homePage);
    moreForm->addRow(QStringLiteral("День, месяц, год рождения:"), birth);
    moreForm->addRow(QStringLiteral("Языки (коды):"), languages);
    m_about->setObjectName(QStringLiteral("mAbout"));
    moreForm->addRow(QStringLiteral("О себе:"), m_about);

    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addLayout(top);
    formLayout->addWidget(m_statusLabel);
    formLayout->addWidget(general);
    formLayout->addWidget(moreBox, 1);

    m_stack->addWidget(noPool);
    m_stack->addWidget(form);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);

    connect(m_details, &pools::OwnDetails::statusTextChanged, m_statusLabel, &QLabel::setText);
    connect(m_details, &pools::OwnDetails::generalReceived, this, &OwnDetailsPage::showGeneral);
    connect(m_details, &pools::OwnDetails::moreReceived, this, &OwnDetailsPage::showMore);
    connect(m_details, &pools::OwnDetails::aboutReceived, m_about, &QPlainTextEdit::setPlainText);
    connect(m_pool, &QComboBox::currentIndexChanged, this, [this] {
        if (m_pool->currentIndex() >= 0)
            m_details->choosePool(m_pool->currentData().toUInt());
    });
    connect(&pools, &pools::PoolManager::poolsChanged, this, &OwnDetailsPage::rebuildPools);
    rebuildPools();
}

QLineEdit *OwnDetailsPage::field(const QString &objectName) const
{
    return findChild<QLineEdit *>(objectName);
}

void OwnDetailsPage::rebuildPools()
{
    const quint32 chosen = m_details->poolUin();
    {
        const QSignalBlocker block(m_pool);
        m_pool->clear();
        for (int i = 0; i < m_pools.poolCount(); ++i)
            m_pool->addItem(QString::number(m_pools.row(i).uin), m_pools.row(i).uin);
    }
    m_stack->setCurrentIndex(m_pools.poolCount() ? 1 : 0);
    const int keep = m_pool->findData(chosen);
    m_pool->setCurrentIndex(keep >= 0 ? keep : (m_pool->count() ? 0 : -1));
    if (m_pool->currentIndex() >= 0)
        m_details->choosePool(m_pool->currentData().toUInt());
}

void OwnDetailsPage::request()
{
    m_details->request();
}

void OwnDetailsPage::save()
{
    m_details->save(general(), more(), m_about->toPlainText());
}

void OwnDetailsPage::showGeneral(const icq::GeneralInfo &info)
{
    for (const TextField &f : kGeneralFields)
        field(QLatin1String(f.name))->setText(info.*f.member);
    m_country->setValue(info.country);
    m_timeZone->setValue(info.timeZone);
    m_publishEmail->setChecked(info.publishEmail);
}

void OwnDetailsPage::showMore(const icq::MoreInfo &info)
{
    m_age->setValue(info.age);
    m_gender->setCurrentIndex(qBound(0, int(info.gender), 2));
    field(QStringLiteral("eHomePage"))->setText(info.homePage);
    m_birthYear->setValue(info.birthYear);
    m_birthMonth->setValue(info.birthMonth);
    m_birthDay->setValue(info.birthDay);
    m_language[0]->setValue(info.language1);
    m_language[1]->setValue(info.language2);
    m_language[2]->setValue(info.language3);
}

icq::GeneralInfo OwnDetailsPage::general() const
{
    icq::GeneralInfo info;
    for (const TextField &f : kGeneralFields)
        info.*f.member = field(QLatin1String(f.name))->text();
    info.country = quint16(m_country->value());
    info.timeZone = qint8(m_timeZone->value());
    info.publishEmail = m_publishEmail->isChecked();
    return info;
}

icq::MoreInfo OwnDetailsPage::more() const
{
    icq::MoreInfo info;
    info.age = quint16(m_age->value());
    info.gender = quint8(m_gender->currentIndex());
    info.homePage = field(QStringLiteral("eHomePage"))->text();
    info.birthYear = quint16(m_birthYear->value());
    info.birthMonth = quint8(m_birthMonth->value());
    info.birthDay = quint8(m_birthDay->value());
    info.language1 = quint8(m_language[0]->value());
    info.language2 = quint8(m_language[1]->value());
    info.language3 = quint8(m_language[2]->value());
    return info;
}

} // namespace mervok::console
