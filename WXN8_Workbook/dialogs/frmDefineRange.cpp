/*
 * Shows a workbook's defined names and leaves defining and deleting them to the owner. Init stores
 * the view and prefix and then fills the list; a click on a name asks the owner for its reference
 * through a signal. Each button emits its tag first and acts afterwards: OK and Close end the
 * dialog, while Add and Delete read the names again from the view. The owner's handlers must
 * therefore run synchronously and have changed the workbook by the time the signal returns.
 */
#include "WXN8_Workbook/dialogs/frmDefineRange.h"

#include "common/widgets/Twips.h"

#include "platform/sheet/View.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

using common::twips;

frmDefineRange::frmDefineRange(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmDefineRange"_s);
    setWindowTitle(u"Define Range"_s);
    // At 15 twips per pixel (96 dpi) this gives 368 by 276 pixels.
    setFixedSize(5520 / 15, 4140 / 15);

    auto* names = new QLabel(u"Names in Workbook:"_s, this);
    names->setObjectName(u"Label1"_s);
    names->setGeometry(twips(120, 90, 3840, 255));
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"Text1"_s);
    m_name->setGeometry(twips(120, 360, 3840, 330));
    m_list = new QListWidget(this);
    m_list->setObjectName(u"List1"_s);
    m_list->setSortingEnabled(true);
    m_list->setGeometry(twips(120, 720, 3840, 2280));
    auto* refers = new QLabel(u"Refers to:"_s, this);
    refers->setObjectName(u"Label2"_s);
    refers->setGeometry(twips(120, 3090, 3840, 255));
    m_refersTo = new QLineEdit(this);
    m_refersTo->setObjectName(u"txtRefersTo"_s);
    m_refersTo->setGeometry(twips(120, 3360, 5280, 330));

    m_ok = new QPushButton(u"&OK"_s, this);
    m_ok->setObjectName(u"cmdOK"_s);
    m_ok->setGeometry(twips(4140, 360, 1260, 375));
    m_ok->setDefault(true);
    m_close = new QPushButton(u"&Close"_s, this);
    m_close->setObjectName(u"cmdCancel"_s);
    m_close->setGeometry(twips(4140, 840, 1260, 375));
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter goes
    // to OK even while this button has the focus.
    m_close->setAutoDefault(false);
    m_add = new QPushButton(u"&Add"_s, this);
    m_add->setObjectName(u"cmdAdd"_s);
    m_add->setGeometry(twips(4140, 1320, 1260, 375));
    m_add->setAutoDefault(false);
    m_delete = new QPushButton(u"&Delete"_s, this);
    m_delete->setObjectName(u"cmdDelete"_s);
    m_delete->setGeometry(twips(4140, 1800, 1260, 375));
    m_delete->setAutoDefault(false);

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* entry) { chosen(entry->text()); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        press(u"ok"_s);
        accept();
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        press(u"cancel"_s);
        reject();
    });
    // RangeName is read after the signal, so a handler that corrects the name through setRangeName
    // also decides which entry gets selected.
    connect(m_add, &QPushButton::clicked, this, [this] {
        press(u"add"_s);
        FillNameList(RangeName());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        press(u"delete"_s);
        FillNameList(QString());
    });
}

frmDefineRange::~frmDefineRange() = default;

void frmDefineRange::Init(platform::sheet::View* bookView, const QString& prefix, const QString& refersTo)
{
    // The view and prefix must be in place before FillNameList, which reads both; setRangePrefix
    // alone does not refresh the list.
    m_book = bookView;
    m_refersTo->setText(refersTo);
    m_prefix = prefix;
    m_name->setText(prefix);
    FillNameList(QString());
}

QString frmDefineRange::RangeName() const
{
    return m_name->text();
}

void frmDefineRange::setRangeName(const QString& name)
{
    m_name->setText(name);
}

QString frmDefineRange::RefersTo() const
{
    return m_refersTo->text();
}

void frmDefineRange::setRefersTo(const QString& reference)
{
    m_refersTo->setText(reference);
}

QStringList frmDefineRange::entries() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void frmDefineRange::FillNameList(const QString& select)
{
    if (m_book) {
        m_list->clear();
        int count = 0;
        // If the count cannot be read it stays 0 and the list ends up empty.
        try {
            count = m_book->DefinedNameCount();
        } catch (const std::exception&) {
        }
        for (int n = 1; n <= count; ++n) {
            // Caught per name, so one unreadable name is skipped and the rest still appear.
            try {
                const QString name = m_book->DefinedNameByIndex(n);
                // The text may occur anywhere and in any case: prefix "ab" also lets "Tab_1"
                // through.
                if (m_prefix.isEmpty() || name.contains(m_prefix, Qt::CaseInsensitive))
                    m_list->addItem(name);
            } catch (const std::exception&) {
            }
        }
    }
    if (select.isEmpty())
        return;
    // The list sorts itself, so the entry is searched by its exact text. A name that the prefix
    // filtered out is not found, and both boxes keep their text.
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text() == select) {
            m_list->setCurrentRow(i);
            // Selecting a row in code raises no itemClicked, so the boxes are filled here.
            chosen(select);
            return;
        }
    }
}

void frmDefineRange::chosen(const QString& name)
{
    m_name->setText(name);
    QString answer;
    // The handler writes into answer by reference; with no handler connected it stays empty.
    emit GetRefersTo(name, answer);
    m_refersTo->setText(answer.isEmpty() ? u"Range not defined"_s : answer);
}

void frmDefineRange::press(const QString& tag)
{
    bool cancel = false;
    emit ButtonClicked(tag, cancel);
}

void frmDefineRange::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the window's own focus handling, so that the user types on after the prefix.
    QTimer::singleShot(0, this, [this] {
        m_name->setFocus();
        m_name->deselect();
        m_name->setCursorPosition(int(m_name->text().size()));
    });
}

} // namespace WXN8_Workbook
