#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <memory>

class QLabel;
class QListWidget;

namespace common {
class Resources;
}

namespace platform::xml {
class XmlNode;
}

namespace WXN8_Workbook {

/**
 * Offers the names of the worksheet functions, each with its arguments and what it does; the one chosen is
 * inserted into the active cell.
 */
class frmInsertFunction : public QDialog
{
    Q_OBJECT

public:
    explicit frmInsertFunction(QWidget* parent = nullptr);
    ~frmInsertFunction() override;

    /** The names the dialog lists, in its order. */
    static const QStringList& functionNames();
    /** How a function is called ("ROUND(number, decimals)") and what it does, from the library's texts. */
    QString functionSyntax(const QString& name) const;
    QString functionDescription(const QString& name) const;
    /** The dialog keeps its own captions: resources change nothing. */
    void DeserializeResources(const platform::xml::XmlNode& resourceData);

    QString FunctionName;

signals:
    void ButtonClicked(const QString& tag, bool& cancel);

private:
    void answer(const QString& tag, int result);
    void describe(const QString& name);
    QString functionText(const QString& name, const QString& part) const;

    QListWidget* m_list = nullptr;
    QLabel* m_syntax = nullptr;
    QLabel* m_description = nullptr;
    std::shared_ptr<common::Resources> m_functions;
};

} // namespace WXN8_Workbook
