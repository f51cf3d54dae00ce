/*
 * Builds a panel of option frames and arranges them for printing or for exporting, then gives the
 * choices out as plain values. The constructor creates all frames once; setMode moves them about
 * the grid and refills the lists, asking for printers through a signal whose reference arguments
 * the receiver fills in. The widgets themselves hold the choices, so the getters read them
 * directly; the selected topics are kept apart in a variant. Number boxes are guarded twice, by a
 * key filter while typing and by a range check when the focus leaves, and boxValue does the
 * reading for both the checks and the getters.
 */
#include "WXN8_App/Publish/PrintPlanDialog.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/Collection.h"

#include "common/XmlElementOf.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "platform/com/Variant.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace WXN8_App::Publish {

namespace {

QString text(const QString& id)
{
    return appText(u"printdialog"_s, id);
}

// Returns the widget so that creation and naming fit in one expression. Widgets that share a name,
// such as the four "Text1" boxes, are told apart by the "Index" property, which stays unset for a
// negative index.
template <class Widget> Widget* named(Widget* widget, const QString& name, int index = -1)
{
    widget->setObjectName(name);
    if (index >= 0)
        widget->setProperty("Index", index);
    return widget;
}

// The id serves both as the key of the text and as the object name.
QLabel* label(const QString& id, QWidget* parent)
{
    return named(new QLabel(text(id), parent), id);
}

// The range boxes' look while "All" is chosen.
const QColor kDisabledBox(192, 192, 192);

void setBoxColor(QLineEdit* box, const QColor& color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

// Sorts a list by its texts, keeping each entry's data, as a sorted list box does.
void sortList(QComboBox* list)
{
    // This sorts once and does not keep the list sorted, so it is called again after a refill.
    list->model()->sort(0);
}

} // namespace

PrintPlanDialog::PrintPlanDialog(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"PrintPlanDialog1"_s);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 8, 8, 8);

    m_framePrinter = named(new QGroupBox(text(u"framePrinter"_s), this), u"framePrinter"_s);
    auto* printerGrid = new QGridLayout(m_framePrinter);
    m_printers = named(new QComboBox(m_framePrinter), u"Combo1"_s);
    m_printers->setMinimumWidth(220);
    auto* setup = named(new QPushButton(text(u"cmdPrinterSetup"_s), m_framePrinter), u"cmdPrinterSetup"_s);
    m_boxes[CopiesBox] = named(new QLineEdit(u"1"_s, m_framePrinter), u"Text1"_s, CopiesBox);
    m_boxes[CopiesBox]->setMaximumWidth(60);
    printerGrid->addWidget(label(u"lblName"_s, m_framePrinter), 0, 0);
    printerGrid->addWidget(m_printers, 0, 1);
    printerGrid->addWidget(setup, 0, 2);
    printerGrid->addWidget(label(u"lblCopies"_s, m_framePrinter), 1, 0);
    printerGrid->addWidget(m_boxes[CopiesBox], 1, 1, Qt::AlignLeft);
    printerGrid->setColumnStretch(1, 1);

    m_framePrintWhat = named(new QGroupBox(text(u"framePrintWhat"_s), this), u"framePrintWhat"_s);
    auto* whatGrid = new QGridLayout(m_framePrintWhat);
    // Radio buttons exclude one another within their parent, so this pair in its own frame does
    // not disturb the page range pair.
    m_entirePlan = named(new QRadioButton(text(u"Option1"_s), m_framePrintWhat), u"Option1"_s);
    m_selection = named(new QRadioButton(text(u"Option2"_s), m_framePrintWhat), u"Option2"_s);
    m_modify = named(new QPushButton(text(u"cmdSelectTopics"_s), m_framePrintWhat), u"cmdSelectTopics"_s);
    m_entirePlan->setChecked(true);
    m_modify->setEnabled(false);
    whatGrid->addWidget(m_entirePlan, 0, 0, 1, 2);
    whatGrid->addWidget(m_selection, 1, 0);
    whatGrid->addWidget(m_modify, 1, 1);
    whatGrid->setRowStretch(2, 1);

    m_framePageOptions = named(new QGroupBox(text(u"framePageOptions"_s), this), u"framePageOptions"_s);
    auto* pageGrid = new QGridLayout(m_framePageOptions);
    m_boxes[FirstPage] = named(new QLineEdit(u"1"_s, m_framePageOptions), u"Text1"_s, FirstPage);
    m_boxes[From] = named(new QLineEdit(m_framePageOptions), u"Text1"_s, From);
    m_boxes[To] = named(new QLineEdit(m_framePageOptions), u"Text1"_s, To);
    m_allPages = named(new QRadioButton(text(u"optAll"_s), m_framePageOptions), u"Option5"_s, 0);
    m_pages = named(new QRadioButton(text(u"optPages"_s), m_framePageOptions), u"Option5"_s, 1);
    m_allPages->setChecked(true);
    for (QLineEdit* box : {m_boxes[FirstPage], m_boxes[From], m_boxes[To]})
        box->setMaximumWidth(50);
    pageGrid->addWidget(label(u"lblFirstPage"_s, m_framePageOptions), 0, 0, 1, 2);
    pageGrid->addWidget(m_boxes[FirstPage], 0, 2, 1, 2);
    pageGrid->addWidget(label(u"lblRange"_s, m_framePageOptions), 1, 0, 1, 4);
    pageGrid->addWidget(m_allPages, 2, 0);
    pageGrid->addWidget(m_pages, 2, 1);
    pageGrid->addWidget(label(u"lblFrom"_s, m_framePageOptions), 3, 0);
    pageGrid->addWidget(m_boxes[From], 3, 1);
    pageGrid->addWidget(label(u"lblTo"_s, m_framePageOptions), 3, 2);
    pageGrid->addWidget(m_boxes[To], 3, 3);
    pageGrid->setColumnStretch(4, 1);
    // Brings the range boxes into line with the checked "All" button. It needs both boxes and the
    // first page box to exist.
    chooseRange(false);

    m_frameExportFormat = named(new QGroupBox(text(u"frameExportFormat"_s), this), u"frameExportFormat"_s);
    auto* formatGrid = new QGridLayout(m_frameExportFormat);
    m_formats = named(new QComboBox(m_frameExportFormat), u"Combo2"_s);
    m_contents = named(new QComboBox(m_frameExportFormat), u"Combo3"_s);
    m_formats->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    formatGrid->addWidget(m_formats, 0, 0, 1, 2);
    formatGrid->addWidget(label(u"lblContent"_s, m_frameExportFormat), 1, 0);
    formatGrid->addWidget(m_contents, 1, 1);
    formatGrid->setColumnStretch(1, 1);
    formatGrid->setRowStretch(2, 1);

    // Runs after all number boxes have been created, since a null entry could not take the filter.
    for (QLineEdit* box : m_boxes)
        box->installEventFilter(this);
    // The toggled signal also follows a change made by code, so the button for choosing topics
    // matches the radio button however it was set.
    connect(m_entirePlan, &QRadioButton::toggled, this, [this](bool on) { m_modify->setEnabled(!on); });
    connect(m_modify, &QPushButton::clicked, this, &PrintPlanDialog::modifySelection);
    connect(setup, &QPushButton::clicked, this, [this] { emit ShowPrinterSetup(); });
    // The clicked signal comes from the user's click and not from setChecked. It comes again when
    // the chosen button is clicked once more, which starts the range afresh.
    connect(m_pages, &QRadioButton::clicked, this, [this] { chooseRange(true); });
    connect(m_allPages, &QRadioButton::clicked, this, [this] { chooseRange(false); });

    // Until a mode is set the print frames show.
    m_grid->addWidget(m_framePrinter, 0, 0, 1, 2);
    m_grid->addWidget(m_framePrintWhat, 1, 0);
    m_grid->addWidget(m_framePageOptions, 1, 1);
    m_frameExportFormat->hide();
}

