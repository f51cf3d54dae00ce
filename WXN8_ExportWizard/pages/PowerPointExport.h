#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QRadioButton;

namespace WXN8_ExportWizard {

/** The presentation page: slides from the topics' notes or from their text. */
class PowerPointExport : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit PowerPointExport(QWidget* parent = nullptr);

    /** The notes option is chosen. */
    Q_INVOKABLE bool Notes() const;
    /** Chooses the notes (true) or the topic text. */
    void setNotes(bool notes);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_text;
    QRadioButton* m_notes;
    QRadioButton* m_plainText;
};

} // namespace WXN8_ExportWizard
