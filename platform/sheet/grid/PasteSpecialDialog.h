#pragma once

#include <QtWidgets/QDialog>

class QButtonGroup;

namespace platform::sheet::grid {

/** Chooses what a paste brings: everything, formulas, values or formats. */
class PasteSpecialDialog : public QDialog
{
    Q_OBJECT

public:
    /** The caption replaces the dialog's own title when given. */
    explicit PasteSpecialDialog(const QString& caption = QString(), QWidget* parent = nullptr);

    /** 0 everything, 1 formulas, 2 values, 3 formats. */
    int what() const;

private:
    QButtonGroup* m_group = nullptr;
};

} // namespace platform::sheet::grid
