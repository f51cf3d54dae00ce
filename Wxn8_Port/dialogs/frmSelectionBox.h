#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

namespace Wxn8_Port {

class SelectionBox;

/** The sheet list of a spreadsheet file in a window of its own; it imports nothing. */
class frmSelectionBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelectionBox(QWidget* parent = nullptr);

    QString FileName;
    QPointer<QObject> Bookview;

    void Init();
    SelectionBox* selectionBox() const { return m_box; }

private:
    SelectionBox* m_box;
};

/** Shows the sheets of a spreadsheet file; nothing is imported. */
class ImportXLS
{
public:
    static void OpenFile(const QString& FilePath, QObject* Bookview);
};

} // namespace Wxn8_Port
