#pragma once

#include <QtWidgets/QDialog>

namespace WXN8_EditText {

/** A small window beside the editor that offers symbols to insert; it stays open while the user writes on. */
class SymbolPicker : public QDialog
{
    Q_OBJECT
public:
    explicit SymbolPicker(QWidget* parent = nullptr);

    /** The symbols offered, in order. */
    static const QStringList& symbols();

signals:
    void symbolChosen(const QString& symbol);
};

} // namespace WXN8_EditText
