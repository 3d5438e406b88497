#include "engineview.h"

#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/configfile.h"
#include "mainwindow.h"
#include "pagecontext.h"
#include "settingsinioptions.h"
#include "splashwindow.h"

namespace mervok::console {

EngineView::EngineView(engine::Engine &engine, const ConsoleServices &services)
    : m_engine(engine)
    , m_services(services)
    , m_options(std::make_unique<SettingsIniOptions>(engine.configFile().settings(),
                                                     [this] { m_engine.configFile().applyChanges(); }))
{
}

EngineView::~EngineView() = default;

void EngineView::showProgressOn(SplashWindow &splash)
{
    QObject::connect(&m_engine, &engine::Engine::progress, &splash, [&splash](int percent, const QString &stage) {
        if (percent < 100)
            splash.setStage(stage, percent);
    });
}

void EngineView::keepPlacementOf(MainWindow &window)
{
    QObject::connect(&m_engine.configFile(), &engine::ConfigFile::aboutToSave, &window,
                     [&window] { window.storePlacement(); });
}

void EngineView::connectAtStartWhenShown(MainWindow &window, const QStringList &arguments)
{
    diagnostics::DiagnosticsService *diagnostics = m_services.diagnostics;
    if (!diagnostics)
        return;
    QObject::connect(&window, &MainWindow::firstShown, diagnostics,
                     [diagnostics, arguments] { diagnostics->checkToRun(arguments); });
}

void EngineView::attach(PageContext &context)
{
    context.engine = &m_engine;
    context.services = m_services;
    context.database = &m_engine.database();
    context.profiles = &m_engine.profiles();
    context.options = m_options.get();
    context.dataDir = m_engine.dataDir();
    context.loggedIn = [this] { return m_engine.anyAccountOnline(); };
    context.saveAll = [this](QString *errorClass, QString *errorText) { return saveAll(errorClass, errorText); };
}

bool EngineView::saveAll(QString *errorClass, QString *errorText)
{
    QString failed;
    if (m_engine.saveAll(&failed, errorText))
        return true;
    // The operator is told the kind of error: a table that cannot be posted is a database error,
    // anything else a file that could not be written.
    if (errorClass)
        *errorClass = failed == u"Commands" ? QStringLiteral("EDatabaseError") : QStringLiteral("EFCreateError");
    return false;
}

} // namespace mervok::console
