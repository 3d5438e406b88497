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
        bool ok = false;
        const int maximum = BarFile::field(row, 2).trimmed().toInt(&ok);
        step.maximum = ok && maximum > 0 ? maximum : 100;
        step.savedMessage = BarFile::field(row, 3);
        step.errorMessage = BarFile::field(row, 4);
        step.defaultValue = BarFile::field(row, 5);
        step.enabled = BarFile::field(row, 6).trimmed() == u'1';
        if (!step.question.isEmpty() && !step.field.isEmpty())
            steps.append(step);
    }
    return steps.isEmpty() ? builtInSteps() : steps;
}

bool RegStepList::write(const QString &path, const QList<Step> &steps, QString *error)
{
    QList<BarFile::Row> rows;
    rows.reserve(steps.size());
    for (const Step &step : steps) {
        rows.append({step.question, step.field, QString::number(step.maximum), step.savedMessage,
                     step.errorMessage, step.defaultValue, step.enabled ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return BarFile::write(path, rows, error);
}

} // namespace mervok::store
