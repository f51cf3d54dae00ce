/*
 * Offers a new plan from a template, an existing plan file or the sample browser, and keeps the
 * answer for the caller to read once the dialog has closed. The constructor only builds the
 * controls; Init() must come after setApplication() and setDefaultTemplate(), because it takes the
 * recent files and the templates from them. An index in m_opt (0 new, 1 existing, 2 samples) is
 * also the button id and the argument of choose(). OK, a double click in the list and
 * applyAnswer() all lead to confirm(), which sets the positive results.
 */
#include "WXN8_App/Shell/frmNew.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/RecentFileNames.h"
#include "WXN8_App/Shell/Application.h"
#include "WXN8_App/Shell/Twips.h"

#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "common/AppGlobal.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

// Stored in the first list row in place of a path; confirm() opens a file dialog when it finds it.
const QString kMore = u"more"_s;

QString startupText(const QString& id)
{
    return appText(u"startup"_s, id);
}

// Takes the place in twips relative to the group box and divides by 15, so (120, 240) lands at
// pixel (8, 16). Callers multiply the pixels from inside() by 15 for this reason.
QLabel* picture(QWidget* parent, const QString& name, const QString& icon, QPoint place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QPixmap(QCoreApplication::applicationDirPath() + u"/icons/"_s + icon + u"-32.png"_s));
    label->setGeometry(place.x() / 15, place.y() / 15, 32, 32);
    return label;
}

// Places given relative to the form, as the controls sit inside their group box.
QRect inside(const QGroupBox* frame, const QRect& place)
{
    return place.translated(-frame->geometry().topLeft());
}

} // namespace

frmNew::frmNew(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmNew"_s);
    setFixedSize(4965 / 15, 4740 / 15);

    m_frameNew = new QGroupBox(this);
    m_frameNew->setObjectName(u"Frame_New"_s);
    m_frameNew->setGeometry(twips(120, 120, 4695, 855));
    m_frameSamples = new QGroupBox(this);
    m_frameSamples->setObjectName(u"Frame_Samples"_s);
    m_frameSamples->setGeometry(twips(120, 1080, 4695, 855));
    m_frameExisting = new QGroupBox(this);
    m_frameExisting->setObjectName(u"Frame_Existing"_s);
    m_frameExisting->setGeometry(twips(120, 1920, 4695, 2055));

    m_picNew = picture(m_frameNew, u"Pic_New"_s, u"new"_s, inside(m_frameNew, twips(240, 360, 0, 0)).topLeft() * 15);
    m_picSamples = picture(
        m_frameSamples, u"Pic_Samples"_s, u"samples"_s, inside(m_frameSamples, twips(240, 1320, 0, 0)).topLeft() * 15);
    m_picExisting = picture(
        m_frameExisting, u"Pic_Existing"_s, u"open"_s, inside(m_frameExisting, twips(240, 2040, 0, 0)).topLeft() * 15);

    // The radio buttons sit in three different group boxes, and Qt makes them exclusive by itself
    // only within one parent. The button group joins them.
    auto* group = new QButtonGroup(this);
    m_opt[0] = new QRadioButton(m_frameNew);
    m_opt[0]->setGeometry(inside(m_frameNew, twips(840, 480, 3855, 255)));
    m_opt[2] = new QRadioButton(m_frameSamples);
    m_opt[2]->setGeometry(inside(m_frameSamples, twips(840, 1440, 3855, 255)));
    m_opt[1] = new QRadioButton(m_frameExisting);
    // Wider than the design: the option text needs more room in the desktop font.
    m_opt[1]->setGeometry(inside(m_frameExisting, twips(840, 2160, 3855, 255)));
    for (int i = 0; i < 3; ++i) {
        m_opt[i]->setObjectName(u"opt%1"_s.arg(i));
        group->addButton(m_opt[i], i);
    }
    // idClicked comes from a click, not from setChecked(), so code that checks a button itself has
    // to call choose() as well.
    connect(group, &QButtonGroup::idClicked, this, &frmNew::choose);

    m_cmbNew = new QComboBox(m_frameNew);
    m_cmbNew->setObjectName(u"cmbNew"_s);
    m_cmbNew->setEditable(false);
    m_cmbNew->setGeometry(inside(m_frameNew, twips(1125, 480, 3540, 315)));

    m_lstExisting = new QTreeWidget(m_frameExisting);
    m_lstExisting->setObjectName(u"lstExisting"_s);
    m_lstExisting->setGeometry(inside(m_frameExisting, twips(240, 2640, 4455, 1215)));
    m_lstExisting->setRootIsDecorated(false);
    m_lstExisting->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstExisting->header()->setStretchLastSection(false);
    connect(m_lstExisting, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_opt[1]->isChecked())
            confirm();
    });

    m_cmdOK = new QPushButton(this);
    m_cmdOK->setObjectName(u"cmdOK"_s);
    m_cmdOK->setDefault(true);
    m_cmdOK->setGeometry(twips(2520, 4200, 1095, 375));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmNew::confirm);
    m_cmdCancel = new QPushButton(this);
    m_cmdCancel->setObjectName(u"cmdCancel"_s);
    m_cmdCancel->setGeometry(twips(3720, 4200, 1095, 375));
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmNew::reject);
    m_opt[1]->setChecked(true);
}

