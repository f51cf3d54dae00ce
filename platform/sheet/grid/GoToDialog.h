#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace platform::sheet {
class View;
}

namespace platform::sheet::grid {

/** Selects a reference or a defined name typed or picked from the book's names. */
class GoToDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GoToDialog(View& view, QWidget* parent = nullptr);

    /** Selects the reference; false, with the reason shown, when the view does not know it. */
    bool apply();
    void accept() override;

private:
    View& m_view;
    QLineEdit* m_reference = nullptr;
    QListWidget* m_names = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace platform::sheet::grid
