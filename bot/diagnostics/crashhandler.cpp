#include "bot/diagnostics/crashhandler.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <QDir>
#include <QFile>

#include "common/textcodec.h"

#if defined(Q_OS_UNIX)
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#define MERVOK_CRASH_SIGNALS 1
#endif
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define MERVOK_HAVE_BACKTRACE 1
#endif
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define MERVOK_HAVE_CXXABI 1
#endif

namespace mervok::diagnostics {

namespace {

constexpr int kMaxFrames = 64;

std::atomic<bool> g_installed{false};
std::atomic<bool> g_enabled{false};
std::atomic_flag g_crashing = ATOMIC_FLAG_INIT;
// The path as bytes, ready before any crash: a signal handler may not allocate.
char g_path[4096] = {};
QString g_pathText;
std::terminate_handler g_previousTerminate = nullptr;
// The activity in two buffers: the text is written into the one not shown, then the shown index
// flips, so a signal arriving in the middle of a change reads a whole text.
char g_activity[2][512] = {};
std::atomic<int> g_activityShown{0};

// Debug mode writes every crash; a crash inside a named activity (a call into a plug-in, code the
// bot does not control) is written whether or not it is on, so that the operator learns which
// library to take away.
bool shouldWrite()
{
    return g_enabled.load() || g_activity[g_activityShown.load()][0] != '\0';
}

#if MERVOK_CRASH_SIGNALS
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];

// Everything below up to onSignal is async-signal-safe: write(2) on a file opened with open(2),
// no allocation, no locale, no stdio.
void writeRaw(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void writeText(int fd, const char *text)
{
    writeRaw(fd, text, std::strlen(text));
}

void writeNumber(int fd, unsigned long long value, int minDigits = 1, int base = 10)
{
    char buffer[32];
    int pos = sizeof(buffer);
    do {
        const int digit = int(value % unsigned(base));
        buffer[--pos] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= unsigned(base);
        --minDigits;
    } while ((value != 0 || minDigits > 0) && pos > 0);
    writeRaw(fd, buffer + pos, sizeof(buffer) - size_t(pos));
}

// "[dd.MM.yyyy HH:mm:ss UTC]" from the raw clock; local time needs the time zone files.
void writeStampUtc(int fd)
{
    const long long secs = static_cast<long long>(::time(nullptr));
    long long days = secs / 86400;
    const long long rest = secs % 86400;
    // Civil date from a day count (Howard Hinnant's algorithm).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    writeText(fd, "[");
    writeNumber(fd, (unsigned long long)day, 2);
    writeText(fd, ".");
    writeNumber(fd, (unsigned long long)month, 2);
    writeText(fd, ".");
    writeNumber(fd, (unsigned long long)year, 4);
    writeText(fd, " ");
    writeNumber(fd, (unsigned long long)(rest / 3600), 2);
    writeText(fd, ":");
    writeNumber(fd, (unsigned long long)(rest / 60 % 60), 2);
    writeText(fd, ":");
    writeNumber(fd, (unsigned long long)(rest % 60), 2);
    writeText(fd, " UTC] ");
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "signal";
    }
}
#endif

void writeStack(int fd)
{
#if MERVOK_HAVE_BACKTRACE
    writeRaw(fd, "Call stack:\n", 12);
    void *frames[kMaxFrames];
    const int n = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, n, fd);
#else
    (void)fd;
#endif
}

#if MERVOK_CRASH_SIGNALS
void writeActivity(int fd)
{
    const char *text = g_activity[g_activityShown.load()];
    if (text[0] == '\0')
        return;
    writeRaw(fd, "During: ", 8);
    writeRaw(fd, text, std::strlen(text));
    writeRaw(fd, "\n", 1);
}

void onSignal(int sig, siginfo_t *info, void *)
{
    if (shouldWrite() && !g_crashing.test_and_set()) {
        const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeStampUtc(fd);
            writeText(fd, "Crash: ");
            writeText(fd, signalName(sig));
            if (sig != SIGABRT && info) {
                writeText(fd, " at address 0x");
                writeNumber(fd, reinterpret_cast<unsigned long long>(info->si_addr), 1, 16);
            }
            writeText(fd, "\n");
            writeActivity(fd);
            writeStack(fd);
            writeText(fd, "\n");
            ::close(fd);
        }
    }
    // The handler that was there before (the default one, or a sanitizer's) finishes the crash.
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        if (kSignals[i] == sig)
            ::sigaction(sig, &g_previous[i], nullptr);
    }
    ::raise(sig);
}
#endif

