#pragma once

#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace platform::sheet {
class View;
}

namespace platform::sheet::grid {

/** Defines, redefines or deletes a name of the book; the reference starts as the view's selection. */
class DefineNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DefineNameDialog(View& view, QWidget* parent = nullptr);

    /** Defines the name; false, with the reason shown, for a bad name or reference. */
    bool defineName();
    bool deleteName();
    void accept() override;

private:
    void showName(const QString& name);

    View& m_view;
    QComboBox* m_name = nullptr;
    QLineEdit* m_refersTo = nullptr;
    QLabel* m_message = nullptr;
};

/** The view's selection as a sheet-qualified reference list. */
QString qualifiedSelection(const View& view);
/** Letters, digits, "_" and ".", starting with a letter or "_", and not a cell reference. */
bool isValidName(const QString& name);

} // namespace platform::sheet::grid
