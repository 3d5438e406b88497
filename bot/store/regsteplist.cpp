#include "bot/store/regsteplist.h"

#include "bot/store/barfile.h"

namespace mervok::store {

QList<RegStepList::Step> RegStepList::builtInSteps()
{
    return {
        {QStringLiteral("Введите свое имя:"), QStringLiteral("username"), 20, QStringLiteral("Имя сохранено."),
         QStringLiteral("Не удалось сохранить имя."), QStringLiteral("Не указано"), true},
        {QStringLiteral("Введите свою фамилию:"), QStringLiteral("usersurname"), 25,
         QStringLiteral("Фамилия сохранена."), QStringLiteral("Не удалось сохранить фамилию."),
         QStringLiteral("Не указана"), true},
        {QStringLiteral("Откуда Вы?"), QStringLiteral("city"), 30, QStringLiteral("Ваш город сохранен."),
         QStringLiteral("Не удалось сохранить город."), QStringLiteral("Не указан"), true},
    };
}

QList<RegStepList::Step> RegStepList::read(const QString &path)
{
    const auto rows = BarFile::read(path);
    if (!rows)
        return builtInSteps();
    QList<Step> steps;
    for (const BarFile::Row &row : *rows) {
        Step step;
        step.question = BarFile::field(row, 0);
        step.field = BarFile::field(row, 1);
        // An empty maximum stays missing (0) so the incomplete step is reported when it is asked;
        // text that is no number falls back to the editor's default.
        const QString maximumText = BarFile::field(row, 2).trimmed();
        bool ok = false;
        const int maximum = maximumText.toInt(&ok);
        step.maximum = maximumText.isEmpty() ? 0 : (ok && maximum > 0 ? maximum : 100);
        step.savedMessage = BarFile::field(row, 3);
        step.errorMessage = BarFile::field(row, 4);
        step.defaultValue = BarFile::field(row, 5);
        step.enabled = BarFile::field(row, 6).trimmed() == u'1';
        // A step without a field is kept: the operator sees it in the list and the error list
        // names what is missing when a user reaches it.
        if (!step.question.isEmpty())
            steps.append(step);
    }
    return steps.isEmpty() ? builtInSteps() : steps;
}

bool RegStepList::shouldWrite(const QList<Step> &steps)
{
    return steps != builtInSteps();
}

bool RegStepList::write(const QString &path, const QList<Step> &steps, QString *error)
{
    QList<BarFile::Row> rows;
    rows.reserve(steps.size());
    for (const Step &step : steps) {
        rows.append({step.question, step.field, step.maximum > 0 ? QString::number(step.maximum) : QString(), step.savedMessage,
                     step.errorMessage, step.defaultValue, step.enabled ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return BarFile::write(path, rows, error);
}

} // namespace mervok::store
