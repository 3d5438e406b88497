#pragma once
// A text document that renders console mark-up and takes its "idx:N" pictures from the image list.

#include <QTextDocument>

namespace mervok::console {

class MarkupDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit MarkupDocument(QObject *parent = nullptr);
    void setMarkup(const QString &markup);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace mervok::console
