#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QListWidget;

namespace platform::xml {
class XmlNode;
}

namespace WXN8_Workbook {

/** Offers the names of the worksheet functions; the one chosen is inserted into the active cell. */
class frmInsertFunction : public QDialog
{
    Q_OBJECT

public:
    explicit frmInsertFunction(QWidget* parent = nullptr);
    ~frmInsertFunction() override;

    /** The names the dialog lists, in its order. */
    static const QStringList& functionNames();
    /** The dialog keeps its own captions: resources change nothing. */
    void DeserializeResources(const platform::xml::XmlNode& resourceData);

    QString FunctionName;

signals:
    void ButtonClicked(const QString& tag, bool& cancel);

private:
    void answer(const QString& tag, int result);

    QListWidget* m_list = nullptr;
};

} // namespace WXN8_Workbook
