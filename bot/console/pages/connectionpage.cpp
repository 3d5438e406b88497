#include "connectionpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QSpinBox>

#include "bot/pools/poolmanager.h"

namespace mervok::console {

namespace {

QLineEdit *line(const QString &name, const QString &text, const std::function<void(const QString &)> &set)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setCursorPosition(0);
    QObject::connect(edit, &QLineEdit::textEdited, edit, set);
    return edit;
}

QSpinBox *number(const QString &name, int value, int minimum, int maximum, const std::function<void(int)> &set)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setMaximumWidth(120);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, set);
    return spin;
}

} // namespace

ConnectionPage::ConnectionPage(PageContext &context, pools::PoolManager &pools, QWidget *parent)
    : FormPage(context, parent)
    , m_pools(pools)
{
    pools::PoolOptions &o = pools.options();

    group(QStringLiteral("Сервер ICQ"));
    QLineEdit *server = line(QStringLiteral("Edit8"), o.server, [&o](const QString &t) { o.server = t.trimmed(); });
    server->setMinimumWidth(240);
    row(QStringLiteral("&Сервер:"), server);
    row(QStringLiteral("&Порт:"), number(QStringLiteral("SpinEdit4"), o.port, 1, 65535, [&o](int v) { o.port = quint16(v); }));
    row(QStringLiteral("&Тайм-аут соединения, сек:"),
        number(QStringLiteral("SpinEdit3"), o.timeoutSeconds, 0, 3600, [&o](int v) { o.timeoutSeconds = v; }));
    note(QStringLiteral("Сервер, порт и тайм-аут применяются при следующем подключении."));

    group(QStringLiteral("Переподключение"));
    runtimeCheck(o.reconnect, QStringLiteral("Переподключаться при разрыве соединения"), QStringLiteral("chReconnect"));
    runtimeCheck(o.reconnectOnError, QStringLiteral("Переподключаться после ошибки"),
                 QStringLiteral("chReconnectOnError"));
    row(QStringLiteral("Число попыток:"),
        number(QStringLiteral("eReconnectCount"), o.reconnectCount, 0, 1000, [&o](int v) { o.reconnectCount = v; }));
    runtimeCheck(o.playSounds, QStringLiteral("Звуковое оповещение о разрыве и ошибке"), QStringLiteral("CheckBox16"));

    group(QStringLiteral("Прокси"));
    auto *type = new QComboBox;
    type->setObjectName(QStringLiteral("ComboBox5"));
    type->addItems({QStringLiteral("NONE"), QStringLiteral("HTTP"), QStringLiteral("HTTPS"), QStringLiteral("SOCKS4"),
                    QStringLiteral("SOCKS5")});
    type->setCurrentIndex(qMax(0, type->findText(o.proxyType.toUpper())));
    type->setMaximumWidth(140);
    connect(type, &QComboBox::currentTextChanged, this, [this, &o](const QString &t) {
        o.proxyType = t;
        m_pools.applyProxyType();
        showProxyFields();
    });
    row(QStringLiteral("Т&ип прокси:"), type);
    QLineEdit *host = line(QStringLiteral("eProxyHost"), o.proxyHost, [&o](const QString &t) { o.proxyHost = t.trimmed(); });
    row(QStringLiteral("Сервер прокси:"), host);
    QSpinBox *port = number(QStringLiteral("eProxyPort"), o.proxyPort, 1, 65535, [&o](int v) { o.proxyPort = quint16(v); });
    row(QStringLiteral("Порт прокси:"), port);
    QCheckBox *auth = runtimeCheck(o.proxyAuth, QStringLiteral("Аутентификация"), QStringLiteral("chProxyAuth"));
    QLineEdit *login = line(QStringLiteral("eProxyLogin"), o.proxyLogin, [&o](const QString &t) { o.proxyLogin = t; });
    row(QStringLiteral("Логин:"), login);
    QLineEdit *password =
        line(QStringLiteral("eProxyPassword"), o.proxyPassword, [&o](const QString &t) { o.proxyPassword = t; });
    // A password is never shown in the clear, also not to someone looking over the operator's shoulder.
    password->setEchoMode(QLineEdit::Password);
    row(QStringLiteral("Пароль:"), password);
    m_proxyFields = {host, port, auth};
    m_authFields = {login, password};
    connect(auth, &QCheckBox::toggled, this, [this] { showProxyFields(); });
    showProxyFields();
    finish();
}

void ConnectionPage::showProxyFields()
{
    const pools::PoolOptions &o = m_pools.options();
    const bool proxy = pools::PoolOptions::proxyTypeOf(o.proxyType) != icq::ProxyType::None;
    for (QWidget *w : std::as_const(m_proxyFields))
        w->setEnabled(proxy);
    for (QWidget *w : std::as_const(m_authFields))
        w->setEnabled(proxy && o.proxyAuth);
}

} // namespace mervok::console