PrintPlanDialog::~PrintPlanDialog() = default;

void PrintPlanDialog::setMode(qint32 mode)
{
    // Setting the same mode again changes nothing, so the user's choices in the lists are not
    // reset by a refill.
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == 2)
        enterExportMode();
    else
        enterPrintMode();
}

void PrintPlanDialog::enterPrintMode()
{
    m_frameExportFormat->hide();
    m_grid->removeWidget(m_frameExportFormat);
    // This frame is used in both modes but in different cells, row 1 for printing and row 0 for
    // exporting, so it leaves its old cell before it is placed again.
    m_grid->removeWidget(m_framePrintWhat);
    m_grid->addWidget(m_framePrinter, 0, 0, 1, 2);
    m_grid->addWidget(m_framePrintWhat, 1, 0);
    m_grid->addWidget(m_framePageOptions, 1, 1);
    m_framePrinter->show();
    m_framePageOptions->show();
    m_framePrintWhat->setTitle(text(u"framePrintWhat"_s));

    QVariant devices;
    QString current;
    emit GetPrintDevices(devices, current);
    m_printers->clear();
    const QStringList names = devices.toStringList();
    // Without any printer the list stays empty, and Device then gives an empty text.
    if (names.isEmpty())
        return;
    m_printers->addItems(names);
    sortList(m_printers);
    // The current printer is looked up after sorting because sorting changes the positions. A name
    // that is not in the list selects the first entry.
    const int found = m_printers->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_printers->setCurrentIndex(found >= 0 ? found : 0);
}

