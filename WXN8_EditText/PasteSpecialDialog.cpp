/*
 * Builds a modal dialog that offers three ways to paste, and reports which is picked. The
 * constructor creates the controls once; setMode then places them for the plain or the
 * word-processor layout, so controls whose position depends on the mode get it there. The picked
 * option lives in the radio buttons themselves, which choice reads.
 */
#include "WXN8_EditText/PasteSpecialDialog.h"

#include "common/widgets/Divider.h"

#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace WXN8_EditText {

PasteSpecialDialog::PasteSpecialDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* heading = new QLabel(QStringLiteral("Paste"), this);
    heading->setGeometry(12, 8, 40, 18);
    auto* rule = new common::Divider(this);
    rule->setObjectName(QStringLiteral("Divider1"));
    m_rule = rule;
    m_explanation = new QLabel(
        QStringLiteral("We've detected that you're about to paste text from a word processor.  Pasting \"Filtered "
                       "Text\" will reduce the likelihood of formatting problems as only supported formatting is "
                       "pasted.  \"Formatted Text\" pastes all of the formatting from the word processor.  "
                       "\"Unformatted Text\" pastes text without formatting."),
        this);
    m_explanation->setObjectName(QStringLiteral("lblWord"));
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_explanation->setGeometry(12, 30, 342, 100);

    m_options = new QWidget(this);
    m_options->setObjectName(QStringLiteral("picOptions"));
    m_options->resize(280, 132);
    // Adds one option with its grey note 21 pixels lower; the calls step y by 44, so a note ends
    // at y + 39, clear of the next button.
    const auto option = [&](const char* caption, const char* note, int y, const char* name) {
        // Sharing m_options as parent makes the three buttons exclusive, so checking one clears
        // the others.
        auto* button = new QRadioButton(QString::fromUtf8(caption), m_options);
        button->setObjectName(QString::fromUtf8(name));
        button->setGeometry(0, y, 270, 22);
        auto* label = new QLabel(QString::fromUtf8(note), m_options);
        label->setGeometry(22, y + 21, 248, 18);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(96, 96, 96));
        label->setPalette(palette);
        return button;
    };
    m_filtered = option("F&iltered Text (recommended)", "Pastes only supported formatting", 0, "Option1_3");
    m_formatted = option("&Formatted Text", "Pastes all formatting", 44, "Option1_4");
    m_unformatted = option("&Unformatted Text", "Pastes only text", 88, "Option1_5");
    m_filtered->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdButton_0"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdButton_1"));
    cancel->setAutoDefault(false);
    m_ok = ok;
    m_cancel = cancel;
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because setMode moves the rule, the options and both buttons, which must exist by
    // then.
    setMode(0);
}

void PasteSpecialDialog::setMode(qint32 mode)
{
    m_mode = mode;
    const bool word = mode == 1;
    setWindowTitle(word ? QStringLiteral("Pasting from a Word Processor") : QStringLiteral("Paste Special"));
    m_explanation->setVisible(word);
    // Places from the design's twips, 15 to a pixel.
    m_rule->setGeometry(52, 17, (word ? 366 : 292) - 64, 2);
    // The taller layout leaves room for the explanation, which ends at y 130, before the options
    // at 136. Neither branch touches the checked option, so the mode can change without losing the
    // pick.
    if (word) {
        setFixedSize(366, 300);
        m_options->move(24, 136);
        m_ok->setGeometry(180, 264, 84, 24);
        m_cancel->setGeometry(270, 264, 84, 24);
    } else {
        setFixedSize(292, 198);
        m_options->move(24, 32);
        m_ok->setGeometry(106, 162, 84, 24);
        m_cancel->setGeometry(196, 162, 84, 24);
    }
}

// Reads the buttons whether the dialog was accepted or cancelled; the dialog's result tells those
// apart. Filtered is the fallback.
PasteSpecialDialog::Choice PasteSpecialDialog::choice() const
{
    if (m_formatted->isChecked())
        return Formatted;
    if (m_unformatted->isChecked())
        return Unformatted;
    return Filtered;
}

QRadioButton* PasteSpecialDialog::option(Choice choice) const
{
    // The reverse of choice, with the same fallback to the filtered button.
    return choice == Formatted ? m_formatted : choice == Unformatted ? m_unformatted : m_filtered;
}

} // namespace WXN8_EditText