QString currentExceptionText()
{
    QString type = QStringLiteral("unknown exception");
#if MERVOK_HAVE_CXXABI
    if (const std::type_info *info = abi::__cxa_current_exception_type()) {
        int status = 0;
        char *demangled = abi::__cxa_demangle(info->name(), nullptr, nullptr, &status);
        type = QString::fromLatin1(status == 0 && demangled ? demangled : info->name());
        std::free(demangled);
    }
#endif
    QString what;
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            what = QString::fromLocal8Bit(e.what());
        } catch (...) {
        }
    }
    return what.isEmpty() ? type : type + QStringLiteral(": ") + what;
}

void onTerminate()
{
    if (shouldWrite() && !g_crashing.test_and_set()) {
        // The program is ending: the engine cannot be asked, and a crash is dated by the wall clock.
        const QDateTime now = QDateTime::currentDateTime();
        const QString text = u'[' + now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                             + QStringLiteral("] Uncaught exception: ")
                             + mervok::text::escapeControls(currentExceptionText()) + u'\n';
        QFile file(g_pathText);
        if (mervok::text::openPrivateAppend(file)) {
            file.write(text.toUtf8());
            file.flush();
#if MERVOK_CRASH_SIGNALS
            writeActivity(file.handle());
            writeStack(file.handle());
            writeText(file.handle(), "\n");
#endif
            file.close();
        }
    }
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

} // namespace

void CrashHandler::install(const QString &dataDir)
{
    g_pathText = QDir(dataDir).filePath(QStringLiteral("errors.log"));
    const QByteArray encoded = QFile::encodeName(g_pathText);
    const size_t n = std::min(size_t(encoded.size()), sizeof(g_path) - 1);
    std::memcpy(g_path, encoded.constData(), n);
    g_path[n] = '\0';
    if (g_installed.exchange(true))
        return;
#if MERVOK_HAVE_BACKTRACE
    // The first call loads the unwinder, which must not happen inside a signal handler.
    void *warm[1];
    ::backtrace(warm, 1);
#endif
#if MERVOK_CRASH_SIGNALS
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        struct sigaction action = {};
        action.sa_sigaction = onSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
#endif
    g_previousTerminate = std::set_terminate(onTerminate);
}

void CrashHandler::uninstall()
{
    if (!g_installed.exchange(false))
        return;
#if MERVOK_CRASH_SIGNALS
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
#endif
    std::set_terminate(g_previousTerminate);
    g_previousTerminate = nullptr;
}

bool CrashHandler::isInstalled()
{
    return g_installed.load();
}

void CrashHandler::setEnabled(bool on)
{
    g_enabled.store(on);
}

bool CrashHandler::isEnabled()
{
    return g_enabled.load();
}

QString CrashHandler::logPath()
{
    return g_pathText;
}

bool CrashHandler::writeException(const QString &exceptionClass, const QString &message, const QDateTime &when)
{
    if (!g_enabled.load() || g_pathText.isEmpty())
        return false;
    QFile file(g_pathText);
    if (!mervok::text::openPrivateAppend(file))
        return false;
    QString text = u'[' + when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral("] ") + exceptionClass
                   + QStringLiteral(": ") + mervok::text::escapeControls(message) + u'\n';
#if MERVOK_HAVE_BACKTRACE
    void *frames[kMaxFrames];
    const int n = ::backtrace(frames, kMaxFrames);
    if (char **symbols = ::backtrace_symbols(frames, n)) {
        text += QStringLiteral("Call stack:\n");
        for (int i = 0; i < n; ++i)
            text += QString::fromLocal8Bit(symbols[i]) + u'\n';
        std::free(symbols);
    }
#endif
    text += u'\n';
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

QByteArray CrashHandler::setActivity(const QByteArray &text)
{
    const int shown = g_activityShown.load();
    const QByteArray previous(g_activity[shown]);
    char *next = g_activity[1 - shown];
    const size_t n = std::min(size_t(text.size()), sizeof(g_activity[0]) - 1);
    std::memcpy(next, text.constData(), n);
    next[n] = '\0';
    g_activityShown.store(1 - shown);
    return previous;
}

QByteArray CrashHandler::activity()
{
    return QByteArray(g_activity[g_activityShown.load()]);
}

} // namespace mervok::diagnostics