void PrintPlanDialog::enterExportMode()
{
    m_framePrinter->hide();
    m_framePageOptions->hide();
    m_grid->removeWidget(m_framePrinter);
    m_grid->removeWidget(m_framePageOptions);
    m_grid->removeWidget(m_framePrintWhat);
    m_grid->addWidget(m_framePrintWhat, 0, 0);
    m_grid->addWidget(m_frameExportFormat, 0, 1);
    m_frameExportFormat->show();
    m_framePrintWhat->setTitle(text(u"frameExportWhat"_s));

    QVariant formats;
    QVariant current;
    emit GetExportFormats(formats, current);
    m_formats->clear();
    // The number is kept as the entry's data and also forms the text key, as in "format6".
    // ExportFormat reads the data, so the order of the list does not matter to it.
    for (const qint16 format : {3, 4, 5, 50, 6, 9})
        m_formats->addItem(text(u"format%1"_s.arg(format)), format);
    sortList(m_formats);
    // PDF leads the sorted list and is chosen: the format most plans are sent in.
    if (const int pdf = m_formats->findData(6); pdf > 0) {
        const QString name = m_formats->itemText(pdf);
        m_formats->removeItem(pdf);
        m_formats->insertItem(0, name, 6);
    }
    m_formats->setCurrentIndex(0);
    m_contents->clear();
    m_contents->addItems({text(u"contentdefault"_s), text(u"contentnotes"_s)});
    sortList(m_contents);
    m_contents->setCurrentIndex(0);
}

qint16 PrintPlanDialog::ExportFormat() const
{
    return qint16(m_formats->currentData().toInt());
}

bool PrintPlanDialog::PrintEntirePlan() const
{
    return m_entirePlan->isChecked();
}

qint16 PrintPlanDialog::FirstPageNumber() const
{
    // An empty box and a zero both read as 0, and page numbering then begins at 1.
    const qint16 value = boxValue(FirstPage);
    return value > 0 ? value : 1;
}

QString PrintPlanDialog::Device() const
{
    return m_printers->currentText();
}

bool PrintPlanDialog::UsePrintRange() const
{
    return m_pages->isChecked();
}

qint16 PrintPlanDialog::Copies() const
{
    return boxValue(CopiesBox);
}

qint16 PrintPlanDialog::PrintRangeFrom() const
{
    // The value -1 means that no range applies. The check on the button comes first because the
    // box is empty then and would read as 0.
    return m_allPages->isChecked() ? -1 : boxValue(From);
}

qint16 PrintPlanDialog::PrintRangeTo() const
{
    // An empty end box also gives -1, an open end: a range from 3 with nothing in the second box
    // is reported as 3 and -1.
    return m_allPages->isChecked() || m_boxes[To]->text().isEmpty() ? -1 : boxValue(To);
}

qint32 PrintPlanDialog::ContentType() const
{
    // An empty list has the current index -1, which is reported as 0 until export mode has filled
    // it.
    return qMax(0, m_contents->currentIndex());
}

void PrintPlanDialog::setContentType(qint32 type)
{
    // The list has entries once export mode has been entered, so a call before that has no effect.
    // Entering export mode later selects the first entry again.
    if (m_contents->count() > 1)
        m_contents->setCurrentIndex(type == 1 ? 1 : 0);
}

void PrintPlanDialog::DeserializeResources(const QVariant& ResourceXML)
{
    DeserializeResources(common::GetXMLElement(ResourceXML));
}

void PrintPlanDialog::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    // A null element leaves the present texts as they are.
    if (resourceData.isNull())
        return;
    common::ResXMLDeserialize applier;
    applier.Init(this, resourceData, true);
    applier.Go();
}

