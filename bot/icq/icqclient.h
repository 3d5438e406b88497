#pragma once
// The ICQ client as the bot sees it: one instance per account pool, with the properties the bot
// sets before logging in, the operations it calls and the events it handles. The OSCAR client
// implements it for the network; the engine's test transport implements it for offline runs.

#include <QDateTime>
#include <QObject>
#include <QString>

namespace mervok::icq {

enum class ProxyType { None, Socks4, Socks5, Https, Http };
// The two ways of logging in: the MD5 hash of a key the server sends (SNAC 17,06 to 17,03), or
// the older roasted password in the first FLAP.
enum class LoginMethod { Md5, Roasted };

// Status codes of the login and of the status property (the low word; the high word holds flags
// such as WebAware and the birthday flag).
namespace status {
inline constexpr quint32 Online = 0x0000;
inline constexpr quint32 Away = 0x0001;
inline constexpr quint32 DoNotDisturb = 0x0002;
inline constexpr quint32 NotAvailable = 0x0004;
inline constexpr quint32 Occupied = 0x0010;
inline constexpr quint32 FreeForChat = 0x0020;
inline constexpr quint32 Invisible = 0x0100;
inline constexpr quint32 WebAware = 0x00010000;
inline constexpr quint32 ShowIp = 0x00020000;
inline constexpr quint32 Birthday = 0x00080000;
} // namespace status

struct ConnectionSettings
{
    quint32 uin = 0;
    QString password;
    QString icqServer = QStringLiteral("login.icq.com");
    quint16 icqPort = 5190;
    ProxyType proxyType = ProxyType::None;
    QString proxyHost;
    quint16 proxyPort = 0;
    bool proxyAuth = false;
    QString proxyUserId;
    QString proxyPass;
    int connectionTimeoutSeconds = 0; // the login's limit; 0: the client's own (a login always ends)
    bool secureLogin = true;          // MD5 login instead of the roasted password
    bool typingNotifications = false;
    bool convertToPlaintext = false;  // strip the console mark-up from outgoing texts
};

struct GeneralInfo
{
    QString nickName, firstName, lastName, email, city, state, phone, fax, street, cellular, zip;
    quint16 country = 0;
    qint8 timeZone = 0;
    bool publishEmail = false;
};

struct MoreInfo
{
    quint16 age = 0;
    quint8 gender = 0; // 0 unknown, 1 female, 2 male
    QString homePage;
    quint16 birthYear = 0;
    quint8 birthMonth = 0, birthDay = 0;
    quint8 language1 = 0, language2 = 0, language3 = 0;
};

class IcqClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IcqClient() override = default;

    virtual void setSettings(const ConnectionSettings &settings) = 0;
    virtual ConnectionSettings settings() const = 0;
    quint32 uin() const { return settings().uin; }

    // Connects and logs in with the given status code; birthday sets the birthday flag.
    virtual void login(quint32 statusCode, bool birthday) = 0;
    // The bot always calls both, in this order.
    virtual void logOff() = 0;
    virtual void disconnect() = 0;
    virtual bool loggedIn() const = 0;
    // How the last login went in; a client that has no choice reports its setting.
    virtual LoginMethod loginMethod() const
    {
        return settings().secureLogin ? LoginMethod::Md5 : LoginMethod::Roasted;
    }

    virtual void sendMessage(quint32 uin, const QString &text) = 0;
    virtual void sendAuthRequest(quint32 uin, const QString &text) = 0;
    virtual void addContact(quint32 uin) = 0;

    virtual void requestInfo(quint32 uin) = 0;
    virtual void setSelfInfoGeneral(const GeneralInfo &info) = 0;
    virtual void setSelfInfoMore(const MoreInfo &info) = 0;
    virtual void setSelfInfoAbout(const QString &about) = 0;

    virtual quint32 status() const = 0;
    virtual void setStatus(quint32 statusCode) = 0;
    // X-statuses are numbered by the bot's list, 0 for none; every X-status operation takes
    // that number (newStat and icqMoodNum alike).
    virtual int xStatus() const = 0;
    virtual void setXStatus(int number) = 0;
    virtual void setNewXStatus(int newStat, const QString &newStr) = 0;
    virtual void setNewXStatusByIcqMoodNum(int icqMoodNum, const QString &newStr) = 0;

signals:
    void loginDone();
    void logOffDone();
    void messageReceived(const QString &text, quint32 fromUin);
    void offlineMessageReceived(const QDateTime &sent, const QString &text, quint32 fromUin);
    void errorOccurred(int errorType, const QString &errorMsg);
    void connectionFailed();
    // The server left the MD5 login unanswered or said it has none: the roasted login follows
    // once, on a new connection.
    void md5LoginUnsupported();
    void addedYou(quint32 uin);
    void authRequest(quint32 uin, const QString &reason);
    void userGeneralInfo(quint32 uin, const mervok::icq::GeneralInfo &info);
    void userInfoMore(quint32 uin, const mervok::icq::MoreInfo &info);
    void userInfoAbout(quint32 uin, const QString &about);
};

// Error texts the bot compares against.
inline const QString kErrorPasswordRejected = QStringLiteral("Connection failed. Your ICQ number or password was rejected.");
inline const QString kErrorCannotResolve = QStringLiteral("Could not resolve host");

} // namespace mervok::icq
