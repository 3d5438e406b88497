#include "parsesettingspage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>

#include "bot/services/siteparseservice.h"

namespace mervok::console {

namespace {

QList<services::TextPair> pairsOf(const QTableWidget *table)
{
    QList<services::TextPair> pairs;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString left = table->item(r, 0) ? table->item(r, 0)->text() : QString();
        const QString right = table->item(r, 1) ? table->item(r, 1)->text() : QString();
        if (!left.isEmpty())
            pairs.append({left, right});
    }
    return pairs;
}

void showPairs(QTableWidget *table, const QList<services::TextPair> &pairs)
{
    table->setRowCount(int(pairs.size()) + 1); // a free row to type a new pair into
    for (int r = 0; r < table->rowCount(); ++r) {
        table->setItem(r, 0, new QTableWidgetItem(r < pairs.size() ? pairs.at(r).first : QString()));
        table->setItem(r, 1, new QTableWidgetItem(r < pairs.size() ? pairs.at(r).second : QString()));
    }
}

} // namespace

ParseSettingsPage::ParseSettingsPage(PageContext &context, services::SiteParseService &service, QWidget *parent)
    : FormPage(context, parent), m_service(service)
{
    group(QStringLiteral("Метод парсинга"));
    m_normal = new QRadioButton(QStringLiteral("Обычный"));
    m_normal->setObjectName(QStringLiteral("rbParseNormal"));
    m_alternative = new QRadioButton(QStringLiteral("Альтернативный"));
    m_alternative->setObjectName(QStringLiteral("rbParseAlternative"));
    row(m_normal);
    row(m_alternative);

    group(QStringLiteral("Кэширование"));
    m_useCache = new QCheckBox(QStringLiteral("Использовать кэширование"));
    m_useCache->setObjectName(QStringLiteral("chUseCache"));
    row(m_useCache);
    m_cacheMinutes = new QSpinBox;
    m_cacheMinutes->setObjectName(QStringLiteral("seCacheTime"));
    m_cacheMinutes->setRange(1, 10080);
    m_cacheMinutes->setSuffix(QStringLiteral(" мин."));
    m_cacheMinutes->setMaximumWidth(140);
    row(QStringLiteral("Не дольше:"), m_cacheMinutes);

    group(QStringLiteral("Обработка результата"));
    m_wrap = new QCheckBox(QStringLiteral("Автоматический перенос по строкам"));
    m_wrap->setObjectName(QStringLiteral("chAutoWordWrap"));
    row(m_wrap);
    m_delete = new QCheckBox(QStringLiteral("Удалять ненужный текст из полученного результата парсинга"));
    m_delete->setObjectName(QStringLiteral("chDelSymbolsOnParse"));
    row(m_delete);
    m_deleteTexts = new QPlainTextEdit;
    m_deleteTexts->setObjectName(QStringLiteral("mDelSymbolsOnParse"));
    m_deleteTexts->setPlaceholderText(QStringLiteral("Один текст в строке"));
    m_deleteTexts->setMaximumHeight(90);
    row(m_deleteTexts);
    m_replace = new QCheckBox(QStringLiteral("Использовать замену полученного текста"));
    m_replace->setObjectName(QStringLiteral("chReplaceParseText"));
    row(m_replace);
    m_replacements = pairTable(QStringLiteral("sgReplaceParseText"));
    row(m_replacements);

    group(QStringLiteral("Замена текста в сообщении на параметры"));
    m_parameterReplacements = pairTable(QStringLiteral("sgReplaceParseParams"));
    row(m_parameterReplacements);
    finish();

    load();
    for (QRadioButton *r : {m_normal, m_alternative})
        connect(r, &QRadioButton::toggled, this, &ParseSettingsPage::apply);
    for (QCheckBox *c : {m_useCache, m_wrap, m_delete, m_replace})
        connect(c, &QCheckBox::toggled, this, &ParseSettingsPage::apply);
    connect(m_cacheMinutes, &QSpinBox::valueChanged, this, &ParseSettingsPage::apply);
    connect(m_deleteTexts, &QPlainTextEdit::textChanged, this, &ParseSettingsPage::apply);
    for (QTableWidget *t : {m_replacements, m_parameterReplacements}) {
        connect(t, &QTableWidget::itemChanged, this, [this, t](QTableWidgetItem *item) {
            apply();
            // Keep one free row at the end.
            if (!m_loading && item->row() == t->rowCount() - 1 && !item->text().isEmpty()) {
                m_loading = true;
                t->setRowCount(t->rowCount() + 1);
                t->setItem(t->rowCount() - 1, 0, new QTableWidgetItem);
                t->setItem(t->rowCount() - 1, 1, new QTableWidgetItem);
                m_loading = false;
            }
        });
    }
}

QTableWidget *ParseSettingsPage::pairTable(const QString &name)
{
    auto *table = new QTableWidget(0, 2);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels({QStringLiteral("Текст"), QStringLiteral("Замена")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->resizeSection(0, 220);
    table->verticalHeader()->hide();
    table->setMinimumHeight(110);
    table->setMaximumHeight(150);
    return table;
}

void ParseSettingsPage::load()
{
    m_loading = true;
    const services::ParseOptions &o = m_service.options();
    (o.method == services::ParseOptions::Method::Alternative ? m_alternative : m_normal)->setChecked(true);
    m_useCache->setChecked(o.useCache);
    m_cacheMinutes->setValue(o.cacheMinutes);
    m_wrap->setChecked(o.autoWordWrap);
    m_delete->setChecked(o.deleteTexts);
    m_deleteTexts->setPlainText(o.textsToDelete.join(u'\n'));
    m_replace->setChecked(o.replaceTexts);
    showPairs(m_replacements, o.resultReplacements);
    showPairs(m_parameterReplacements, o.parameterReplacements);
    m_loading = false;
}

void ParseSettingsPage::apply()
{
    if (m_loading)
        return;
    services::ParseOptions o = m_service.options();
    o.method = m_alternative->isChecked() ? services::ParseOptions::Method::Alternative
                                          : services::ParseOptions::Method::Normal;
    o.useCache = m_useCache->isChecked();
    o.cacheMinutes = m_cacheMinutes->value();
    o.autoWordWrap = m_wrap->isChecked();
    o.deleteTexts = m_delete->isChecked();
    o.textsToDelete = m_deleteTexts->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    o.replaceTexts = m_replace->isChecked();
    o.resultReplacements = pairsOf(m_replacements);
    o.parameterReplacements = pairsOf(m_parameterReplacements);
    m_service.setOptions(o);
}

void ParseSettingsPage::showEvent(QShowEvent *event)
{
    load();
    FormPage::showEvent(event);
}

} // namespace mervok::console