QList<QObject*> PrintPlanDialog::Controls() const
{
    QList<QObject*> controls;
    // The search goes through all levels, so widgets inside the frames are included along with the
    // frames.
    for (QObject* child : findChildren<QWidget*>())
        controls << child;
    return controls;
}

void PrintPlanDialog::modifySelection()
{
    // A new collection is made when the variant does not hold one, so the receiver of the signal
    // gets a collection to work with even the first time.
    if (!qobject_cast<Collection*>(com::isObject(m_selectedItems) ? com::objectOf(m_selectedItems) : nullptr))
        m_selectedItems = com::fromObject(std::make_shared<Collection>());
    QVariant items = m_selectedItems;
    emit ShowSelectItems(items);
    // The receiver may have put another value into the variant, so whatever it holds after the
    // signal is kept for the next call.
    m_selectedItems = items;
}

void PrintPlanDialog::chooseRange(bool pages)
{
    // Both boxes are emptied on a change in either direction, so an old range does not reappear
    // when the pages are chosen again.
    for (QLineEdit* box : {m_boxes[From], m_boxes[To]}) {
        box->setEnabled(pages);
        box->clear();
        setBoxColor(box, pages ? palette().color(QPalette::Base) : kDisabledBox);
    }
    // The range starts at the first page number: with 5 there, From shows 5 and To stays empty.
    if (pages)
        m_boxes[From]->setText(QString::number(boxValue(FirstPage)));
}

bool PrintPlanDialog::eventFilter(QObject* watched, QEvent* event)
{
    for (int box = FirstPage; box <= CopiesBox; ++box) {
        if (watched != m_boxes[box])
            continue;
        if (event->type() == QEvent::KeyPress) {
            // Only digits, backspace and tab are typed into a number box.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            // Arrow keys and the like carry no text and must reach the box. Delete does carry a
            // text, a control character, so it is let through by its key code.
            if (typed.isEmpty() || key->key() == Qt::Key_Delete)
                return false;
            const QChar c = typed.at(0);
            // Returning true swallows the key, so a typed letter does not appear in the box.
            return !(c.isDigit() || c == u'\b' || c == u'\t' || key->key() == Qt::Key_Backspace ||
                     key->key() == Qt::Key_Tab);
        }
        // The check runs before the box handles the event itself. False is returned afterwards, so
        // the box still sees that it lost the focus.
        if (event->type() == QEvent::FocusOut)
            leaveBox(Box(box));
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void PrintPlanDialog::leaveBox(Box box)
{
    switch (box) {
    case FirstPage: {
        qint16 first = boxValue(FirstPage);
        if (first <= 0)
            first = 1;
        if (m_pages->isChecked()) {
            // From is raised before To is compared with it. With first page 5, From 3 and To 4,
            // From becomes 5, and To, now below it, is emptied.
            if (boxValue(From) < first)
                showValue(From, first);
            if (!m_boxes[To]->text().isEmpty() && boxValue(To) < boxValue(From))
                m_boxes[To]->clear();
        }
        showValue(FirstPage, first);
        break;
    }
    case From:
        // While "All" is chosen the box is disabled and must stay empty. Otherwise it is raised to
        // the first page: 2 becomes 5 when the first page is 5.
        if (m_boxes[From]->isEnabled())
            showValue(From, qMax(boxValue(From), boxValue(FirstPage)));
        break;
    case To:
        // An empty end is a valid choice and is left alone; read as a number it would be 0.
        if (m_boxes[To]->text().isEmpty())
            break;
        if (boxValue(To) < boxValue(From))
            m_boxes[To]->clear();
        else
            showValue(To, boxValue(To));
        break;
    case CopiesBox:
        break;
    }
}

qint16 PrintPlanDialog::boxValue(Box box) const
{
    // The leading digits as a number, as far as a page number goes.
    qint32 value = 0;
    // Reading stops at the first character that is no digit: "12a" gives 12, while "a12" and an
    // empty box give 0. The limit is applied at each digit, so 40000 ends as 32767, the product
    // never overflows, and the result fits the return type.
    for (const QChar c : m_boxes[box]->text().trimmed()) {
        if (!c.isDigit())
            break;
        value = qMin(32767, value * 10 + c.digitValue());
    }
    return qint16(value);
}

void PrintPlanDialog::showValue(Box box, qint16 value)
{
    m_boxes[box]->setText(QString::number(value));
}

} // namespace WXN8_App::Publish
