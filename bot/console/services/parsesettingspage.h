#pragma once
// The site parsing "Настройки" page: the method, the page cache, line breaks, and the removal
// and replacement tables applied to results and to users' parameters.

#include "../formpage.h"

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace mervok::services {
class SiteParseService;
}

namespace mervok::console {

class ParseSettingsPage : public FormPage
{
    Q_OBJECT
public:
    ParseSettingsPage(PageContext &context, services::SiteParseService &service, QWidget *parent = nullptr);

    // Puts the controls' values into the service (every control does this when it changes).
    void apply();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    QTableWidget *pairTable(const QString &name);

    services::SiteParseService &m_service;
    QRadioButton *m_normal;
    QRadioButton *m_alternative;
    QCheckBox *m_useCache;
    QSpinBox *m_cacheMinutes;
    QCheckBox *m_wrap;
    QCheckBox *m_delete;
    QPlainTextEdit *m_deleteTexts;
    QCheckBox *m_replace;
    QTableWidget *m_replacements;
    QTableWidget *m_parameterReplacements;
    bool m_loading = false;
};

} // namespace mervok::console