void frmNew::Init(bool DefaultNew)
{
    m_lstExisting->clear();
    setWindowTitle(startupText(u"caption"_s));
    m_opt[1]->setText(startupText(u"existing"_s));
    m_opt[2]->setText(startupText(u"samplebrowser"_s));
    m_frameNew->setTitle(startupText(u"new"_s));
    m_frameSamples->setTitle(startupText(u"sample"_s));
    m_cmdOK->setText(startupText(u"ok"_s));
    m_cmdCancel->setText(startupText(u"cancel"_s));
    m_lstExisting->setHeaderLabels({startupText(u"filename"_s)});

    // Goes in first and so stays at index 0, with the recent files from index 1 on; selecting the
    // first recent file below relies on this.
    auto* more = new QTreeWidgetItem(m_lstExisting, {startupText(u"morefiles"_s)});
    more->setData(0, Qt::UserRole, kMore);

    m_cmbNew->clear();
    m_templateIds.clear();
    int selected = -1;
    if (const auto templates = WXN8_Template::GlobalTemplates::instance().Templates(); templates && m_defaultTemplate) {
        // Entry n of m_templateIds belongs to entry n of the combo box, and confirm() relies on
        // it, so both must grow together.
        for (const auto& templ : templates->items()) {
            if (templ->EditionID() != m_defaultTemplate->EditionID())
                continue;
            m_templateIds << templ->ID();
            m_cmbNew->addItem(templ->Title());
            if (templ->ID().toLower() == m_defaultTemplate->ID().toLower())
                selected = m_cmbNew->count() - 1;
        }
    }
    // With fewer than two templates there is nothing to choose: the combo box is hidden and the
    // radio button carries the single title. Otherwise the radio button has no text and ends one
    // pixel before the combo box, so that the two don't overlap.
    const QRect combo = inside(m_frameNew, twips(1125, 480, 3540, 315));
    QRect option = inside(m_frameNew, twips(840, 480, 3855, 255));
    if (m_cmbNew->count() < 2) {
        m_cmbNew->hide();
        m_opt[0]->setText(m_cmbNew->count() > 0 ? m_cmbNew->itemText(0) : QString());
        option.setRight(combo.right());
    } else {
        m_cmbNew->show();
        m_opt[0]->setText(QString());
        option.setRight(combo.left() - 1);
    }
    m_opt[0]->setGeometry(option);
    if (m_cmbNew->count() > 0)
        m_cmbNew->setCurrentIndex(selected < 0 ? 0 : selected);

    // A non-empty value takes another 16 pixels from the room for names: a list 300 wide leaves
    // 292 without it and 276 with it.
    bool narrow = !common::AppGlobal::GetSetting(true, u"MRU"_s, u"6"_s, QString()).isEmpty();
    const int width = m_lstExisting->width() - 8 - (narrow ? 16 : 0);
    const QStringList recent = m_application ? m_application->GetMRUList() : QStringList();
    // Named as the File menu names them; the whole path shows as the row's tip.
    const QStringList names = recentFileNames(recent);
    // The full path goes into UserRole because the shown text may be shortened. One name is needed
    // for each path, as both lists are read at the same index.
    for (qsizetype n = 0; n < recent.size(); ++n) {
        const QString name = fontMetrics().elidedText(names[n], Qt::ElideMiddle, width);
        auto* row = new QTreeWidgetItem(m_lstExisting, {name});
        row->setData(0, Qt::UserRole, recent[n]);
        row->setToolTip(0, recent[n]);
    }

    if (!recent.isEmpty() && !DefaultNew) {
        m_lstExisting->setCurrentItem(m_lstExisting->topLevelItem(1));
        m_opt[1]->setChecked(true);
        choose(1);
    } else {
        m_lstExisting->setCurrentItem(more);
        m_opt[0]->setChecked(true);
        choose(0);
    }

    bool noSamples = false;
    try {
        if (m_defaultTemplate) {
            if (const auto samples = m_defaultTemplate->Resources(u"Sampleplans"_s))
                noSamples = samples->DomDocument().documentElement().attribute(u"type"_s) == u"none"_s;
        }
    } catch (const std::exception&) {
        // A template without the resource offers the sample browser.
    }
    if (noSamples)
        hideSamples();
}

