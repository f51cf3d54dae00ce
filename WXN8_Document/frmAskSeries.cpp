/*
 * Builds a fixed-size dialog with one question and four answer buttons. Each button stores its
 * value in m_answer and accepts the dialog; prepare resets that answer and sets the texts, and ask
 * runs the dialog and turns an answer still unset into No.
 */
#include "WXN8_Document/frmAskSeries.h"

#include "WXN8_Document/DocumentTexts.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_Document {

frmAskSeries::frmAskSeries(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(DocumentTexts::text(u"overwrite_title_caption"_s, u"Confirm Update"_s));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    m_message = new QLabel(this);
    m_message->setObjectName(u"lblMessage"_s);
    // The question names titles from the plan: shown as written, never as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setMinimumSize(377, 57);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(m_message, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Left to right as the answers rank: Yes to All, Yes, No to All, No.
    const QList<QPair<EnumOverwrite, QString>> labels{
        {Overwrite_YesToAll, DocumentTexts::text(u"overwrite_yestoall"_s, u"Yes to &All"_s)},
        {Overwrite_Yes, DocumentTexts::text(u"overwrite_yes"_s, u"&Yes"_s)},
        {Overwrite_NoToAll, DocumentTexts::text(u"overwrite_notoall"_s, u"N&o to All"_s)},
        {Overwrite_No, DocumentTexts::text(u"overwrite_no"_s, u"&No"_s)},
    };
    // The enum values serve as indexes into this list. Four buttons fill five slots, so one slot
    // remains null.
    m_buttons.resize(5);
    for (const auto& [index, label] : labels) {
        auto* button = new QPushButton(label, this);
        // Without auto-default, Enter does not press the button that has the focus.
        button->setAutoDefault(false);
        button->setObjectName(u"cmdButton%1"_s.arg(int(index)));
        connect(button, &QPushButton::clicked, this, [this, value = index] {
            // Set before accept(), which ends the modal loop in ask(), where the answer is read.
            m_answer = value;
            accept();
        });
        m_buttons[index] = button;
        row->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    setFixedSize(sizeHint());
}

// Gives null for Overwrite_Unknown and for values beyond the list.
QPushButton* frmAskSeries::button(EnumOverwrite index) const
{
    return index > Overwrite_Unknown && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void frmAskSeries::prepare(const QString& question, const QString& caption)
{
    // A reused dialog would otherwise return its previous answer when closed without a button.
    m_answer = Overwrite_Unknown;
    m_message->setText(question);
    // An empty caption keeps the present title, which may come from an earlier call.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // The wrapped question changes the height needed, so the fixed size is computed again.
    setFixedSize(sizeHint());
}

EnumOverwrite frmAskSeries::ask(const QString& question, const QString& caption)
{
    prepare(question, caption);
    exec();
    // The close box and Escape answer No: the hand-written title stays.
    return m_answer == Overwrite_Unknown ? Overwrite_No : m_answer;
}

} // namespace WXN8_Document