// Only switches what can be used; checking the radio button is up to the caller. Option 2 disables
// both the list and the combo box.
void frmNew::choose(int option)
{
    m_lstExisting->setEnabled(option == 1);
    m_cmbNew->setEnabled(option == 0);
}

// Moves the lower frame up into the samples frame's place, and the buttons and the bottom edge
// after it. The gap must be measured before the move: with the frame's bottom at 264 and OK at 280
// it is 16, so a frame now ending at 208 puts OK at 224. A second call changes nothing more.
void frmNew::hideSamples()
{
    m_frameSamples->hide();
    const int gap = m_cmdOK->y() - m_frameExisting->geometry().bottom();
    m_frameExisting->move(m_frameExisting->x(), m_frameSamples->y());
    m_cmdOK->move(m_cmdOK->x(), m_frameExisting->geometry().bottom() + gap);
    m_cmdCancel->move(m_cmdCancel->x(), m_cmdOK->y());
    setFixedHeight(m_cmdOK->geometry().bottom() + gap);
}

void frmNew::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_lstExisting->setColumnWidth(0, m_lstExisting->width() - 24);
}

// An empty result stands for a missing application, helper or template as well as for no choice;
// confirm() treats them alike.
QString frmNew::askForFile() const
{
    if (!m_application || !m_application->Helper() || !m_application->Template())
        return {};
    return m_application->Helper()->OpenFile(m_application->Template()->GetFileFilter(true));
}

// Returns with the dialog still open when there is no template or no path to use. The result
// fields are set only after these checks, so an abandoned attempt leaves them as they were.
void frmNew::confirm()
{
    if (m_opt[0]->isChecked()) {
        const int entry = m_cmbNew->currentIndex();
        if (entry < 0 || entry >= m_templateIds.size())
            return;
        m_isNew = true;
        m_isSample = false;
        m_itemToOpen = m_templateIds.at(entry);
    } else if (m_opt[1]->isChecked()) {
        const QTreeWidgetItem* row = m_lstExisting->currentItem();
        QString path = row ? row->data(0, Qt::UserRole).toString() : QString();
        if (!row || path == kMore)
            path = askForFile();
        if (path.isEmpty())
            return;
        m_isNew = false;
        m_isSample = false;
        m_itemToOpen = path;
    } else {
        // m_itemToOpen isn't set here, so it has a meaning only while IsSample() is false.
        m_isNew = false;
        m_isSample = true;
    }
    m_ok = true;
    done(Accepted);
}

// Escape and the title bar's close button arrive here too, through QDialog. Clearing m_ok drops an
// OK left from an earlier showing.
void frmNew::reject()
{
    m_ok = false;
    done(Rejected);
}

void frmNew::applyAnswer(const QString& answer)
{
    const QString verb = answer.section(u':', 0, 0).trimmed().toLower();
    // Keeps everything behind the first colon, so "open:C:/Plans/a" gives the path C:/Plans/a with
    // its own colon.
    const QString rest = answer.section(u':', 1);
    if (verb == u"new"_s) {
        m_opt[0]->setChecked(true);
        choose(0);
        // Counts from 0, so "new:1" takes the second entry; text that isn't a number becomes 0.
        if (!rest.isEmpty())
            m_cmbNew->setCurrentIndex(rest.toInt());
    } else if (verb == u"open"_s) {
        m_opt[1]->setChecked(true);
        choose(1);
        if (!rest.isEmpty()) {
            auto* row = new QTreeWidgetItem(m_lstExisting, {rest});
            row->setData(0, Qt::UserRole, rest);
            m_lstExisting->setCurrentItem(row);
        }
    } else if (verb == u"sample"_s) {
        m_opt[2]->setChecked(true);
        choose(2);
    } else {
        reject();
        return;
    }
    // confirm() can return without an answer, for instance when no template is listed; the dialog
    // is then closed as cancelled.
    confirm();
    if (!m_ok)
        reject();
}

} // namespace WXN8_App
